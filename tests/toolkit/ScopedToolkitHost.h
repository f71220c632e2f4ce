// Stands in for the application as the toolkit's host in tests. While an
// object lives it is the host: its year database is `database`, other
// databases open on `dataSource`, and `printItems` and `pageDefaults` play
// the modules' special print items and default page settings.
#pragma once

#include "db/CAppDatabase.h"
#include "sql/SqlDataSource.h"
#include "toolkit/ToolkitHost.h"

#include <functional>

class ScopedToolkitHost final : public ToolkitHost
{
public:
    ScopedToolkitHost() { install(this); }
    ~ScopedToolkitHost() override { install(nullptr); }
    ScopedToolkitHost(const ScopedToolkitHost &) = delete;
    ScopedToolkitHost &operator=(const ScopedToolkitHost &) = delete;

    CDatabase *AppDatabase() override { return database; }
    bool OpenDatabaseByName(const QString &name, CAppDatabase *db) override
    {
        return dataSource && db->Open(*dataSource, name);
    }
    void GetSpecialPrintItems(int zero, int item, QList<int> &numbers, QStringList &names, CDatabase *db) override
    {
        if (printItems)
            printItems(zero, item, numbers, names, db);
    }
    void GetDefaultPageSet(int formFlag, const QString &fieldMode, CFormPageSet &pageSet) override
    {
        if (pageDefaults)
            pageDefaults(formFlag, fieldMode, pageSet);
    }

    CDatabase *database = nullptr;
    const SqlDataSource *dataSource = nullptr;
    std::function<void(int zero, int item, QList<int> &numbers, QStringList &names, CDatabase *db)> printItems;
    std::function<void(int formFlag, const QString &fieldMode, CFormPageSet &pageSet)> pageDefaults;
};
