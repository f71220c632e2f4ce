// One function call of a compiled formula: the function's name, the raw
// text between its brackets (what CallFunction receives), and each
// argument (split at commas outside quotes and brackets) with its own
// compiled program, so that a function evaluates its arguments without
// scanning them again. Built-in functions run through `builtIn`; other
// names go to the evaluator's CallFunction. Immutable once compiled.
#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class CCaculate;
class CaculateCall;
class CaculateProgram;
class CaculateValue;

using CaculateFunction = bool (*)(CCaculate &calc, const CaculateCall &call, CaculateValue &value);

class CaculateCall
{
public:
    // The arguments of `args` compiled for a program that runs `offset`
    // nesting levels below the formula that holds the call.
    CaculateCall(const QString &name, const QString &args, CaculateFunction builtIn, int offset);
    CaculateCall(CaculateCall &&) noexcept;
    ~CaculateCall();

    const QString &name() const { return m_name; }
    const QString &args() const { return m_args; }
    CaculateFunction builtIn() const { return m_builtIn; }

    // CCaculate::CountArgs of the argument text.
    int count() const { return m_count; }
    // Whether the argument is blank or absent.
    bool isBlank(int index) const { return index < 0 || index >= int(m_blank.size()) || m_blank[size_t(index)]; }
    // The argument's program; null for an argument that does not exist.
    const CaculateProgram *program(int index) const
    {
        return index < 0 || index >= int(m_programs.size()) ? nullptr : m_programs[size_t(index)].get();
    }

    // The weight of the arguments' programs together.
    qsizetype weight() const;

    // Positions of the commas that separate the arguments of `args`:
    // outside quotes and with as many brackets opened as closed before.
    static QList<qsizetype> commas(const QString &args);

private:
    QString m_name;
    QString m_args;
    CaculateFunction m_builtIn = nullptr;
    int m_count = 0;
    std::vector<char> m_blank;
    std::vector<std::unique_ptr<CaculateProgram>> m_programs;
};
