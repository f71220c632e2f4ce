/*
 * Cuts SQL into tokens and rewrites it token by token, so that text inside literals, quoted names
 * and comments is not mistaken for code. The tokens cover the whole input, blanks and comments
 * included, and joining them unchanged gives the same text back. Each rewrite therefore tokenizes,
 * alters the text of some tokens and joins them again. Splitting into statements works on the same
 * list and returns index ranges into it.
 */
#include "SqlTokenizer.h"

namespace {

bool isWordStart(QChar c)
{
    return c.isLetter() || c == u'_' || c == u'@' || c == u'#';
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$';
}

// End (exclusive) of a run enclosed by `close` that starts at `from` with
// its opening character; a doubled closing character stays inside.
qsizetype endOfQuoted(const QString &sql, qsizetype from, QChar close)
{
    qsizetype i = from + 1;
    while (i < sql.size()) {
        if (sql[i] == close) {
            // In 'it''s' the doubled quote is skipped as a pair. A square bracket has no such
            // escape: the first ] ends the name.
            if (i + 1 < sql.size() && sql[i + 1] == close && close != u']') {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return sql.size();
}

// End (exclusive) of an escape string whose opening quote is at `from`.
qsizetype endOfEscapeString(const QString &sql, qsizetype from)
{
    for (qsizetype i = from + 1; i < sql.size(); ++i) {
        if (sql[i] == u'\\') {
            // Skips whatever follows the backslash, so that \' does not end the string.
            ++i;
        } else if (sql[i] == u'\'') {
            if (i + 1 < sql.size() && sql[i + 1] == u'\'') {
                ++i;
                continue;
            }
            return i + 1;
        }
    }
    return sql.size();
}

// The length of a dollar quote's opening tag ("$$" or "$tag$") at `from`;
// 0 when none starts there ("$1" is a parameter).
qsizetype dollarTagLength(const QString &sql, qsizetype from)
{
    qsizetype i = from + 1;
    if (i < sql.size() && sql[i].isDigit())
        return 0;
    while (i < sql.size() && (sql[i].isLetterOrNumber() || sql[i] == u'_'))
        ++i;
    // Counts both dollar signs: "$tag$" gives 5, while "$a b$" gives 0 because the blank stops the
    // scan.
    return i < sql.size() && sql[i] == u'$' ? i + 1 - from : 0;
}

// Finds where the token at `i` ends and sets its kind. The result is always greater than `i`,
// which keeps the loop in tokenize() moving, and a literal, quoted name or block comment left open
// runs to the end of the text. The order of the tests matters: comments must come before symbols,
// and escape strings before words.
qsizetype endOfToken(const QString &sql, qsizetype i, SqlToken::Kind &kind)
{
    const QChar c = sql[i];
    const QChar n = i + 1 < sql.size() ? sql[i + 1] : QChar();
    if (c.isSpace()) {
        kind = SqlToken::Space;
        while (i < sql.size() && sql[i].isSpace())
            ++i;
        return i;
    }
    if (c == u'-' && n == u'-') {
        kind = SqlToken::Comment;
        // The line break stays outside the comment and starts a Space token.
        const qsizetype end = sql.indexOf(u'\n', i);
        return end < 0 ? sql.size() : end;
    }
    if (c == u'/' && n == u'*') {
        kind = SqlToken::Comment;
        const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
        return end < 0 ? sql.size() : end + 2;
    }
    if (c == u'\'') {
        kind = SqlToken::Literal;
        return endOfQuoted(sql, i, u'\'');
    }
    // Tested before words, or the E would become a word of its own and the backslash rule would be
    // lost.
    if ((c == u'E' || c == u'e') && n == u'\'') {
        kind = SqlToken::Literal;
        return endOfEscapeString(sql, i + 1);
    }
    if (c == u'$') {
        // Without a tag the dollar falls through to a symbol, so "$1" becomes "$" and the number
        // "1".
        if (const qsizetype tag = dollarTagLength(sql, i)) {
            kind = SqlToken::Literal;
            const qsizetype close = sql.indexOf(QStringView(sql).mid(i, tag), i + tag);
            return close < 0 ? sql.size() : close + tag;
        }
    }
    if (c == u'"' || c == u'[' || c == u'`') {
        kind = SqlToken::QuotedName;
        return endOfQuoted(sql, i, c == u'[' ? QChar(u']') : c);
    }
    if (c.isDigit() || (c == u'.' && n.isDigit())) {
        kind = SqlToken::Number;
        // Letters are taken in, so "0x1F" and "1e5" are single tokens.
        while (i < sql.size() && (sql[i].isLetterOrNumber() || sql[i] == u'.'))
            ++i;
        return i;
    }
    if (isWordStart(c)) {
        kind = SqlToken::Word;
        while (i < sql.size() && isWordChar(sql[i]))
            ++i;
        return i;
    }
    kind = SqlToken::Symbol;
    return i + 1;
}

} // namespace

QList<SqlToken> SqlTokenizer::tokenize(const QString &sql)
{
    QList<SqlToken> tokens;
    qsizetype i = 0;
    while (i < sql.size()) {
        SqlToken::Kind kind;
        const qsizetype end = endOfToken(sql, i, kind);
        tokens.append({kind, sql.mid(i, end - i)});
        i = end;
    }
    return tokens;
}

QString SqlTokenizer::join(const QList<SqlToken> &tokens)
{
    QString sql;
    for (const SqlToken &t : tokens)
        sql += t.text;
    return sql;
}

qsizetype SqlTokenizer::nextSignificant(const QList<SqlToken> &tokens, qsizetype from)
{
    for (qsizetype i = from + 1; i < tokens.size(); ++i) {
        if (tokens[i].kind != SqlToken::Space && tokens[i].kind != SqlToken::Comment)
            return i;
    }
    return tokens.size();
}

namespace {

bool isSeparator(const QList<SqlToken> &tokens, qsizetype i)
{
    return i >= tokens.size() || tokens[i].isSymbol(u';');
}

// The index of the separator that ends the statement starting at `first`
// (tokens.size() at the end).
qsizetype endOfStatement(const QList<SqlToken> &tokens, qsizetype first)
{
    // The semicolons inside the body of a CREATE, such as a trigger's, must not split it.
    const bool create = tokens[first].isWord("CREATE");
    bool inBody = false;
    qsizetype previous = first;
    for (qsizetype i = SqlTokenizer::nextSignificant(tokens, first); i < tokens.size();
         previous = i, i = SqlTokenizer::nextSignificant(tokens, i)) {
        if (create && !inBody && tokens[i].isWord("BEGIN"))
            inBody = true;
        else if (inBody && tokens[i].isWord("END") && tokens[previous].isSymbol(u';'))
            inBody = false;
        else if (!inBody && isSeparator(tokens, i))
            return i;
    }
    return tokens.size();
}

} // namespace

QList<SqlTokenSpan> SqlTokenizer::statements(const QList<SqlToken> &tokens)
{
    QList<SqlTokenSpan> found;
    qsizetype first = nextSignificant(tokens, -1);
    while (first < tokens.size()) {
        if (!isSeparator(tokens, first)) {
            // The range stops before the separator, which the next step skips; empty statements,
            // as in ";;", give no range.
            found.append({first, endOfStatement(tokens, first)});
            first = found.last().end;
        }
        first = nextSignificant(tokens, first);
    }
    return found;
}

QString SqlTokenizer::renameFunctions(const QString &sql, const QList<std::pair<QString, QString>> &names,
                                      QList<SqlRenaming> *renamed)
{
    if (renamed)
        renamed->clear();
    QList<SqlToken> tokens = tokenize(sql);
    bool changed = false;
    // Where the current token ends in the rewritten text, earlier renamings counted in. Renaming
    // len to length in "SELECT len(a)" records position 13 and growth 3.
    qsizetype end = 0;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        SqlToken &t = tokens[i];
        end += t.text.size();
        // A name right after a dot belongs to something else and is kept.
        if (t.kind != SqlToken::Word || (i > 0 && tokens[i - 1].isSymbol(u'.')))
            continue;
        const qsizetype next = nextSignificant(tokens, i);
        if (next >= tokens.size() || !tokens[next].isSymbol(u'('))
            continue;
        const QString lower = t.text.toLower();
        for (const auto &[from, to] : names) {
            // Only the token is lowered, so the names to replace must be given in lower case.
            if (lower == from) {
                end += to.size() - t.text.size();
                if (renamed)
                    renamed->append({end, to.size() - t.text.size()});
                t.text = to;
                changed = true;
                break;
            }
        }
    }
    return changed ? join(tokens) : sql;
}

QString SqlTokenizer::escapeBackslashLiterals(const QString &sql)
{
    if (!sql.contains(u'\\'))
        return sql;
    QList<SqlToken> tokens = tokenize(sql);
    bool changed = false;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        SqlToken &t = tokens[i];
        // Escape strings and dollar quotes do not begin with a quote, so they pass unchanged.
        if (t.kind != SqlToken::Literal || !t.text.startsWith(u'\'') || !t.text.contains(u'\\'))
            continue;
        // A word or & touching the quote is a prefix, as in U&'...', and cannot be combined with
        // E.
        if (i > 0 && (tokens[i - 1].kind == SqlToken::Word || tokens[i - 1].isSymbol(u'&')))
            continue;
        // 'a\b' becomes E'a\\b', which PostgreSQL reads as the same three characters.
        t.text = u'E' + t.text.replace(u'\\', QStringLiteral("\\\\"));
        changed = true;
    }
    return changed ? join(tokens) : sql;
}

QString SqlTokenizer::numberParameters(const QString &sql)
{
    if (!sql.contains(u'?'))
        return sql;
    QList<SqlToken> tokens = tokenize(sql);
    int number = 0;
    for (SqlToken &t : tokens) {
        // A mark inside a literal or comment is no symbol: "a = ? AND b = '?' AND c = ?" gets $1
        // and $2, with '?' kept. Parameter index 0 thus becomes $1.
        if (t.isSymbol(u'?'))
            t.text = QStringLiteral("$%1").arg(++number);
    }
    return join(tokens);
}
