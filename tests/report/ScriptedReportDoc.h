// A report document of the report module whose dialogs are answered by the
// test: the file dialog gives the queued paths (an empty one for Cancel),
// the save dialog the given name and numbers, and the loader reads the
// report from the database or from a report file without asking for
// passwords. The module's other windows (the exchange) are its own.
#pragma once

#include "report/model/CBbDirItem.h"
#include "report/model/CTqbbDataStore.h"
#include "report/module/ApplicationReportAccount.h"
#include "report/module/ReportModuleDoc.h"

#include <QStringList>

class ScriptedReportDoc : public ReportModuleDoc
{
public:
    // In the application's account unless the test gives another.
    ScriptedReportDoc() { SetAccount(&ApplicationReportAccount::Instance()); }
    QString ChooseSaveFile(const QString &defaultName, const QString &filter, const QString &suffix) override
    {
        fileDialogs.append(defaultName);
        return chosenFiles.isEmpty() ? QString() : chosenFiles.takeFirst();
    }
    bool RunSaveDialog(int mode, CBbDirItem &parent, CBbDirItem &child) override
    {
        saveDialogModes.append(mode);
        if (dialogNumber < 0)
            return false;
        parent.sNa = dialogName;
        parent.nNo = dialogNumber;
        child.nNo = dialogNumber;
        child.sSubNo = dialogSubNumber;
        return true;
    }
    bool LoadReport(const QString &path) override
    {
        CTqbbData image;
        if (m_bInDatabase ? !ReportRows(Account()->Database()).LoadFromDb(image, nNo, sSubNo, false)
                          : !image.OpenFile(path))
            return false;
        if (!m_bInDatabase)
            m_strParentPath = path;
        LoadImage(image);
        return true;
    }
    void ShowSavedReport() override { ++treeShows; }

    QStringList chosenFiles;
    QStringList fileDialogs;
    QList<int> saveDialogModes;
    QString dialogName;
    int dialogNumber = -1;
    QString dialogSubNumber;
    int treeShows = 0;
};
