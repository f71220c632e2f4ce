// One head or tail note of a stored form definition, a row of
// TqFormHeadNote: its side and row, its edit length and position across
// the page (nColPecent = edit length x 100 + per cent of the page width),
// whether overlay printing prints it, whether it is a cell whose text the
// document keeps, its label and its text or pattern.
#pragma once

#include <QString>

class CFormHeadNote
{
public:
    // Widths of sNote and sWords in the table, in GBK bytes.
    static constexpr int kNoteWidth = 20;
    static constexpr int kWordsWidth = 200;

    CFormHeadNote() = default;
    CFormHeadNote(const CFormHeadNote &) = default;
    CFormHeadNote &operator=(const CFormHeadNote &) = default;
    virtual ~CFormHeadNote() = default;

    void Set(bool isTail, int row, int colPercent, bool isUse, bool isSystem, const QString &note,
             const QString &words);
    bool IsEqual(const CFormHeadNote &other) const;
    bool IsDifferent(const CFormHeadNote &other) const { return !IsEqual(other); }

    bool bIsTail = false;
    int nRow = 0;
    int nColPecent = 0;
    bool bIsUse = false;
    bool bIsSystem = false;
    QString sNote;
    QString sWords;
};
