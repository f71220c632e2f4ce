// The electricity module's data side: its shared rights, the columns of its
// tables that hold operator codes, its year-end item and the default page
// settings of its forms in a new year database.
#pragma once

#include "forms/CFormDataType.h"

class CDlDataType : public CFormDataType
{
public:
    void SeedTables(CDatabase *db, int year) override;
    void GetSharedRights(QStringList &codes, QStringList &names) override;
    void GetCodeReferences(const QString &kind, QStringList &tables, QStringList &columns) override;
    void GetTransferItems(QList<int> &codes, QStringList &names, QStringList &tables) override;
};
