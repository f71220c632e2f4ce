// The report document and the other windows of this program on the same
// report: a save here is none of another workstation's for them, and a
// window that shows what the save changed reads it, or asks before its own
// changes overwrite it.
#include "CTqbbDoc.h"

#include "CTqbbDocTemplate.h"

namespace {

constexpr QChar kPartSeparator = QChar(1);
constexpr int kChildPart = 3;

// The parent text and the two formulas of a cell, whatever child text it
// holds and however many of its parts are written.
QStringList ParentParts(const QString &cell)
{
    QStringList parts = cell.split(kPartSeparator).mid(0, kChildPart);
    while (parts.size() < kChildPart)
        parts.append(QString());
    return parts;
}

} // namespace

bool CTqbbDoc::ShowsSameReport(const CTqbbDoc &other) const
{
    if (&other == this || other.m_bInDatabase != m_bInDatabase)
        return false;
    return m_bInDatabase ? other.nNo != -1 && other.nNo == nNo
                         : !other.m_strParentPath.isEmpty() && other.m_strParentPath == m_strParentPath;
}

// What every table of a report shows alike: all but the title, the
// reporting number, the child values and the cursor of each table.
bool CTqbbDoc::HaveSameParent(const CTqbbData &a, const CTqbbData &b)
{
    if (a.sNa != b.sNa || a.sWritePsd != b.sWritePsd || a.sReadPsd != b.sReadPsd || !a.IsPageEqual(b)
        || !a.IsBreaksEqual(b) || !a.IsSizesEqual(b) || !a.IsFormatsEqual(b)
        || a.m_cellTexts.size() != b.m_cellTexts.size() || !a.Variables().IsEqual(b.Variables()))
        return false;
    for (qsizetype i = 0; i < a.m_cellTexts.size(); ++i) {
        if (a.m_cellTexts.at(i) != b.m_cellTexts.at(i) && ParentParts(a.m_cellTexts.at(i)) != ParentParts(b.m_cellTexts.at(i)))
            return false;
    }
    return true;
}

void CTqbbDoc::ShareSave(int stamp)
{
    const QList<CTqbbDoc *> open = CTqbbDocTemplate::OpenReports();
    // Only the program's windows share their saves.
    if (!open.contains(this))
        return;
    for (CTqbbDoc *other : open) {
        if (!ShowsSameReport(*other))
            continue;
        if (m_bInDatabase) {
            // Another workstation saved since that window read the report:
            // it asks before it overwrites, as it did.
            if (other->m_nSaveStamp != stamp - 1)
                continue;
            other->m_nSaveStamp = stamp;
        }
        if (HaveSameParent(other->m_saved, m_saved))
            continue;
        if (other->IsModified())
            other->m_bSavedInOtherWindow = true;
        else
            other->TakeParentOf(*this);
    }
}

// The report as `saved` holds it now, with this table's own title,
// reporting number and child values, and its cursor where the grid is
// the same.
void CTqbbDoc::TakeParentOf(const CTqbbDoc &saved)
{
    CTqbbData image = saved.m_saved;
    image.Variables() = saved.m_saved.Variables();
    const bool sameGrid = image.nRowNum == m_current.nRowNum && image.nColNum == m_current.nColNum
        && image.m_cellTexts.size() == m_current.m_cellTexts.size();
    for (qsizetype i = 0; i < image.m_cellTexts.size(); ++i) {
        QString &cell = image.m_cellTexts[i];
        cell = WithoutChildText(cell);
        const QString own = m_bIsChild && sameGrid ? GetPartVisibleText(m_current.m_cellTexts.at(i), kChildPart)
                                                   : QString();
        if (!own.isEmpty())
            PutCellPart(cell, own, kChildPart);
    }
    image.m_strTitle = m_current.m_strTitle;
    image.srptNo = m_current.srptNo;
    (sameGrid ? Cursor() : ReportCursor()).StoreIn(image);
    LoadImage(image);
    TakeSavedImage();
}
