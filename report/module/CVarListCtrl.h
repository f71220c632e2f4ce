// The list of the variable table dialog: the variables of the set being
// edited, one row each in the set's order, with the columns name, formula,
// type and note. It keeps that working set and changes it through its
// commands: add (starting from the selected variable), modify (also open),
// delete, copy and paste of whole variables under the private clipboard
// format 523, and "取默认值", which replaces the variables by the set's
// defaults. Cut is never offered. GUI thread only.
#pragma once

#include "report/model/CReportVarSet.h"
#include "toolkit/lists/CTqListCtrl.h"

class CVarListCtrl : public CTqListCtrl
{
    Q_OBJECT

public:
    static constexpr int kClipboardFormat = 523;
    static constexpr IconId kIcon = IconId::Variable;
    enum Column { NameColumn = 0, FormulaColumn = 1, TypeColumn = 2, NoteColumn = 3 };

    explicit CVarListCtrl(const CReportVarSet &variables, QWidget *parent = nullptr);

    // Initialises the list and its columns and shows the variables.
    void SetUp();
    // Shows the working set again.
    void Fill();
    const CReportVarSet &Variables() const { return m_variables; }

    // "字符", "数值", or "自动" for any other type.
    static QString TypeText(int type);
    // The clipboard text of variables: name, formula, type and note, each
    // followed by a line feed; a backslash or line feed inside a text is
    // written as "\\" or "\n", so that a formula of several lines comes
    // back whole.
    static QString ClipboardText(const QList<CReportVar> &variables);
    // The whole variables of such a text.
    static QList<CReportVar> ParseClipboardText(const QString &text);

    QString GetClipboardFormat() const override;
    void GetIcons(QList<IconId> &ids) override;
    void OnPrepareContextMenu(QMenu *popup) override;
    bool CanDoCommand(int id) override;
    void OnAdd() override;
    void OnOpen() override { OnModify(); }
    void OnModify() override;
    void OnDelete() override;
    void OnCut() override {}
    void OnCopy() override;
    void OnPaste() override;
    void OnLoadDefaults();

private:
    QList<int> SelectedRows() const;

    CReportVarSet m_variables;
};
