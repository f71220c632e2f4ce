// How the toolkit reaches the application's databases without linking the
// application: the open year database (on which lists keep their print
// settings) and the opening of another database of the same data source
// by name (a paste between year databases). The application installs both
// when it starts; tests install their own. Without them there is no year
// database and nothing opens. GUI thread only.
#pragma once

#include <QString>

#include <functional>

class CAppDatabase;
class CDatabase;

class CAppDatabaseLink
{
public:
    using Getter = std::function<CDatabase *()>;
    // Opens the named database of the application's data source into the
    // given object; false, without a message, when it cannot.
    using Opener = std::function<bool(const QString &name, CAppDatabase *db)>;

    // Null removes them.
    static void SetGetter(Getter getter);
    static void SetOpener(Opener opener);

    // The open year database; null when there is none.
    static CDatabase *AppDatabase();
    static bool OpenDatabaseByName(const QString &name, CAppDatabase *db);
};
