// The edit dialog of a code table's row ("增加营业机构", "修改用电行业",
// ...): code, name and, for offices, address. Adding proposes the table's
// next code with the name (and address) the record holds; modifying shows
// the row of the old code. OK pads the code with zeros to the table's
// length, checks code and name and inserts or updates the row (which may
// ask to merge two codes); on a refusal the dialog stays open with the
// focus on the field at fault. The record keeps what was saved, so that
// the same dialog can run again for the next row.
//
// A next code or a row that could not be read opens no dialog: the notice
// of the failure has shown, and no code is proposed from it.
#pragma once

#include "CodeTableAccess.h"
#include "CodeTableFamily.h"

#include "toolkit/dialogs/CPosSaveDlg.h"

#include <memory>

class CCheckEdit;

class CCodeTableEditDlg : public CPosSaveDlg
{
    Q_OBJECT

public:
    CCodeTableEditDlg(const CodeTableFamily &family, std::unique_ptr<CodeTableAccess> record, bool add,
                      const QString &oldCode, QWidget *parent = nullptr);

    CodeTableAccess &Access() { return *m_record; }
    // Step into the fields what the record offers: the next code when
    // adding, the row of the old code when modifying; false when that
    // could not be read.
    bool PrepareRecord();

protected:
    bool OnInitDialog() override;
    bool CheckData() override;

private:
    bool Refuse(const QString &text, CCheckEdit *field);

    CodeTableFamily m_family;
    std::unique_ptr<CodeTableAccess> m_record;
    bool m_bAdd;
    QString m_strOldCode;
    CCheckEdit *m_code;
    CCheckEdit *m_name;
    CCheckEdit *m_address = nullptr;
};
