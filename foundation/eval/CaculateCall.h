// One call of a function that the evaluator does not know itself, as a
// compiled formula holds it: the function's name, the raw text between its
// brackets (what CallFunction receives), and each argument (split at
// commas outside quotes and brackets) with its own compiled program, so
// that the subclass's function evaluates its arguments without scanning
// them again. Immutable once compiled.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class CaculateProgram;

class CaculateCall
{
public:
    // The arguments of `args` compiled for a program that runs `offset`
    // nesting levels below the formula that holds the call.
    CaculateCall(const QString &name, const QString &args, int offset);
    CaculateCall(CaculateCall &&) noexcept;
    ~CaculateCall();

    const QString &name() const { return m_name; }
    const QString &args() const { return m_args; }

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
    // The argument texts between those commas (one for a blank text).
    static QStringList split(const QString &args);
    // How many arguments the texts are: none for one blank text.
    static int count(const QStringList &arguments);
    // Whether the text holds only blanks, tabs and line ends.
    static bool isBlank(QStringView text);

private:
    QString m_name;
    QString m_args;
    std::vector<std::unique_ptr<CaculateProgram>> m_programs;
};
