// The report document's loaders: a report of the year database or report
// files, with the questions for their passwords.
#include "CTqbbDoc.h"

#include "CBbDirItem.h"
#include "CTqbbDataStore.h"
#include "ReportFileBatch.h"

#include "core/MessageBox.h"
#include "util/CFilePathTool.h"

#include <QFileInfo>

namespace {

// Reads of a report that saves came between before the last is taken.
constexpr int kStampedReadTries = 5;

} // namespace

bool CTqbbDoc::AskPassword(const QString &label, const QString &password)
{
    return password.isEmpty() || RunPasswordDialog(label, password);
}

// The password is asked after the report and its stamp were read: a save
// of another workstation while the box is up is newer than that stamp, and
// this window's next save takes it in.
bool CTqbbDoc::LoadFromDatabase()
{
    m_bIsChild = !sSubNo.isEmpty();
    m_nEditState = m_bIsChild ? EditChildText : EditParentText;
    CTqbbData image;
    ReportStamp stamp;
    bool listed = true;
    if (!ReadWithStamp(image, stamp, listed))
        return false;
    if (m_bReadOnly) {
        if (!AskPassword(image.sNa, image.sReadPsd))
            return false;
    } else if (!AskPassword(image.sNa, image.sWritePsd)) {
        if (ShowMessage(QStringLiteral("你想以只读方式打开此报表吗？"), MsgButtons::YesNo, MsgIcon::Question) != IDYES)
            return false;
        m_bReadOnly = true;
        if (!AskPassword(image.sNa, image.sReadPsd))
            return false;
    }
    ClearChangeState();
    LoadImage(image);
    m_nSaveStamp = stamp.saves;
    m_nStampedNo = nNo;
    m_stamp = stamp;
    m_bListed = listed;
    return true;
}

// Every write moves the stamp with the report: when the stamp read after
// the report is the one read before, no write came between and the image
// is of that stamp; otherwise the report is read again. Should saves keep
// coming between, the last image is taken with the stamp read before it:
// older than the image, it makes the next save take in once too often,
// never once too few (and a report that took the number meanwhile, its
// save refused). No lock is taken, so the open waits for no other
// workstation's writing.
bool CTqbbDoc::ReadWithStamp(CTqbbData &image, ReportStamp &stamp, bool &listed) const
{
    const CTqbbDataStore store(Database());
    const ReportRows rows(Database());
    for (int tries = 1;; ++tries) {
        image = CTqbbData();
        ReportStamp after;
        // A report's own reporting number is in its directory row, which
        // its save writes back; a new child table has none yet.
        CBbDirItem entry;
        const std::optional<bool> found = sSubNo.isEmpty() ? true : entry.ReadEntryRow(nNo, sSubNo, Database());
        if (!found || !store.ReadStamp(nNo, sSubNo, stamp) || !rows.LoadFromDb(image, nNo, sSubNo, false)
            || (sSubNo.isEmpty() && !rows.ReadBbInfo7(image, nNo, QString())) || !store.ReadStamp(nNo, sSubNo, after))
            return false;
        listed = *found;
        if (after == stamp || tries == kStampedReadTries)
            return true;
    }
}

// A save of the report's files that a kill cut short is finished first.
// The stamp is read before the files: a save between the two makes the
// stamp older than the files, which asks once too often at the next save,
// never once too few.
void CTqbbDoc::TakeFileStamp()
{
    ReportFileBatch::Recover(m_strParentPath);
    m_nSaveStamp = ReportFileBatch::ReadStamp(m_strParentPath);
}

void CTqbbDoc::PutChildValues(CTqbbData &image, const CTqbbData &values)
{
    const int rows = qMin(values.nRowNum, image.nRowNum);
    const int columns = qMin(values.nColNum, image.nColNum);
    image.m_cellTexts.EditAll([&](QStringList &texts) {
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c)
                PutCellPart(texts[image.CellIndex(r, c)], values.CellText(r, c), EditChildText);
        }
    });
}

bool CTqbbDoc::LoadFromFiles(const QString &path)
{
    const QString extension = CFilePathTool::GetExtension(path);
    if (extension == QLatin1String("KRZ")) {
        m_strParentPath = path;
        m_bIsChild = false;
        m_nEditState = EditParentText;
        TakeFileStamp();
        if (!QFileInfo::exists(path)) {
            ResetForNew();
            return true;
        }
    } else if (extension == QLatin1String("KRD")) {
        m_strParentPath = CFilePathTool::FindReportFile(path);
        m_strChildPath = path;
        if (m_strParentPath.isEmpty()) {
            ShowMessage(path + QStringLiteral("\n\n无母表文件!"));
            return false;
        }
        m_bIsChild = true;
        m_nEditState = EditChildText;
        TakeFileStamp();
    } else {
        ShowMessage(path + QStringLiteral("\n\n该文件名无效!"));
        return false;
    }
    CTqbbData image;
    if (!image.OpenFile(m_strParentPath, true))
        return false;
    // Files offer no way round a modify password.
    if (!AskPassword(m_strParentPath, m_bReadOnly ? image.sReadPsd : image.sWritePsd) || !image.OpenFile(m_strParentPath))
        return false;
    ClearChangeState();
    if (m_bIsChild && QFileInfo::exists(m_strChildPath)) {
        CTqbbData data;
        if (!data.OpenFile(m_strChildPath))
            return false;
        if (data.nRowNum != image.nRowNum || data.nColNum != image.nColNum) {
            const QString question = m_strParentPath + QStringLiteral(":%1栏,%2行\n").arg(image.nColNum).arg(image.nRowNum)
                + m_strChildPath + QStringLiteral(":%1栏,%2行\n\n").arg(data.nColNum).arg(data.nRowNum)
                + QStringLiteral("该表和母表的栏、行数目不相等,打开吗?");
            if (ShowMessage(question, MsgButtons::YesNo) != IDYES)
                return false;
        }
        PutChildValues(image, data);
    } else if (m_bIsChild) {
        m_bReadOnly = false;
    }
    LoadImage(image);
    return true;
}
