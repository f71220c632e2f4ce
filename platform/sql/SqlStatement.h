// A statement prepared once and run many times with new values, made by
// SqlEngine::prepare(): callers that write many rows keep one and bind each
// row's values to its `?` marks (counted from 0) instead of handing the
// statement text over again for every row.
//
// A value stays bound until it is bound anew; exec() runs the statement with
// the values bound. Failures return false with error().
//
// A statement belongs to the connection that made it: use it on that
// connection's thread and destroy it before the connection. Once the
// connection has made another database current, exec() fails.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariantList>

class SqlStatement
{
public:
    // How a parameter value is bound: by its type, a null QVariant as null.
    enum class ValueKind { Null, Integer, Real, Bytes, Text };
    static ValueKind kindOf(const QVariant &value);

    virtual ~SqlStatement() = default;

    virtual void bindNull(int index) = 0;
    virtual void bindInteger(int index, qint64 value) = 0;
    virtual void bindReal(int index, double value) = 0;
    // A text given as UTF-8 bytes; an empty one is an empty text, not null.
    virtual void bindText(int index, QByteArrayView utf8) = 0;
    virtual void bindBytes(int index, QByteArrayView bytes) = 0;
    // A value of any kind, bound as SqlEngine::exec() binds its parameters.
    void bind(int index, const QVariant &value);
    void bindAll(const QVariantList &values);

    virtual bool exec() = 0;
    QString error() const { return m_error; }

    // Why a text holding the character NUL is refused: the server engine
    // would cut it there, so that neither engine takes it.
    static QString nulRefused();

protected:
    // Notes a text bound; refusesText() then tells, once, whether one held
    // NUL, with the error.
    void noteText(QByteArrayView utf8) { m_holdsNul = m_holdsNul || utf8.contains('\0'); }
    bool refusesText()
    {
        if (!m_holdsNul)
            return false;
        m_holdsNul = false;
        return !fail(nulRefused());
    }
    bool fail(const QString &error)
    {
        m_error = error;
        return false;
    }
    void succeed() { m_error.clear(); }

private:
    QString m_error;
    bool m_holdsNul = false;
};
