/*
 * Shows m_headNotes of the working copy as grid rows, with row i standing for note i, so a
 * selected row number serves directly as a list index. Each command changes the list first and
 * then refills the grid through the base class, which also sets the new selection. For the
 * clipboard, NotesText and ParseNotes carry the stored values rather than the displayed ones.
 */
#include "CHeadTailFieldList.h"

#include "CHeadTailFieldDlg.h"
#include "forms/document/CFormStruct.h"
#include "forms/document/CTqDoc.h"

#include "res/CommandIds.h"
#include "toolkit/lists/ControlClipboardText.h"
#include "ui/ControlIds.h"

namespace {

// Must equal the number of lines NotesText writes for a note, as ParseNotes steps through the text
// by it.
constexpr int kLinesPerNote = 7;

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// The columns are set up before Fill adds rows to them. Several rows may be selected, which
// copying uses, while CanDoCommand holds editing and deleting to one.
CHeadTailFieldList::CHeadTailFieldList(CTqDoc *doc, CFormStruct *form, QWidget *parent)
    : CPropertiesGrid(doc, form, {Cmd::Open, Cmd::EditCut}, parent)
{
    SetControlId(this, kControlId);
    SetUp({QStringLiteral("字域提示"), QStringLiteral("显示内容"), QStringLiteral("头或尾"), QStringLiteral("行次"),
           QStringLiteral("栏位置"), QStringLiteral("编辑框长度"), QStringLiteral("套打吗")},
          {100, 75, 50, 40, 50, 75, 50}, false, false);
    Fill();
}

QString CHeadTailFieldList::GetClipboardFormat() const
{
    return ControlClipboardText::Format(kClipboardNumber);
}

void CHeadTailFieldList::Fill()
{
    m_bFilling = true;
    DeleteAllItems();
    for (const CFormHeadNote &n : std::as_const(Form()->m_headNotes)) {
        AddRow({n.sNote, n.sWords, n.bIsTail ? QStringLiteral("表尾") : QStringLiteral("表头"),
                QString::number(n.nRow + 1), QStringLiteral("%1％").arg(n.nColPecent % 100),
                QString::number(n.nColPecent / 100), n.bIsUse ? QStringLiteral("套打") : QStringLiteral("不套打")},
               0);
    }
    m_bFilling = false;
}

// For deletion the count and the list size are tested before the note is indexed, so having no
// selection never reaches m_headNotes[row].
bool CHeadTailFieldList::CanDoCommand(int id)
{
    const int row = GetSelectedItem();
    switch (id) {
    case Cmd::Open:
    case Cmd::Modify: return GetSelectedCount() == 1;
    case Cmd::Delete:
        return GetSelectedCount() == 1 && row < Form()->m_headNotes.size() && !Form()->m_headNotes[row].bIsSystem;
    case Cmd::EditCut: return false;
    default: return true;
    }
}

void CHeadTailFieldList::RunFieldDlg(bool newMode)
{
    if (!newMode && !Allowed(Cmd::Modify))
        return;
    // With four notes, a new one is announced to the dialog as index 4; after OK the list holds
    // five and row 5 - 1 = 4 is selected.
    const int row = newMode ? int(Form()->m_headNotes.size()) : GetSelectedItem();
    CHeadTailFieldDlg dialog(Doc(), Form(), newMode, row, this);
    if (dialog.DoModal() == QDialog::Accepted)
        FillAndSelect(newMode ? int(Form()->m_headNotes.size()) - 1 : row);
}

void CHeadTailFieldList::OnDelete()
{
    DeleteSelected([this](int row) { Form()->m_headNotes.removeAt(row); });
}

void CHeadTailFieldList::OnTakeDefaults()
{
    if (Doc())
        Doc()->TakeDefaultNotes(*Form());
    Fill();
}

// The line order must match the indexes ParseNotes reads. Row and nColPecent go out as stored, so
// a note shown at row 1 is written with row 0.
QString CHeadTailFieldList::NotesText(const QList<CFormHeadNote> &notes)
{
    QString text;
    for (const CFormHeadNote &n : notes) {
        for (const QString &line : {n.sNote, n.sWords, flag(n.bIsTail), QString::number(n.nRow),
                                    QString::number(n.nColPecent), flag(n.bIsUse), flag(n.bIsSystem)})
            text += line + u'\n';
    }
    return text;
}

bool CHeadTailFieldList::ParseNotes(const QString &text, QList<CFormHeadNote> &notes)
{
    const QStringList lines = ClipboardLines(text);
    // Tested before the output is cleared, so a refused text leaves `notes` alone: 14 lines make
    // two notes, 15 lines or none are refused.
    if (lines.isEmpty() || lines.size() % kLinesPerNote != 0)
        return false;
    notes.clear();
    for (qsizetype i = 0; i < lines.size(); i += kLinesPerNote) {
        CFormHeadNote note;
        // Set takes prompt and content last, although they are the first two lines of each group.
        note.Set(lines[i + 2].toInt() != 0, lines[i + 3].toInt(), lines[i + 4].toInt(), lines[i + 5].toInt() != 0,
                 lines[i + 6].toInt() != 0, lines[i], lines[i + 1]);
        notes.append(note);
    }
    return true;
}

void CHeadTailFieldList::OnCopy()
{
    CopySelected([this](const QList<int> &rows) {
        QList<CFormHeadNote> notes;
        for (int row : rows)
            notes.append(Form()->m_headNotes.value(row));
        return NotesText(notes);
    });
}

void CHeadTailFieldList::OnPaste()
{
    PasteAppended([this](const QString &text) {
        QList<CFormHeadNote> notes;
        // The answer -1 makes PasteAppended stop without a refill; the working copy has not been
        // changed at that point.
        if (!ParseNotes(text, notes))
            return -1;
        // Taken before the append, so it is the row of the first pasted note.
        const int first = int(Form()->m_headNotes.size());
        Form()->m_headNotes.append(notes);
        return first;
    });
}
