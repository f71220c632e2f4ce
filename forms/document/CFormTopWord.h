// One block of column-head words of a stored form definition, a row of
// TqFormTopWord: the rectangle of head cells it covers (inclusive, 1-based;
// columns count chosen columns, rows count head rows) and its text.
#pragma once

#include <QString>

class CFormTopWord
{
public:
    // Width of sWords in the table, in GBK bytes.
    static constexpr int kWordsWidth = 100;

    CFormTopWord() = default;
    CFormTopWord(const CFormTopWord &) = default;
    CFormTopWord &operator=(const CFormTopWord &) = default;
    virtual ~CFormTopWord() = default;

    void Set(int col1, int row1, int col2, int row2, const QString &words);
    bool IsEqual(const CFormTopWord &other) const;
    bool IsDifferent(const CFormTopWord &other) const { return !IsEqual(other); }

    int nCol1 = 0;
    int nRow1 = 0;
    int nCol2 = 0;
    int nRow2 = 0;
    QString sWords;
};
