/*
 * Lets the operator enter one note and writes it into the caller's CFormStruct. The constructor
 * builds the controls without values; OnInitDialog then sets their ranges and fills them, from
 * m_headNotes[m_nNote] when editing or with starting values in new mode. CheckData reads
 * everything back, tests it and changes m_headNotes as its last step, so refused input leaves the
 * list as it was. Rows are shown from 1 but stored from 0, and place and edit length share the one
 * field nColPecent as place + length * 100.
 */
#include "CHeadTailFieldDlg.h"

#include "forms/document/CFormStruct.h"
#include "forms/document/CTqDoc.h"

#include "core/MessageBox.h"
#include "res/DialogIds.h"
#include "toolkit/dialogs/CCheckEdit.h"
#include "toolkit/dialogs/CSpinButton.h"
#include "ui/ControlIds.h"
#include "util/TextUtil.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kNoteKind = QStringLiteral("STRING NOT |[]'");
constexpr int kContentLength = 50;

} // namespace

CHeadTailFieldDlg::CHeadTailFieldDlg(CTqDoc *doc, CFormStruct *form, bool newMode, int note, QWidget *parent)
    : CPosSaveDlg(Idd::HeadTailField, parent), m_pDoc(doc), m_pForm(form), m_bNewMode(newMode), m_nNote(note)
{
    setWindowTitle(QStringLiteral("表头表尾属性修改"));
    BuildControls();
}

void CHeadTailFieldDlg::BuildControls()
{
    m_row = CSpinButton::Create(this, IdRow, IdRowSpin);
    m_place = CSpinButton::Create(this, IdPlace, IdPlaceSpin);
    m_length = CSpinButton::Create(this, IdLength, IdLengthSpin);
    m_prompt = new CCheckEdit(this);
    m_content = new CCheckEdit(this);
    m_prompt->setMinimumWidth(220);
    SetControlId(m_prompt, IdPrompt);
    SetControlId(m_content, IdContent);
    // Each pair gets its own group box as parent because Qt makes radio buttons exclusive among
    // siblings: under one common parent, choosing an overlay option would clear the choice of
    // side. The two reference parameters hand the buttons back to the member pointers.
    const auto pair = [this](const QString &title, const QString &one, int oneId, const QString &two, int twoId,
                             QRadioButton *&first, QRadioButton *&second) {
        auto *box = new QGroupBox(title, this);
        auto *row = new QHBoxLayout(box);
        first = new QRadioButton(one, box);
        second = new QRadioButton(two, box);
        SetControlId(first, oneId);
        SetControlId(second, twoId);
        row->addWidget(first);
        row->addWidget(second);
        return box;
    };
    QGroupBox *side = pair(QStringLiteral("位置"), QStringLiteral("表头"), IdHead, QStringLiteral("表尾"), IdTail,
                           m_head, m_tail);
    QGroupBox *overlay = pair(QStringLiteral("套打"), QStringLiteral("套打"), IdOverlay, QStringLiteral("不套打"),
                              IdNoOverlay, m_overlay, m_noOverlay);
    const auto label = [this](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    auto *grid = new QGridLayout;
    grid->addWidget(label(QStringLiteral("字域提示(&P)："), m_prompt), 0, 0);
    grid->addWidget(m_prompt, 0, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("显示内容(&C)："), m_content), 1, 0);
    grid->addWidget(m_content, 1, 1, 1, 3);
    grid->addWidget(side, 2, 0, 1, 2);
    grid->addWidget(overlay, 2, 2, 1, 2);
    grid->addWidget(label(QStringLiteral("行次(&R)："), m_row->Buddy()), 3, 0);
    grid->addLayout(m_row->MakeRow(), 3, 1);
    grid->addWidget(label(QStringLiteral("栏位置(%)(&L)："), m_place->Buddy()), 3, 2);
    grid->addLayout(m_place->MakeRow(), 3, 3);
    grid->addWidget(label(QStringLiteral("编辑框长度(&E)："), m_length->Buddy()), 4, 0);
    grid->addLayout(m_length->MakeRow(), 4, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(CreateOkCancelBox(QStringLiteral("确定"), QStringLiteral("取消")));
}

// The document builds its default notes into a copy of the form, so the working copy is not
// touched, and the length comes from the default note whose prompt equals the given one.
int CHeadTailFieldDlg::SystemNoteLength(const QString &prompt) const
{
    CFormStruct defaults = *m_pForm;
    // Emptied so that the form's own notes cannot be taken for defaults. Without a document the
    // list stays empty and kMaxEditLength is the answer.
    defaults.m_headNotes.clear();
    if (m_pDoc)
        m_pDoc->BuildDefaultNotes(defaults);
    if (defaults.m_headNotes.isEmpty())
        return kMaxEditLength;
    // The first default note bounds the length when no prompt matches.
    const CFormHeadNote *found = &defaults.m_headNotes.first();
    for (const CFormHeadNote &note : std::as_const(defaults.m_headNotes)) {
        if (note.sNote == prompt) {
            found = &note;
            break;
        }
    }
    // The hundreds hold the edit length: 1235 stands for length 12 at place 35, and the integer
    // division gives 12.
    return found->nColPecent / 100;
}

// The prompt is stored in a column of CFormHeadNote::kNoteWidth bytes, so
// its field takes no more.
bool CHeadTailFieldDlg::OnInitDialog()
{
    m_prompt->SetValueKind(kNoteKind, CFormHeadNote::kNoteWidth, 0);
    m_content->SetValueKind(kNoteKind, kContentLength, 0);
    m_row->SetRange(1, kMaxRow);
    m_place->SetRange(0, 100);
    m_head->setChecked(true);
    m_overlay->setChecked(true);
    if (m_bNewMode) {
        // The length of a new note is fixed at 0 and its field disabled, but CheckData still reads
        // it, so nColPecent then equals the place alone.
        m_length->SetRange(0, 10);
        m_length->SetPos(0);
        m_length->EnableWithBuddy(false);
        m_row->SetPos(1);
        m_place->SetPos(0);
        return CPosSaveDlg::OnInitDialog();
    }
    // Editing needs m_nNote to be an index within m_headNotes, since operator[] gives no default
    // for one outside it.
    const CFormHeadNote &note = m_pForm->m_headNotes[m_nNote];
    if (note.bIsSystem) {
        m_prompt->setEnabled(false);
        m_content->setEnabled(false);
        m_length->SetRange(1, SystemNoteLength(note.sNote));
    } else {
        m_length->SetRange(0, kMaxEditLength);
        // The length of a note the document does not define can be seen but not changed here;
        // CheckData reads the shown value and stores it again.
        m_length->EnableWithBuddy(false);
    }
    m_prompt->setText(note.sNote);
    m_content->setText(note.sWords);
    // Both buttons of a pair are set because Qt ignores setChecked(false) on the checked button of
    // an exclusive group; the switch comes from whichever call passes true.
    m_tail->setChecked(note.bIsTail);
    m_head->setChecked(!note.bIsTail);
    // A stored row of 0 is shown as 1; CheckData takes the 1 off again.
    m_row->SetPos(note.nRow + 1);
    m_place->SetPos(note.nColPecent % 100);
    m_length->SetPos(note.nColPecent / 100);
    m_noOverlay->setChecked(!note.bIsUse);
    m_overlay->setChecked(note.bIsUse);
    return CPosSaveDlg::OnInitDialog();
}

bool CHeadTailFieldDlg::Refuse(const QString &message, QWidget *focus)
{
    ShowMessage(message);
    focus->setFocus();
    return false;
}

// The numbers are tested first, then empty texts, then duplicates. The first failure ends the
// check through Refuse, which shows the message, puts the focus on the field concerned and returns
// false.
bool CHeadTailFieldDlg::CheckData()
{
    QString prompt = m_prompt->text();
    QString content = m_content->text();
    TrimMode(prompt, 2);
    TrimMode(content, 2);
    int row = 0, place = 0, length = 0;
    if (!m_row->ReadInRange(row))
        return Refuse(QStringLiteral("显示行次超界！"), m_row->Buddy());
    if (!m_place->ReadInRange(place))
        return Refuse(QStringLiteral("栏位置超界！"), m_place->Buddy());
    if (!m_length->ReadInRange(length))
        return Refuse(QStringLiteral("编辑框长度不合适！"), m_length->Buddy());
    // A system note's prompt and content are the document's, which a note
    // cell leaves empty; the operator could not fill them in.
    const bool system = !m_bNewMode && m_pForm->m_headNotes[m_nNote].bIsSystem;
    if (prompt.isEmpty() && !system)
        return Refuse(QStringLiteral("字域提示不能为空，重输！"), m_prompt);
    if (content.isEmpty() && !system)
        return Refuse(QStringLiteral("显示内容不能为空，重输！"), m_content);
    const bool tail = m_tail->isChecked();
    // In new mode a position is taken when side, row and place all agree. The % 100 leaves the
    // other note's edit length out: row 2 and place 30 collide with a note of the same side
    // holding nRow 1 and nColPecent 1230.
    for (int i = 0; i < m_pForm->m_headNotes.size(); ++i) {
        const CFormHeadNote &other = m_pForm->m_headNotes[i];
        if (m_bNewMode && other.bIsTail == tail && other.nRow == row - 1 && other.nColPecent % 100 == place)
            return Refuse(QStringLiteral("该字域的位置已存在!"), m_place->Buddy());
    }
    // When editing, the note's own index is skipped; otherwise an unchanged prompt would be
    // refused as a duplicate of itself.
    for (int i = 0; i < m_pForm->m_headNotes.size(); ++i) {
        if ((m_bNewMode || i != m_nNote) && m_pForm->m_headNotes[i].sNote == prompt)
            return Refuse(QStringLiteral("该字域提示已存在!"), m_prompt);
    }
    // Editing starts from the stored note so that its bIsSystem flag passes through Set unchanged;
    // a new note takes the flag of a default CFormHeadNote.
    CFormHeadNote note = m_bNewMode ? CFormHeadNote() : m_pForm->m_headNotes[m_nNote];
    note.Set(tail, row - 1, place + length * 100, m_overlay->isChecked(), note.bIsSystem, prompt, content);
    if (m_bNewMode)
        m_pForm->m_headNotes.append(note);
    else
        m_pForm->m_headNotes[m_nNote] = note;
    return true;
}
