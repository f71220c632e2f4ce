// The first step of the save-as-text wizard, "选择输出栏": the document's
// shown columns to tick, starting with the columns ticked the last time
// this form was saved as text (kept in the year database, SysCsTab group
// 1358 per form kind and number).
// GUI thread only; the document outlives the page.
#pragma once

#include <QWidget>

class CTextColumnList;
class CTqDoc;

class CSaveAsTextPage1 : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kChoiceGroup = 1358;

    CSaveAsTextPage1(CTqDoc *doc, QWidget *parent);

    CTextColumnList *Grid() const { return m_grid; }
    // Whether Next may be pressed: a column ticked (and, when the page is
    // entered, a row with data to write: the blank row a form keeps for
    // typing is none).
    bool CanGoOn(bool entering) const;

    // The remembered choice of the document's form, and storing the ticks
    // as the new one (one transaction).
    static QString RememberedChoice(CTqDoc &doc);
    static bool StoreChoice(CTqDoc &doc, const QList<int> &ticked);

private:
    CTqDoc *m_pDoc;
    CTextColumnList *m_grid;
};
