// The administrator's dialog of the operators of a year database and
// their rights: the operators on the left, the rights of the selected one
// on the right, one tab for the shared rights and one per module. Every
// change is written at once; OK (Enter) modifies the selected operator
// and keeps the dialog open, close ends it. When the operators cannot be
// read as it opens the dialog does not open (the notice of the failure is
// all the administrator sees); an operator whose rights cannot be read is
// not chosen, the selection going back to the operator shown.
//
// GUI thread only.
#pragma once

#include "toolkit/dialogs/CTqDlg.h"

class CDatabase;
class COperatorList;
class CRightsList;
class QLabel;
class QTabBar;

class COperatorRightsDlg : public CTqDlg
{
    Q_OBJECT

public:
    enum ControlId { IdOperators = 1044, IdTabs = 1045, IdRights = 1046, IdCaption = 1047, IdClose = 1063 };

    COperatorRightsDlg(CDatabase *db, QWidget *parent = nullptr);

    COperatorList *Operators() const { return m_operators; }
    CRightsList *Rights() const { return m_rights; }
    QTabBar *Tabs() const { return m_tabs; }

protected:
    bool OnInitDialog() override;
    bool CheckData() override;

private:
    void OnTabChanged(int tab);
    void OnOperatorChanged();

    CDatabase *m_pDb;
    QTabBar *m_tabs;
    CRightsList *m_rights;
    COperatorList *m_operators;
    QLabel *m_caption;
};
