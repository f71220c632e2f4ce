// Splits a statement into tokens, so that the engines can adjust a statement
// of the portable dialect without touching what stands in literals, quoted
// names or comments. Joining the texts of the tokens gives the statement back.
//
// Literals are '...' (a doubled quote inside), PostgreSQL's escape strings
// E'...' (a backslash escapes the next character) and its dollar-quoted
// texts $$...$$ or $tag$...$tag$; a plain literal's backslash is an
// ordinary character, as the portable dialect writes it.
#pragma once

#include <QList>
#include <QString>

struct SqlToken
{
    enum Kind { Word, Number, Literal, QuotedName, Symbol, Space, Comment };
    Kind kind;
    QString text;

    bool isWord(const char *word) const
    {
        return kind == Word && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(QChar c) const { return kind == Symbol && text.size() == 1 && text[0] == c; }
};

// A statement of a text, as tokens: from the first that is neither space
// nor comment up to the separator that ends it (or the end).
struct SqlTokenSpan
{
    qsizetype first;
    qsizetype end;
};

// A word that renameFunctions() renamed: where it ends in the renamed text,
// and by how many characters it grew.
struct SqlRenaming
{
    qsizetype end;
    qsizetype growth;
};

class SqlTokenizer
{
public:
    static QList<SqlToken> tokenize(const QString &sql);
    static QString join(const QList<SqlToken> &tokens);

    // Index of the next token after `from` that is neither space nor
    // comment; tokens.size() when there is none.
    static qsizetype nextSignificant(const QList<SqlToken> &tokens, qsizetype from);

    // The statements of a text as PostgreSQL's server counts them: a
    // separator with nothing before it ends none, and a CREATE statement
    // with a BEGIN ... END body (a trigger) ends after the END that follows
    // the body's last separator.
    static QList<SqlTokenSpan> statements(const QList<SqlToken> &tokens);

    // Renames calls of functions: a word followed by "(" whose lower-case
    // form is a key of the table becomes the value. Names after a "." (a
    // qualified name) are left alone. `renamed`, when given, receives the
    // words renamed, in order.
    static QString renameFunctions(const QString &sql, const QList<std::pair<QString, QString>> &names,
                                   QList<SqlRenaming> *renamed = nullptr);

    // Replaces the `?` parameter marks by $1, $2, ... in order.
    static QString numberParameters(const QString &sql);

    // Plain literals that hold a backslash, written as escape strings (E'..'
    // with the backslashes doubled): they then mean the same text on a
    // PostgreSQL connection whether its standard_conforming_strings is on or
    // off. A literal with a prefix of its own (N'..', U&'..') is left alone.
    static QString escapeBackslashLiterals(const QString &sql);
};
