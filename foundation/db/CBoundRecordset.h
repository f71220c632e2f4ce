// What CTqDbRd and TQ_Dbset share: the three counts of integer, real and
// text columns, the public value arrays of the current row, and the reading
// of rows into them. The subclasses decide which result column feeds which
// value (by position or by name).
//
// Texts are cut to m_nTextLength GBK bytes and trimmed on the right; a null
// reads as 0, 0.0 or an empty text; integers are 32-bit.
#pragma once

#include "CDatabase.h"

#include <QList>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <vector>

class CBoundRecordset
{
public:
    virtual ~CBoundRecordset();

    bool IsOpen() const { return m_rows != nullptr; }
    bool IsEOF() const { return m_eof; }
    // Moves to the next row; at the end the values are cleared and IsEOF().
    void MoveNext();
    void Close();
    QString GetLastError() const { return m_lastError; }

    int m_nLongs = 0;
    int m_nDoubles = 0;
    int m_nTexts = 0;
    int m_nTextLength = 255;
    QList<qint32> m_lValues;
    QList<double> m_dValues;
    QStringList m_strValues;

protected:
    CBoundRecordset(int nLongs, int nDoubles, int nTexts, CDatabase *db);
    void SetCounts(int nLongs, int nDoubles, int nTexts, CDatabase *db);
    CDatabase *database() const { return m_db; }
    int fieldCount() const { return m_nLongs + m_nDoubles + m_nTexts; }

    // Runs the select, with `params` bound to its "?" marks in order, and
    // binds value i to result column columns[i]; false (values cleared,
    // GetLastError()) on any failure.
    bool OpenWith(const QString &sql, const std::function<QList<int>(const SqlRows &)> &bind,
                  const QVariantList &params = {});
    // Called when reading a row fails after the open.
    virtual void OnReadError(const QString &sql) {}

private:
    void ClearValues();
    bool Fetch();

    CDatabase *m_db = nullptr;
    std::unique_ptr<SqlRows> m_rows;
    QList<int> m_columns;
    std::vector<qint64> m_longs; // the integers as read, before they are cut to 32 bits
    QString m_sql;
    QString m_lastError;
    bool m_eof = true;
};
