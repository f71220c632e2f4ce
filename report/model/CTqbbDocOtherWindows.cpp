// The report document and the other windows of this program on the same
// report: a save here is none of another workstation's for them, and a
// window that shows what the save changed reads it, or takes it in at its
// own save when it holds changes of its own.
#include "CTqbbDoc.h"

#include "CTqbbDocTemplate.h"
#include "ReportImageMerge.h"

bool CTqbbDoc::ShowsSameReport(const CTqbbDoc &other) const
{
    if (&other == this || other.m_bInDatabase != m_bInDatabase)
        return false;
    // A report that took the number of another is none of that one's.
    return m_bInDatabase ? other.nNo != -1 && other.nNo == nNo && other.m_nStampedNo == m_nStampedNo
                               && other.m_stamp.generation == m_stamp.generation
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
        if (a.m_cellTexts.at(i) != b.m_cellTexts.at(i)
            && ReportImageMerge::ParentParts(a.m_cellTexts.at(i)) != ReportImageMerge::ParentParts(b.m_cellTexts.at(i)))
            return false;
    }
    return true;
}

void CTqbbDoc::ShareSave(int before)
{
    const QList<CTqbbDoc *> open = CTqbbDocTemplate::OpenReports(MainFrame());
    // Only the program's windows share their saves.
    if (!open.contains(this))
        return;
    for (CTqbbDoc *other : open) {
        if (!ShowsSameReport(*other))
            continue;
        // Another workstation saved since that window read the report: it
        // asks before it overwrites, as it did.
        if (other->m_nSaveStamp != before)
            continue;
        other->m_nSaveStamp = m_nSaveStamp;
        if (HaveSameParent(other->m_saved, m_saved))
            continue;
        if (other->IsModified()) {
            other->m_bSavedInOtherWindow = true;
            other->m_otherWindowSave = m_saved;
            other->m_otherWindowSave.Variables() = m_saved.Variables();
        } else {
            other->TakeParentOf(*this);
        }
    }
}

// The report as `saved` holds it now, with this table's own title,
// reporting number and child values, and its cursor where the grid is
// the same.
void CTqbbDoc::TakeParentOf(const CTqbbDoc &saved)
{
    LoadImage(ReportImageMerge(m_current, m_current, saved.m_saved, ReportImageMerge::OtherTable).Result());
    TakeSavedImage();
}
