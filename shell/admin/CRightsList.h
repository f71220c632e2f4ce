// The rights of one operator in the operators dialog: one row per right
// of the selected tab (the shared rights, or one module's), checked where
// the operator holds it. Checking a row grants the right at once (a PWR
// row), unchecking revokes it; the administrator "101" shows only his
// right "0001", checked, on every tab and refuses every change. The
// operator's rights are read when he is chosen; another operator whose
// rights cannot be read is not shown.
//
// Command 43116 turns every selected row's check box over. GUI thread
// only.
#pragma once

#include "toolkit/lists/CTqListCtrl.h"

class CDatabase;

class CRightsList : public CTqListCtrl
{
    Q_OBJECT

public:
    explicit CRightsList(QWidget *parent = nullptr);

    // The database, the rights that exist and the tab prefixes ("00", then
    // one per module); the shown operator becomes "101". Call once, after
    // Initialize().
    void Prepare(CDatabase *db, const QStringList &codes, const QStringList &names, const QStringList &prefixes);
    void SetTab(int tab) { m_nTab = tab; }
    // Reads the operator's rights and makes him the one shown; false, the
    // operator shown as he was, when they could not be read.
    bool SetOperator(const QString &code);
    QString Operator() const { return m_strOperator; }
    // Shows the rights of the tab for the operator.
    void Rebuild();

    QString GetListIdentity() const override;
    void GetIcons(QList<IconId> &ids) override;
    void OnPrepareContextMenu(QMenu *popup) override;
    bool CanDoCommand(int id) override;

private:
    void OnDataChanged(int first, int last);
    void OnCheckChanged(int row, bool checked);
    void OnGrantRevoke();

    CDatabase *m_pDb = nullptr;
    int m_nTab = 0;
    bool m_bFilling = false;
    QString m_strOperator = QStringLiteral("101");
    // The rights the shown operator holds.
    QStringList m_granted;
    QStringList m_prefixes;
    QStringList m_codes;
    QStringList m_names;
    QStringList m_rowCodes;
    // The state each row's box shows, to tell a change by the operator.
    QList<bool> m_rowChecks;
};
