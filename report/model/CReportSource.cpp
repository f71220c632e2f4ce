/*
 * Fills a grid of cell texts from a report file, a database report or memory, then serves single
 * cells and adds other grids into it. Loading goes through a separate image, and only a complete
 * read reaches SetData, which replaces name, size and texts together and returns the current cell
 * to (0, 0). Cell lookup and summing depend on size and texts belonging to the same report.
 */
#include "CReportSource.h"

#include "CTqbbDataStore.h"
#include "ReportSums.h"
#include "text/Gbk.h"
#include "util/CFilePathTool.h"
#include "util/NumberText.h"
#include "util/TextUtil.h"

#include <QDate>
#include <QFileInfo>


namespace {

const QString kFullSuffix = QStringLiteral("KRZ");
const QString kDataSuffix = QStringLiteral("KRD");

} // namespace

CReportSource::CReportSource()
{
    const QDate today = QDate::currentDate();
    m_nYear = today.year();
    m_nMonth = today.month();
    m_nDay = today.day();
}

void CReportSource::Reset()
{
    m_bLoaded = false;
    m_strName.clear();
    m_nCurCol = 0;
    m_nCurRow = 0;
    m_cellTexts.clear();
    m_nRows = 0;
    m_nCols = 0;
}

bool CReportSource::Load(const QString &name, CDatabase *db)
{
    CTqbbData image;
    if (!LoadImage(name, db, image))
        return false;
    SetData(name, image.nRowNum, image.nColNum, image.m_cellTexts);
    return true;
}

bool CReportSource::LoadImage(const QString &name, CDatabase *db, CTqbbData &image) const
{
    const QString extension = CFilePathTool::GetExtension(name);
    // No extension marks a database report path, which fails when there is no database.
    if (extension.isEmpty())
        return db && ReportRows::LoadByPath(image, name, db);
    if (extension != kFullSuffix && extension != kDataSuffix)
        return false;
    // Formulas write folders with "\" as well, as report paths do.
    const QString path = QString(name).replace(u'\\', u'/');
    return QFileInfo(path).isFile() && image.OpenFile(path);
}

void CReportSource::SetData(const QString &name, int rows, int columns, const QStringList &cells)
{
    m_bLoaded = true;
    m_strName = name;
    m_nCurCol = 0;
    m_nCurRow = 0;
    m_nRows = rows;
    m_nCols = columns;
    m_cellTexts = cells;
}

QString CReportSource::CellText(int row, int column) const
{
    // The column needs its own check: in a grid of 4 columns, column 4 of row 0 would otherwise
    // read the first cell of row 1.
    if (row < 0 || column < 0 || row >= m_nRows || column >= m_nCols)
        return {};
    // With 4 columns, row 2 and column 3 give index 11. A list shorter than the grid yields an
    // empty text.
    return m_cellTexts.value(row * m_nCols + column);
}

void CReportSource::PlainCellText(QString &text) const
{
    if (CFilePathTool::GetExtension(m_strName) != kFullSuffix)
        return;
    // Only what precedes the first \x01 is kept.
    const qsizetype part = text.indexOf(u'\x01');
    if (part >= 0)
        text.truncate(part);
    int width = Gbk::byteWidth(text);
    CFilePathTool::CutTextToWidth(text, width);
}

void CReportSource::AccumulateFrom(const CReportSource &other, const QList<CTqbbData::Pair> &formats, int k, int d)
{
    ReportSums sums(m_cellTexts, m_nRows, m_nCols, formats);
    // With k = 3 and d = 1, a 4500 in the other source adds 4.5.
    sums.Add(other, k, d);
    sums.WriteTo(m_cellTexts);
}
