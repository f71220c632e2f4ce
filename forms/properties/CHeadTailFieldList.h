// The head and tail notes grid of the form properties sheet (its fourth
// page): one row per note of the working copy (prompt, content, side, row,
// place across, edit length, overlay printing), the commands that add and
// edit a note (CHeadTailFieldDlg) and delete one the document does not
// define, the document's default notes, and copy and paste of notes
// between forms under the private clipboard format 542: seven lines per
// note (prompt, content, tail flag, row, nColPecent, overlay flag, system
// flag).
// GUI thread only.
#pragma once

#include "CPropertiesGrid.h"
#include "forms/document/CFormHeadNote.h"

class CHeadTailFieldList : public CPropertiesGrid
{
    Q_OBJECT

public:
    static constexpr int kControlId = 1009;
    static constexpr int kClipboardNumber = 542;

    CHeadTailFieldList(CTqDoc *doc, CFormStruct *form, QWidget *parent);

    void Fill() override;
    void OnTakeDefaults() override;
    bool CanDoCommand(int id) override;
    int GetColumnFormat(int column) const override { return column >= 3 && column <= 5 ? 1 : 0; }
    void GetIcons(QList<IconId> &ids) override { ids << IconId::PageField; }
    QString GetClipboardFormat() const override;
    void OnAdd() override { RunFieldDlg(true); }
    void OnOpen() override { RunFieldDlg(false); }
    void OnModify() override { RunFieldDlg(false); }
    void OnDelete() override;
    void OnCopy() override;
    void OnPaste() override;

    static QString NotesText(const QList<CFormHeadNote> &notes);
    // False, nothing parsed, when the line count is no multiple of seven.
    static bool ParseNotes(const QString &text, QList<CFormHeadNote> &notes);

private:
    void RunFieldDlg(bool newMode);
};
