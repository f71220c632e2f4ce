// What the toolkit needs of the application above it, which it cannot
// reach directly: the open year database (on which lists keep their print
// settings), the opening of another database of the same data source by
// name (a paste between year databases), the modules' special print items
// and the modules' own default page settings of their forms.
//
// The application installs itself as the host when it starts; tests
// install their own. Until one is installed there is no year database,
// nothing opens, there are no print items and the built-in page settings
// stay. GUI thread only.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class CAppDatabase;
class CDatabase;
class CFormPageSet;

class ToolkitHost
{
public:
    virtual ~ToolkitHost() = default;

    // The open year database; null when there is none.
    virtual CDatabase *AppDatabase() = 0;
    // Opens the named database of the application's data source into the
    // given object; false, without a message, when it cannot.
    virtual bool OpenDatabaseByName(const QString &name, CAppDatabase *db) = 0;
    // With item -1 the special print items (numbers and names) are listed;
    // with an item number that item's default fields are written into `db`.
    virtual void GetSpecialPrintItems(int zero, int item, QList<int> &numbers, QStringList &names,
                                      CDatabase *db) = 0;
    // A module's own defaults for a form, over the built-in ones.
    virtual void GetDefaultPageSet(int formFlag, const QString &fieldMode, CFormPageSet &pageSet) = 0;

    // The host in use; installing null restores the one without an
    // application.
    static ToolkitHost *current();
    static void install(ToolkitHost *host);
};
