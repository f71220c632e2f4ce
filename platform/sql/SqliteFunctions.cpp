/*
 * Implements SQL functions as callbacks: SQLite passes the argument values and a context that
 * takes the result. The table near the end pairs names and argument counts with callbacks;
 * registerAll() hands it to a connection and isOwn() searches it, so a new entry reaches both. A
 * NULL argument makes the result NULL, except in isnull and for the inserted text of stuff. No
 * state is kept between calls.
 */
#include "SqliteFunctions.h"

#include <algorithm>

#include <sqlite3.h>

namespace {

QString textArg(sqlite3_value *v)
{
    // The text is asked for before its length: the first call may convert the value to UTF-8, and
    // the byte count then belongs to that form.
    const auto *data = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return QString::fromUtf8(data, sqlite3_value_bytes(v));
}

bool anyNull(int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    }
    return false;
}

void resultText(sqlite3_context *ctx, const QString &text)
{
    // `utf8` is gone on return, so SQLITE_TRANSIENT makes SQLite take its own copy.
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

QString rtrimmed(const QString &s)
{
    // Only plain spaces at the end are cut: "ab  " counts 2 in len, and a text of spaces alone 0.
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return s.left(n);
}

void fnLen(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, rtrimmed(textArg(argv[0])).size());
}

// The byte after the character that starts at `at` of UTF-8 text.
int nextCharacter(const unsigned char *text, int bytes, int at)
{
    // Bytes of the form 10xxxxxx continue a character: from 0 in C3 A9 41 the next start is 2.
    ++at;
    while (at < bytes && (text[at] & 0xC0) == 0x80)
        ++at;
    return at;
}

// left and right cut the text's bytes where its characters start: reports
// group whole tables by them, so no conversion per row.
void fnLeft(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    sqlite3_int64 n = sqlite3_value_int64(argv[1]);
    if (anyNull(argc, argv) || n < 0)
        return sqlite3_result_null(ctx);
    const unsigned char *text = sqlite3_value_text(argv[0]);
    const int bytes = sqlite3_value_bytes(argv[0]);
    int end = 0;
    // A count beyond the text stops at its end and keeps all of it; a count of 0 leaves `end` at
    // 0.
    for (; end < bytes && n > 0; --n)
        end = nextCharacter(text, bytes, end);
    sqlite3_result_text(ctx, reinterpret_cast<const char *>(text), end, SQLITE_TRANSIENT);
}

void fnRight(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const sqlite3_int64 n = sqlite3_value_int64(argv[1]);
    if (anyNull(argc, argv) || n < 0)
        return sqlite3_result_null(ctx);
    const unsigned char *text = sqlite3_value_text(argv[0]);
    const int bytes = sqlite3_value_bytes(argv[0]);
    sqlite3_int64 characters = 0;
    for (int at = 0; at < bytes; at = nextCharacter(text, bytes, at))
        ++characters;
    int start = 0;
    // For "hello" and 2, 5 - 2 = 3 characters are skipped, leaving "lo". A count above the text's
    // own makes `skipped` negative, so nothing is skipped.
    for (sqlite3_int64 skipped = characters - n; start < bytes && skipped > 0; --skipped)
        start = nextCharacter(text, bytes, start);
    sqlite3_result_text(ctx, reinterpret_cast<const char *>(text) + start, bytes - start, SQLITE_TRANSIENT);
}

void fnStuff(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // The fourth argument is left out of this test: a NULL there means that nothing is inserted,
    // and the range is still removed.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL
        || sqlite3_value_type(argv[2]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const QString s = textArg(argv[0]);
    const sqlite3_int64 start = sqlite3_value_int64(argv[1]);
    const sqlite3_int64 length = sqlite3_value_int64(argv[2]);
    if (start < 1 || start > s.size() || length < 0)
        return sqlite3_result_null(ctx);
    const QString insert = sqlite3_value_type(argv[3]) == SQLITE_NULL ? QString() : textArg(argv[3]);
    // For "abcdef", 2, 3, "xy" this is min(3, 5) = 3, and the result "a" + "xy" + "ef". The cap
    // also keeps a huge length from overflowing the sum below.
    const sqlite3_int64 removed = qMin<sqlite3_int64>(length, s.size() - (start - 1));
    resultText(ctx, s.left(start - 1) + insert + s.mid(start - 1 + removed));
}

void fnIsNull(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_result_value(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? argv[1] : argv[0]);
}

void fnCharIndex(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const QString find = textArg(argv[0]);
    const QString in = textArg(argv[1]);
    const sqlite3_int64 start = argc > 2 ? qMax<sqlite3_int64>(1, sqlite3_value_int64(argv[2])) : 1;
    if (find.isEmpty() || start > in.size())
        return sqlite3_result_int64(ctx, 0);
    // SQL positions start at 1, indexOf() at 0: "b" in "abcb" from 3 is searched from index 2,
    // found at 3 and reported as 4. No match gives -1 + 1 = 0.
    sqlite3_result_int64(ctx, in.indexOf(find, start - 1) + 1);
}

// A text of `count` copies of `unit`, refused like any text longer than the
// connection allows.
void resultRepeated(sqlite3_context *ctx, const QString &unit, sqlite3_int64 count)
{
    // A new limit of -1 only reads the current one.
    const sqlite3_int64 limit = sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LENGTH, -1);
    const qsizetype unitBytes = unit.toUtf8().size();
    // Dividing avoids the overflow that count * unitBytes could have, and the test comes before
    // repeated() allocates. With a limit of 10 and a 3-byte unit, 3 copies pass and 4 are refused.
    if (unitBytes > 0 && count > limit / unitBytes)
        return sqlite3_result_error_toobig(ctx);
    resultText(ctx, unit.repeated(unit.isEmpty() ? 0 : count));
}

void fnReplicate(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const sqlite3_int64 n = sqlite3_value_int64(argv[1]);
    if (anyNull(argc, argv) || n < 0)
        return sqlite3_result_null(ctx);
    resultRepeated(ctx, textArg(argv[0]), n);
}

void fnSpace(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const sqlite3_int64 n = sqlite3_value_int64(argv[0]);
    if (anyNull(argc, argv) || n < 0)
        return sqlite3_result_null(ctx);
    resultRepeated(ctx, QStringLiteral(" "), n);
}

struct FunctionDef
{
    const char *name;
    int argc;
    void (*fn)(sqlite3_context *, int, sqlite3_value **);
};

// SQLite tells functions apart by name and argument count, so charindex has two entries for one
// callback, which looks at argc.
const FunctionDef functions[] = {
    {"len", 1, fnLen},
    {"tq_left", 2, fnLeft},
    {"tq_right", 2, fnRight},
    {"stuff", 4, fnStuff},
    {"tq_isnull", 2, fnIsNull},
    {"charindex", 2, fnCharIndex},
    {"charindex", 3, fnCharIndex},
    {"replicate", 2, fnReplicate},
    {"space", 1, fnSpace},
};

} // namespace

bool SqliteFunctions::registerAll(sqlite3 *db)
{
    for (const FunctionDef &f : functions) {
        // SQLITE_DETERMINISTIC promises equal results for equal arguments; a function that depends
        // on time or other state must not be registered with it.
        if (sqlite3_create_function_v2(db, f.name, f.argc, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, f.fn,
                                       nullptr, nullptr, nullptr)
            != SQLITE_OK)
            return false;
    }
    return true;
}

bool SqliteFunctions::isOwn(const char *name)
{
    // The registered names are compared: "TQ_LEFT" matches, "left" does not. A null name gives
    // false.
    return name && std::any_of(std::begin(functions), std::end(functions),
                               [name](const FunctionDef &f) { return qstricmp(f.name, name) == 0; });
}

const QList<std::pair<QString, QString>> &SqliteFunctions::renamedCalls()
{
    static const QList<std::pair<QString, QString>> names = {
        {QStringLiteral("left"), QStringLiteral("tq_left")},
        {QStringLiteral("right"), QStringLiteral("tq_right")},
        {QStringLiteral("isnull"), QStringLiteral("tq_isnull")},
    };
    return names;
}
