// The edit dialog of one supply-network node ("增加变电站", "修改线路",
// "增加变压器", ...): the node's own code segment after its parent's code,
// name and address, and for a transformer its capacity, model, maker and
// production date (the other levels do not show them). Adding proposes
// the next free code below the parent with the values of the node it was
// opened on. OK checks the fields and inserts the node, or gives the node
// its new code with its subtree and references; on a refusal the dialog
// stays open with the focus on the field at fault. A node, a next code or
// the transformer models that could not be read open no dialog: the
// notice of the failure has shown, and no code is proposed from it.
#pragma once

#include "CElnet.h"

#include "toolkit/dialogs/CPosSaveDlg.h"

class CCheckEdit;
class CDatabase;
class QComboBox;
class QLabel;

class CNetNodeEditDlg : public CPosSaveDlg
{
    Q_OBJECT

public:
    CNetNodeEditDlg(CDatabase *database, const QString &period, const QString &parentCode, const QString &code,
                    bool add, QWidget *parent = nullptr);

    // The node's full code once it was stored.
    QString Code() const { return m_node.KNO; }
    bool IsTransformer() const;

protected:
    bool OnInitDialog() override;
    bool CheckData() override;

private:
    // Shows the node's fields; hides what only transformers have.
    void ShowNode();
    // Takes the transformer's fields from the controls; false after a
    // refusal.
    bool TakeTransformer();
    bool Refuse(const QString &text, QWidget *field);

    CDatabase *m_pDatabase;
    CElnet m_node;
    QString m_strParentCode;
    QString m_strSegment;
    QString m_strOpenedCode;
    int m_nSegmentWidth = 0;
    bool m_bAdd;

    QLabel *m_parentCode;
    CCheckEdit *m_segment;
    CCheckEdit *m_name;
    QLabel *m_addressLabel;
    CCheckEdit *m_address;
    CCheckEdit *m_capacity;
    QComboBox *m_model;
    CCheckEdit *m_maker;
    CCheckEdit *m_made;
    QList<QWidget *> m_transformerOnly;
};
