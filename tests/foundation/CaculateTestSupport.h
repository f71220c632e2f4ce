// What the evaluator tests share: table rows of a formula and what it
// gives, and an evaluator subclass with variables and a function of its own.
#pragma once

#include "eval/CCaculate.h"

#include <QHash>
#include <QStringList>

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

// Variables are formulas evaluated on demand as parts, the way the report
// evaluator resolves them, or values given as they stand; "twice" and
// "cat" (the texts of all arguments joined by "|") are functions of its
// own. Names get slots as they are first asked for and the maps are read
// at every evaluation, so a test may change them at any time.
class VariableCaculate : public CCaculate
{
public:
    QHash<QString, QString> formulas;
    QHash<QString, std::pair<QString, int>> values;

    int FindVariable(const QString &name) override
    {
        if (!names.contains(name))
            names.append(name);
        return int(names.indexOf(name));
    }

    bool GetVariable(int slot, CaculateValue &value) override
    {
        const QString &name = names.at(slot);
        if (const auto given = values.constFind(name); given != values.cend()) {
            value = CaculateValue::fromText(given->first, given->second);
            return true;
        }
        const auto found = formulas.constFind(name);
        if (found == formulas.cend())
            return CCaculate::GetVariable(slot, value);
        return EvaluatePart(*found, value);
    }

    bool CallFunction(const QString &name, const QString &args, QString &value, int &type) override
    {
        if (name == QLatin1StringView("cat"))
            return Concatenate(args, value, type);
        if (name != QLatin1StringView("twice"))
            return CCaculate::CallFunction(name, args, value, type);
        double x = 0.0;
        if (!CheckArgCount(args, 1) || !EvaluateNumberArg(args, 0, x))
            return false;
        value = NumberText(2 * x);
        type = kNumber;
        return true;
    }

private:
    QStringList names;

    bool Concatenate(const QString &args, QString &value, int &type)
    {
        QStringList texts;
        for (int i = 0; i < CountArgs(args); ++i) {
            QString text;
            int textType = kNumber;
            if (!EvaluateArg(args, i, text, textType))
                return false;
            texts.append(text);
        }
        value = texts.join(u'|');
        type = kText;
        return true;
    }
};

// The variables the fuzz and golden tests use: formulas, one that refers
// to itself directly and one through a function, and values of both types
// as a subclass may give them.
inline void AddFuzzVariables(VariableCaculate &calc)
{
    calc.formulas.insert(QStringLiteral("#a"), QStringLiteral("1+2"));
    calc.formulas.insert(QStringLiteral("#t"), QStringLiteral("\"x\"+#a"));
    calc.formulas.insert(QStringLiteral("#s"), QStringLiteral("#s"));
    calc.formulas.insert(QStringLiteral("#loop"), QStringLiteral("abs(#loop)"));
    calc.formulas.insert(QStringLiteral("#n"), QStringLiteral("1/3"));
    calc.formulas.insert(QStringLiteral("#m"), QStringLiteral("-2.675"));
    calc.values.insert(QStringLiteral("#v"), {QStringLiteral("1.50"), CCaculate::kNumber});
    calc.values.insert(QStringLiteral("#w"), {QStringLiteral(" 12abc"), CCaculate::kNumber});
    calc.values.insert(QStringLiteral("#x"), {QStringLiteral("3,5"), CCaculate::kText});
    calc.values.insert(QStringLiteral("#e"), {QString(), CCaculate::kNumber});
}
