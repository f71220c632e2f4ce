// The column-head grid of the form properties sheet (its third page): one
// row per column-head block of the working copy (its words and corners),
// the commands that add and edit a block (CColumnHeadDlg) and delete one,
// the document's default heads, and copy and paste of blocks between
// forms under the private clipboard format 541: per block a line with its
// words and a line "col1,row1,col2,row2". Pasted blocks are appended
// unchecked; the sheet's OK tells of overlaps.
// GUI thread only.
#pragma once

#include "CPropertiesGrid.h"
#include "forms/document/CFormTopWord.h"

class CColumnHeadList : public CPropertiesGrid
{
    Q_OBJECT

public:
    static constexpr int kControlId = 1008;
    static constexpr int kClipboardNumber = 541;

    CColumnHeadList(CTqDoc *doc, CFormStruct *form, QWidget *parent);

    void Fill() override;
    void OnTakeDefaults() override;
    bool CanDoCommand(int id) override;
    int GetColumnFormat(int column) const override { return column == 0 ? 0 : 2; }
    void GetIcons(QList<IconId> &ids) override { ids << IconId::ColumnHead; }
    QString GetClipboardFormat() const override;
    void OnAdd() override;
    void OnOpen() override { OnModify(); }
    void OnModify() override;
    void OnDelete() override;
    void OnCopy() override;
    void OnPaste() override;

    // The clipboard text of the blocks, and the blocks of a text (none
    // when its line count is odd or a line pair is not a block).
    static QString BlocksText(const QList<CFormTopWord> &blocks);
    static bool ParseBlocks(const QString &text, QList<CFormTopWord> &blocks);
};
