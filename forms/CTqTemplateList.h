// The page of a form module in the template box: one row per entry of the
// module's templates (templates in registration order, each template's
// entries in order, so that a row's index is the entry's running index),
// with the entry's icon and a check that shows whether the operator holds
// its right. Templates that take stored variants list the stored forms of
// their kind after their registered entries. New and open act on the one
// selected entry through the module.
//
// The module owns the list as its window. GUI thread only.
#pragma once

#include "FormTemplEntry.h"

#include "toolkit/lists/CTqListCtrl.h"

class CDatabase;
class CTqDocTemplate;

class CTqTemplateList : public CTqListCtrl
{
    Q_OBJECT

public:
    static constexpr int kControlId = 1301;
    static constexpr int kClipboardFormat = 519;

    CTqTemplateList(int moduleNumber, QWidget *parent);

    // Reads the stored variants again and shows every entry.
    void RefillList();
    // Appends the stored variants of the template's form kind, each a copy
    // of its last entry; how many.
    static int AppendEntriesFromTable(CTqDocTemplate *docTemplate, CDatabase *db);

    int GetSelectedKeys(QStringList &keys) override;
    bool CanDoCommand(int id) override;
    QString GetClipboardFormat() const override;
    QString GetListIdentity() const override;
    void GetIcons(QList<int> &ids) override;
    void OnAdd() override;
    void OnOpen() override;

private:
    QList<CTqDocTemplate *> Templates() const;
    // The entry of a row; false for a row beyond the entries.
    bool EntryOfRow(int row, FormTemplEntry *entry) const;

    int m_nModuleNumber;
    QList<int> m_rowKinds;
    QList<int> m_rowForms;
};
