// What the evaluator tests share: table rows of a formula and what it
// gives, and an evaluator subclass with variables and a function of its own.
#pragma once

#include "eval/CCaculate.h"

#include <QHash>

#include <gtest/gtest.h>

// The value types, short, for the tables.
constexpr int N = CCaculate::kNumber;
constexpr int T = CCaculate::kText;

struct CaculateCase
{
    const char *formula;
    const char *text;
    // CCaculate::kNumber or kText for a success, else the expected error
    // code (0 for a failure without a code of its own).
    int typeOrError;
};

inline void ExpectCase(CCaculate &calc, const CaculateCase &c)
{
    SCOPED_TRACE(c.formula);
    QString value;
    int type = 0;
    const bool ok = calc.Evaluate(value, type, QString::fromUtf8(c.formula));
    if (c.typeOrError > 0) {
        ASSERT_TRUE(ok) << "error " << calc.m_nError;
        EXPECT_EQ(value.toStdString(), c.text);
        EXPECT_EQ(type, c.typeOrError);
    } else {
        EXPECT_FALSE(ok) << "gave " << value.toStdString();
        EXPECT_EQ(calc.m_nError, c.typeOrError);
    }
}

// Variables are formulas evaluated on demand in a fresh evaluator, the way
// the report evaluator resolves them; "twice" is a function of its own.
class VariableCaculate : public CCaculate
{
public:
    QHash<QString, QString> formulas;

    std::unique_ptr<CCaculate> CreateNew() const override { return std::make_unique<VariableCaculate>(); }

    void CopySettingsTo(CCaculate *other) override
    {
        auto *fresh = dynamic_cast<VariableCaculate *>(other);
        ASSERT_NE(fresh, nullptr) << "a fresh evaluator has the caller's class";
        fresh->formulas = formulas;
    }

    bool GetVariable(const QString &name, QString &value, int &type) override
    {
        const auto found = formulas.constFind(name);
        if (found == formulas.cend())
            return CCaculate::GetVariable(name, value, type);
        return EvaluatePart(*found, value, type);
    }

    bool CallFunction(const QString &name, const QString &args, QString &value, int &type) override
    {
        if (name != QLatin1StringView("twice"))
            return CCaculate::CallFunction(name, args, value, type);
        double x = 0.0;
        if (!CheckArgCount(args, 1) || !EvaluateNumberArg(args, 0, x))
            return false;
        value = NumberText(2 * x);
        type = kNumber;
        return true;
    }
};
