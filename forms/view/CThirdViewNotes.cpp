// The texts of the third form-view layer's notes: the system's own texts
// by the note's name, and the page numbers of printed pages.
#include "CThirdView.h"

#include "db/CAccountDb.h"
#include "ui/PrintPainter.h"

#include <QDate>

namespace {

const QString kPageNote = QStringLiteral("页码");
const QString kOverlayPageNote = QStringLiteral("套打页码");

} // namespace

// Writes into the note it is given, so a caller passes a copy, as DrawNotes does: the date marks
// are replaced in place, and a stored pattern would be used up by the first drawing.
void CThirdView::ExpandSystemNote(const PrintPainter *pDC, CFormHeadNote &note) const
{
    if (note.sNote == kPageNote || note.sNote == kOverlayPageNote) {
        ExpandPageNumber(pDC, note);
        return;
    }
    if (!m_pAccount)
        return;
    if (note.sNote == QStringLiteral("主体名")) {
        note.sWords = m_pAccount->GetUnitName();
    } else if (note.sNote == QStringLiteral("主管名")) {
        note.sWords = m_pAccount->GetSupervisor();
    } else if (note.sNote == QStringLiteral("操作员")) {
        note.sWords = m_pAccount->GetOperatorName() + u'(' + m_pAccount->GetOperatorCode() + u')';
    } else if (note.sNote == QStringLiteral("当前时间")) {
        const QDate today = QDate::currentDate();
        // Numbers get no leading zero: in March "#mm" becomes "3", not "03". "#yy" is the calendar
        // year, "#fy" the account's year, and the two can differ.
        note.sWords.replace(QLatin1String("#yy"), QString::number(today.year()))
            .replace(QLatin1String("#mm"), QString::number(today.month()))
            .replace(QLatin1String("#dd"), QString::number(today.day()))
            .replace(QLatin1String("#fy"), QString::number(m_pAccount->GetYear()));
    }
}

// On screen a page-number note is blank.
void CThirdView::ExpandPageNumber(const PrintPainter *pDC, CFormHeadNote &note) const
{
    // Saved before the clearing, so that each early return below leaves the words empty and no raw
    // "#pp" is shown.
    QString pattern = note.sWords;
    note.sWords.clear();
    if (!pDC || !pDC->IsPrinting() || note.sNote != (m_bOverlay ? kOverlayPageNote : kPageNote))
        return;
    const int rows = GetRowsPerPage(true);
    if (rows < 1)
        return;
    // Both divisions count whole pages: with 25 rows a page, a first row of 50 gives page 3, and
    // 51 rows in all give 3 pages while 50 give 2.
    const int page = GetFirstVisibleRow(pDC) / rows + 1;
    const int total = (RowCount() - 1) / rows + 1;
    if (pattern.isEmpty())
        pattern = m_bOverlay ? QStringLiteral("#pp") : QStringLiteral("第 #pp 页");
    note.sWords = pattern.replace(QLatin1String("#pp"), QString::number(page))
                      .replace(QLatin1String("#pt"), QString::number(total));
}
