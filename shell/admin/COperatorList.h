// The operators of a year database in the operators dialog, in code
// order: new operators get the next free code, modify edits the selected
// one (also open, Enter and the dialog's OK), delete removes an operator
// and his rights unless a module's table still names him. The
// administrator "101" cannot be deleted. Deleting an operator and his
// rights, like a change of code, is one transaction.
//
// After every change the list is read again from the database, so it
// shows what was stored; when that read fails it stays as it was, and no
// further operator is proposed from it. GUI thread only.
#pragma once

#include "COperatorRec.h"
#include "toolkit/lists/CTqListCtrl.h"

class CDatabase;

class COperatorList : public CTqListCtrl
{
    Q_OBJECT

public:
    explicit COperatorList(QWidget *parent = nullptr);

    void SetDatabase(CDatabase *db) { m_pDb = db; }
    // Reads every operator again and shows one row (code, name) each;
    // false, the list as it was, when they could not be read.
    bool Fill();
    // Selects and shows the operator's row, the first row when he is not
    // listed.
    void SelectCode(const QString &code);
    // Selects and shows the row, when there is one.
    void SelectRow(int row);
    const QList<COperatorRec> &Operators() const { return m_operators; }

    QString GetListIdentity() const override;
    void GetIcons(QList<IconId> &ids) override;
    void OnPrepareContextMenu(QMenu *popup) override;
    bool CanDoCommand(int id) override;
    void OnAdd() override;
    void OnOpen() override { OnModify(); }
    void OnModify() override;
    void OnDelete() override;

private:
    QString SelectedCode() const;
    // The code after the largest one, three digits.
    QString NextCode() const;

    CDatabase *m_pDb = nullptr;
    COperatorRec m_working;
    QList<COperatorRec> m_operators;
};
