// The special print settings (IDD 819, "特殊打印设置"): for each print item
// that the modules offer (overlay printing on pre-printed paper) its paper
// size and its list of print fields. The paper box is edited after the
// paper button ("纸张", then "确认" or "取消"); Enter modifies the selected
// field; Esc or "关闭" closes the dialog.
//
// The items come from the application through the toolkit's host
// (ToolkitHost::GetSpecialPrintItems): with item -1 it lists the items
// (numbers and names), with an item number it writes that item's default
// fields. GUI thread only.
#pragma once

#include "toolkit/dialogs/CTqDlg.h"

class CDatabase;
class CPrintFieldListCtrl;
class QComboBox;
class QPushButton;

class CSpecialPrintDlg : public CTqDlg
{
    Q_OBJECT

public:
    enum ControlId { IdItems = 1000, IdFields = 1004, IdPaper = 1008, IdPaperButton = 1009, IdPaperCancel = 1010 };

    // Empties both lists and asks the host.
    static void GetSpecialPrintItems(int zero, int item, QList<int> &numbers, QStringList &names, CDatabase *db);

    CSpecialPrintDlg(CDatabase *database, QWidget *parent = nullptr);

    CPrintFieldListCtrl *FieldList() const { return m_list; }
    bool IsEditingPaper() const { return m_bEditingPaper; }

    // The item of the selected entry (-1 for none) into the field list.
    void ReadCurrentItem();
    // Shows the paper size in the paper box and keeps its text.
    void ShowPaper(int width, int height);
    // The paper button: editing on, or the typed size checked and saved.
    void OnPaperButton();
    // Back to the paper text shown before the editing.
    void OnPaperCancel();
    // Enter: the selected field is modified unless the paper is edited.
    void OnOK() override;

    QString m_strPaper;

protected:
    bool OnInitDialog() override;

private:
    void BuildControls();
    void EnableControls();
    void OnItemChosen();
    bool RefusePaper(const QString &message);

    CDatabase *m_pDatabase;
    QPushButton *m_buttonPaper = nullptr;
    QPushButton *m_buttonCancel = nullptr;
    CPrintFieldListCtrl *m_list = nullptr;
    QComboBox *m_comboItems = nullptr;
    QComboBox *m_comboPaper = nullptr;
    bool m_bEditingPaper = false;
};
