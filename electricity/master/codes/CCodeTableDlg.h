// The list dialog of a code table (branch companies, business offices,
// industries or tariff categories): every row of the table, added,
// modified and deleted through the edit dialog by an operator with the
// table's right. The list's own commands do that, from its right-button
// menu and keys (Ctrl+N new, Enter or Ctrl+M modify, Delete), as in every
// list of the program; the dialog has no buttons of its own for them.
// Kept as a list it closes only with Cancel, OK modifying the selected
// row; as a picker, OK (or opening a row) chooses the one selected row,
// which the record then holds for the caller.
//
// When the rows cannot be read the dialog does not open: the notice of
// the failure (the statement box, or that of the lost connection) is all
// the operator sees.
#pragma once

#include "CodeTableAccess.h"
#include "CodeTableFamily.h"

#include "toolkit/dialogs/CTqDlg.h"

#include <memory>

class CCodeTableList;

class CCodeTableDlg : public CTqDlg
{
    Q_OBJECT

public:
    CCodeTableDlg(const CodeTableFamily &family, std::unique_ptr<CodeTableAccess> record, bool picker,
                  QWidget *parent = nullptr);

    CCodeTableList *List() const { return m_list; }
    const CodeTableFamily &Family() const { return m_family; }

protected:
    bool OnInitDialog() override;
    bool CheckData() override;

    const CodeTableAccess &Access() const { return *m_record; }

private:
    CodeTableFamily m_family;
    std::unique_ptr<CodeTableAccess> m_record;
    CCodeTableList *m_list;
};
