// Reads the rows (nx, ny, sValue), or (sFlg, nx, ny, sValue), of a report's
// cell tables (bbInfo4 to bbInfo6) for the readers of a stored report, which look at a million
// values and keep them as numbers or parts of longer texts: a value is
// read from the engine's own buffer into one text the reader reuses, with
// no text made per row. Values read as CTqDbRd reads them (cut to 255 GBK
// bytes, trimmed on the right, a null empty). A failed select or read
// shows the statement box, as CTqDbRd does.
#pragma once

#include <QString>
#include <QStringDecoder>
#include <QStringView>
#include <QVariantList>

#include <memory>

class CDatabase;
class SqlRows;

class CellRowReader
{
public:
    explicit CellRowReader(CDatabase *db);
    ~CellRowReader();

    // Runs the select, whose columns are nx, ny and sValue, after sFlg
    // when it gives four.
    bool Open(const QString &sql, const QVariantList &params = {});
    // Moves to the first row and then to each following one; false at the
    // end, or after a failed read (`Failed()`).
    bool Next();
    bool Failed() const { return m_failed; }

    // The row's sFlg when it is one digit, else -1.
    int flag() const { return m_flag; }
    int nx() const { return m_nx; }
    int ny() const { return m_ny; }
    // The value of the current row, valid until the next row.
    QStringView Value() const { return m_value; }

private:
    // The flag of a row, from its text.
    static int FlagOf(QByteArrayView utf8);
    // The value of a row: its bytes, else its text.
    void SetValue(QByteArrayView utf8);
    void SetValue(const QString &text);
    void CutAndTrimValue();
    void Fail();

    CDatabase *m_db;
    std::unique_ptr<SqlRows> m_rows;
    QString m_sql;
    // As QString::fromUtf8 reads: each value alone, a leading BOM kept.
    QStringDecoder m_decoder{QStringDecoder::Utf8,
                             QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom};
    // The width CTqDbRd cuts its texts to.
    static constexpr int kTextWidth = 255;
    QString m_buffer;
    // An ASCII value, widened.
    char16_t m_ascii[kTextWidth];
    QStringView m_value;
    // The column of nx: 1 after sFlg, else 0.
    int m_first = 0;
    // nx, ny, sFlg and sValue, as a row is read in one call; without sFlg
    // the value is read twice rather than the row read in two shapes.
    int m_columns[4] = {};
    int m_flag = -1;
    int m_nx = 0;
    int m_ny = 0;
    bool m_failed = false;
};
