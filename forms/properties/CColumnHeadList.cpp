/*
 * Lists the head blocks of the form's working copy, one row per block in the order of m_topWords,
 * so a row number is also the block's index. Adding and editing go through CColumnHeadDlg, which
 * writes to the form itself; the grid is then filled anew. Copy and paste carry blocks as plain
 * text through BlocksText and ParseBlocks, which must agree on the format.
 */
#include "CColumnHeadList.h"

#include "CColumnHeadDlg.h"
#include "forms/document/CFormStruct.h"
#include "forms/document/CTqDoc.h"

#include "res/CommandIds.h"
#include "toolkit/lists/ControlClipboardText.h"
#include "ui/ControlIds.h"

namespace {

QString corner(int col, int row)
{
    return QStringLiteral("(%1,%2)").arg(col).arg(row);
}

} // namespace

CColumnHeadList::CColumnHeadList(CTqDoc *doc, CFormStruct *form, QWidget *parent)
    : CPropertiesGrid(doc, form, {Cmd::Open, Cmd::EditCut}, parent)
{
    SetControlId(this, kControlId);
    SetUp({QStringLiteral("栏名"), QStringLiteral("左上角(栏,行)"), QStringLiteral("右下角(栏,行)")}, {250, 100, 100},
          false, false);
    Fill();
}

QString CColumnHeadList::GetClipboardFormat() const
{
    return ControlClipboardText::Format(kClipboardNumber);
}

void CColumnHeadList::Fill()
{
    m_bFilling = true;
    DeleteAllItems();
    // as_const keeps the range loop from detaching the shared QList, which would copy it.
    for (const CFormTopWord &block : std::as_const(Form()->m_topWords))
        AddRow({block.sWords, corner(block.nCol1, block.nRow1), corner(block.nCol2, block.nRow2)}, 0);
    m_bFilling = false;
}

bool CColumnHeadList::CanDoCommand(int id)
{
    switch (id) {
    case Cmd::Open:
    case Cmd::Modify:
    case Cmd::Delete: return GetSelectedCount() == 1;
    case Cmd::EditCut: return false;
    default: return true;
    }
}

void CColumnHeadList::OnAdd()
{
    int col = 0;
    int row = 0;
    // The search comes before the dialog because a new block needs a free cell to start from; a
    // full head gets a message instead.
    if (!CColumnHeadDlg::FirstFreeCell(*Form(), col, row)) {
        CColumnHeadDlg::TellHeadComplete();
        return;
    }
    CColumnHeadDlg dialog(Form(), true, int(Form()->m_topWords.size()), this);
    if (dialog.DoModal() == QDialog::Accepted)
        FillAndSelect(int(Form()->m_topWords.size()) - 1);
}

void CColumnHeadList::OnModify()
{
    if (!Allowed(Cmd::Modify))
        return;
    const int row = GetSelectedItem();
    CColumnHeadDlg dialog(Form(), false, row, this);
    if (dialog.DoModal() == QDialog::Accepted)
        FillAndSelect(row);
}

void CColumnHeadList::OnDelete()
{
    DeleteSelected([this](int row) { Form()->m_topWords.removeAt(row); });
}

void CColumnHeadList::OnTakeDefaults()
{
    if (Doc())
        Doc()->BuildDefaultColumnHeads(*Form());
    Fill();
}

// Each block takes two lines, its words and then its corners: a block A from (2,1) to (3,1)
// becomes "A", then "2,1,3,1". ParseBlocks reads lines in pairs, so words containing a line break
// would shift what follows.
QString CColumnHeadList::BlocksText(const QList<CFormTopWord> &blocks)
{
    QString text;
    for (const CFormTopWord &b : blocks)
        text += b.sWords + u'\n' + QStringLiteral("%1,%2,%3,%4\n").arg(b.nCol1).arg(b.nRow1).arg(b.nCol2).arg(b.nRow2);
    return text;
}

// Refuses empty text, an odd number of lines and a corner line without exactly four parts. The
// result is collected apart, so blocks stays as it was when a later pair fails.
bool CColumnHeadList::ParseBlocks(const QString &text, QList<CFormTopWord> &blocks)
{
    const QStringList lines = ClipboardLines(text);
    if (lines.isEmpty() || lines.size() % 2 != 0)
        return false;
    QList<CFormTopWord> parsed;
    for (qsizetype i = 0; i < lines.size(); i += 2) {
        const QStringList corners = lines[i + 1].split(u',');
        if (corners.size() != 4)
            return false;
        CFormTopWord block;
        block.Set(corners[0].toInt(), corners[1].toInt(), corners[2].toInt(), corners[3].toInt(), lines[i]);
        parsed.append(block);
    }
    blocks = parsed;
    return true;
}

void CColumnHeadList::OnCopy()
{
    CopySelected([this](const QList<int> &rows) {
        QList<CFormTopWord> blocks;
        for (int row : rows)
            blocks.append(Form()->m_topWords.value(row));
        return BlocksText(blocks);
    });
}

void CColumnHeadList::OnPaste()
{
    // The function answers with the index of the first block appended, so the size is read before
    // the append, or with -1 when the text is refused and the form is left alone.
    PasteAppended([this](const QString &text) {
        QList<CFormTopWord> blocks;
        if (!ParseBlocks(text, blocks))
            return -1;
        const int first = int(Form()->m_topWords.size());
        Form()->m_topWords.append(blocks);
        return first;
    });
}
