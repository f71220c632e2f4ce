#include "SqliteBoundedPrintf.h"

#include <QByteArray>
#include <QHash>

#include <sqlite3.h>

namespace {

// The arguments after the format, taken one by one as SQLite's printf takes
// them: the next one while any are left, else nothing.
class Arguments
{
public:
    Arguments(int count, sqlite3_value **values) : m_count(count), m_values(values) {}

    void skip() { m_used += m_used < m_count ? 1 : 0; }
    // As an int, the way printf reads a width or a precision.
    int integer() { return m_used < m_count ? int(sqlite3_value_int64(m_values[m_used++])) : 0; }

private:
    int m_count;
    sqlite3_value **m_values;
    int m_used = 0;
};

// The conversions whose precision only cuts the text they print.
bool cutsByPrecision(unsigned char conversion)
{
    return conversion == 's' || conversion == 'z' || conversion == 'q' || conversion == 'Q' || conversion == 'w';
}

// The largest width, or precision of a conversion that is no text, that a
// format asks for, read as SQLite's printf reads its fields (printf.c):
// flags, a width or '*', '.' and a precision or '*', 'l' or "ll", then the
// conversion, which takes an argument but for '%' and 'n'. An unknown
// conversion ends the format there.
qint64 largestAsked(const unsigned char *format, Arguments args)
{
    qint64 largest = 0;
    for (const unsigned char *f = format; *f; ++f) {
        if (*f != '%')
            continue;
        unsigned char c = *++f;
        qint64 width = 0;
        qint64 precision = -1;
        bool done = false;
        while (c && !done) {
            switch (c) {
            case '-':
            case '+':
            case ' ':
            case '#':
            case '!':
            case '0':
            case ',':
                c = *++f;
                break;
            case 'l':
                c = *++f;
                if (c == 'l')
                    c = *++f;
                done = true;
                break;
            case '*': {
                const int asked = args.integer();
                width = asked >= 0 ? asked : asked >= -2147483647 ? -qint64(asked) : 0;
                c = *++f;
                done = c != '.' && c != 'l';
                break;
            }
            case '.': {
                c = *++f;
                if (c == '*') {
                    const int asked = args.integer();
                    precision = asked >= 0 ? asked : asked >= -2147483647 ? -qint64(asked) : -1;
                    c = *++f;
                } else {
                    quint32 digits = 0;
                    for (; c >= '0' && c <= '9'; c = *++f)
                        digits = digits * 10 + (c - '0');
                    precision = digits & 0x7fffffff;
                }
                done = c != 'l';
                break;
            }
            default:
                if (c >= '1' && c <= '9') {
                    quint32 digits = 0;
                    for (; c >= '0' && c <= '9'; c = *++f)
                        digits = digits * 10 + (c - '0');
                    width = digits & 0x7fffffff;
                    done = c != '.' && c != 'l';
                } else {
                    done = true;
                }
                break;
            }
        }
        switch (c) {
        case 'n':
            continue;
        case '%':
            break;
        case 'd': case 'i': case 'u': case 'x': case 'X': case 'o': case 'p': case 'r':
        case 'f': case 'e': case 'E': case 'g': case 'G':
        case 'c': case 's': case 'z': case 'q': case 'Q': case 'w':
            args.skip();
            break;
        default:
            return largest;
        }
        largest = qMax(largest, width);
        if (!cutsByPrecision(c))
            largest = qMax(largest, precision);
    }
    return largest;
}

// SQLite's own function of that name, run on a connection of its own whose
// longest value is that of the connection it serves.
class OwnPrintf
{
public:
    explicit OwnPrintf(const char *name) : m_name(name) {}
    ~OwnPrintf()
    {
        for (sqlite3_stmt *statement : std::as_const(m_statements))
            sqlite3_finalize(statement);
        if (m_helper)
            sqlite3_close_v2(m_helper);
    }
    OwnPrintf(const OwnPrintf &) = delete;
    OwnPrintf &operator=(const OwnPrintf &) = delete;

    const char *name() const { return m_name.constData(); }

    // The call with `count` arguments, for values at most `longest` bytes
    // long; null when SQLite refused it (error() says why).
    sqlite3_stmt *call(int count, int longest)
    {
        if (!m_helper) {
            if (sqlite3_open_v2(":memory:", &m_helper, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                nullptr)
                != SQLITE_OK) {
                sqlite3_close_v2(m_helper);
                m_helper = nullptr;
                return nullptr;
            }
            sqlite3_limit(m_helper, SQLITE_LIMIT_LENGTH, longest);
        }
        sqlite3_stmt *&statement = m_statements[count];
        if (!statement) {
            QByteArray sql = "SELECT " + m_name + '(';
            for (int i = 1; i <= count; ++i)
                sql += (i > 1 ? ",?" : "?") + QByteArray::number(i);
            sql += ')';
            sqlite3_prepare_v2(m_helper, sql.constData(), int(sql.size()), &statement, nullptr);
        }
        return statement;
    }
    const char *error() const { return m_helper ? sqlite3_errmsg(m_helper) : "out of memory"; }

private:
    QByteArray m_name;
    sqlite3 *m_helper = nullptr;
    QHash<int, sqlite3_stmt *> m_statements;
};

void boundedPrintf(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const int longest = sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LENGTH, -1);
    const unsigned char *format = argc > 0 ? sqlite3_value_text(argv[0]) : nullptr;
    if (format && largestAsked(format, Arguments(argc - 1, argv + 1)) > longest)
        return sqlite3_result_error_toobig(ctx);
    auto *own = static_cast<OwnPrintf *>(sqlite3_user_data(ctx));
    sqlite3_stmt *call = own->call(argc, longest);
    if (!call)
        return sqlite3_result_error(ctx, own->error(), -1);
    for (int i = 0; i < argc; ++i)
        sqlite3_bind_value(call, i + 1, argv[i]);
    if (sqlite3_step(call) != SQLITE_ROW)
        sqlite3_result_error(ctx, own->error(), -1);
    // SQLite's gives null for a text past the bound.
    else if (format && sqlite3_column_type(call, 0) == SQLITE_NULL)
        sqlite3_result_error_toobig(ctx);
    else
        sqlite3_result_value(ctx, sqlite3_column_value(call, 0));
    sqlite3_reset(call);
    sqlite3_clear_bindings(call);
}

void forget(void *own)
{
    delete static_cast<OwnPrintf *>(own);
}

} // namespace

bool SqliteBoundedPrintf::install(sqlite3 *db)
{
    for (const char *name : {"printf", "format"}) {
        // SQLite calls forget() itself when it refuses.
        if (sqlite3_create_function_v2(db, name, -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                       new OwnPrintf(name), boundedPrintf, nullptr, nullptr, forget)
            != SQLITE_OK)
            return false;
    }
    return true;
}
