#include "SqlDeclaredNames.h"

#include "SqlTokenizer.h"

namespace {

using Tokens = QList<SqlToken>;

// The tokens that carry meaning, split into statements at semicolons.
QList<Tokens> statements(const QString &sql)
{
    QList<Tokens> result{{}};
    for (const SqlToken &t : SqlTokenizer::tokenize(sql)) {
        if (t.kind == SqlToken::Space || t.kind == SqlToken::Comment)
            continue;
        // A dollar-quoted body (functions, DO blocks) is not split into
        // tokens; rather than guess at it the whole text is left alone.
        if (t.isSymbol(u'$'))
            return {};
        if (t.isSymbol(u';'))
            result.append(Tokens{});
        else
            result.last().append(t);
    }
    return result;
}

bool isName(const Tokens &t, qsizetype i)
{
    return i < t.size() && (t[i].kind == SqlToken::Word || t[i].kind == SqlToken::QuotedName);
}

bool isWordAt(const Tokens &t, qsizetype i, const char *word)
{
    return i < t.size() && t[i].isWord(word);
}

// Skips the words given when they all stand at i, in order.
void skipWords(const Tokens &t, qsizetype &i, std::initializer_list<const char *> words)
{
    qsizetype j = i;
    for (const char *w : words) {
        if (!isWordAt(t, j++, w))
            return;
    }
    i = j;
}

QString declaredName(const SqlToken &token)
{
    if (token.kind != SqlToken::QuotedName || token.text.size() < 2)
        return token.text;
    const QChar close = token.text.back();
    return token.text.mid(1, token.text.size() - 2).replace(QString(2, close), QString(close));
}

// Reads a possibly qualified name at i: its text as written and the last part.
bool readName(const Tokens &t, qsizetype &i, QString *reference, QString *last)
{
    if (!isName(t, i))
        return false;
    reference->clear();
    while (true) {
        *reference += t[i].text;
        *last = declaredName(t[i]);
        ++i;
        if (!(i + 1 < t.size() && t[i].isSymbol(u'.') && isName(t, i + 1)))
            return true;
        *reference += u'.';
        ++i;
    }
}

// The items of a list separated by commas outside parentheses, from i up
// to the parenthesis that closes the list (or the end).
QList<Tokens> items(const Tokens &t, qsizetype i)
{
    QList<Tokens> result{{}};
    int depth = 0;
    for (; i < t.size(); ++i) {
        if (t[i].isSymbol(u'('))
            ++depth;
        else if (t[i].isSymbol(u')') && --depth < 0)
            break;
        if (depth == 0 && t[i].isSymbol(u','))
            result.append(Tokens{});
        else
            result.last().append(t[i]);
    }
    return result;
}

// The column an item of a table definition declares, if it declares one.
void addColumn(const Tokens &item, qsizetype i, QList<SqlDeclaredNames::Column> *columns)
{
    for (const char *constraint : {"PRIMARY", "UNIQUE", "CONSTRAINT", "CHECK", "FOREIGN", "LIKE", "EXCLUDE"}) {
        if (isWordAt(item, i, constraint))
            return;
    }
    if (isName(item, i))
        columns->append({item[i].text, declaredName(item[i])});
}

bool parseCreate(const Tokens &t, SqlDeclaredNames::Table *table)
{
    qsizetype i = 1;
    skipWords(t, i, {"GLOBAL"});
    skipWords(t, i, {"LOCAL"});
    skipWords(t, i, {"TEMP"});
    skipWords(t, i, {"TEMPORARY"});
    skipWords(t, i, {"UNLOGGED"});
    if (!isWordAt(t, i++, "TABLE"))
        return false;
    skipWords(t, i, {"IF", "NOT", "EXISTS"});
    if (!readName(t, i, &table->reference, &table->name))
        return false;
    if (i < t.size() && t[i].isSymbol(u'(')) {
        for (const Tokens &item : items(t, i + 1))
            addColumn(item, 0, &table->columns);
    }
    return true;
}

bool parseAlter(const Tokens &t, SqlDeclaredNames::Table *table)
{
    qsizetype i = 1;
    if (!isWordAt(t, i++, "TABLE"))
        return false;
    skipWords(t, i, {"IF", "EXISTS"});
    skipWords(t, i, {"ONLY"});
    QString last;
    if (!readName(t, i, &table->reference, &last))
        return false;
    for (const Tokens &item : items(t, i)) {
        qsizetype j = 0;
        if (!isWordAt(item, j++, "ADD"))
            continue;
        skipWords(item, j, {"COLUMN"});
        skipWords(item, j, {"IF", "NOT", "EXISTS"});
        addColumn(item, j, &table->columns);
    }
    return !table->columns.isEmpty();
}

} // namespace

QList<SqlDeclaredNames::Table> SqlDeclaredNames::parse(const QString &sql)
{
    QList<Table> result;
    for (const Tokens &t : statements(sql)) {
        Table table;
        const bool found = (isWordAt(t, 0, "CREATE") && parseCreate(t, &table))
                           || (isWordAt(t, 0, "ALTER") && parseAlter(t, &table));
        if (found)
            result.append(table);
    }
    return result;
}
