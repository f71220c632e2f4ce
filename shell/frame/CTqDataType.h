// A module of the product as the shell knows it: its document templates,
// its page in the template box, its tables in a year database, its rights,
// its references to shared codes, its year-end items, its formula
// functions, its standard-interface data and its settings menu, each
// reached through a virtual operation with an empty default.
//
// The application owns the modules; broadcasts walk them in registration
// order. GUI thread only.
#pragma once

#include "TransferOutcome.h"
#include "res/IconIds.h"

#include <QList>
#include <QString>
#include <QStringList>

class CCaculate;
class CDatabase;
class CFormPageSet;
class CReportVarSet;
class DocTemplate;
class JobProgress;
class QMenu;
class QWidget;

class CTqDataType
{
public:
    CTqDataType();
    virtual ~CTqDataType();
    CTqDataType(const CTqDataType &) = delete;
    CTqDataType &operator=(const CTqDataType &) = delete;

    virtual void Register();
    // Overrides create the module's templates and call AddTemplate with the
    // first; the base reads the tab label stored for the module.
    virtual void RegisterTemplates();

    virtual bool CreateModuleWindow(QWidget *parent);
    virtual void RefreshModuleWindow() {}
    virtual void LoadWindowState() {}
    virtual void SaveWindowState() {}

    virtual void PrepareTables(CDatabase *db) {}
    virtual void SeedTables(CDatabase *db, int year) {}

    virtual void GetModuleCommands(QStringList &codes, QStringList &names) {}
    virtual void GetSharedRights(QStringList &codes, QStringList &names) {}
    virtual void GetCodeReferences(const QString &kind, QStringList &tables, QStringList &columns) {}
    virtual void GetDefaultPageSet(int formFlag, const QString &fieldMode, CFormPageSet &pageSet) {}
    virtual void CopyTables(CDatabase *source, CDatabase *target) {}

    virtual void GetTransferItems(QList<int> &codes, QStringList &names, QStringList &tables) {}
    // Carries one item over, telling its steps to `progress` (the status
    // line and the bar of the year-end dialog), and what became of it for
    // the dialog to say; a failed statement has shown its own box.
    virtual TransferOutcome TransferItem(int digit, int item, CDatabase *source, CDatabase *target,
                                         JobProgress &progress)
    {
        return TransferOutcome::Whole();
    }

    virtual bool CanChangeSetting(int item, const QString &newText, const QString &oldText) { return true; }
    virtual void OnSettingChanged(int item, const QString &newText, const QString &oldText) {}

    // 1 when the function was evaluated (value and type set), -1 when it is
    // this module's but failed (the evaluator's error says why), 0 when the
    // name is not this module's.
    virtual int EvaluateFunction(CCaculate *evaluator, const QString &name, const QString &args, QString &value,
                                 int &type)
    {
        return 0;
    }

    virtual void GetSpecialPrintItems(int zero, int item, QList<int> &numbers, QStringList &names, CDatabase *db) {}

    virtual QString GetFormatSection() { return QString(); }
    virtual void ExportStdInterface() {}
    // False, after telling the operator why, when the module's data could
    // not be read whole: the import then keeps the open year as it was.
    virtual bool ImportStdInterface(const QString &formatText) { return true; }

    virtual void GetDefaultVariables(CReportVarSet &variables) {}
    // The first popup of the module's menu, owned by the caller; null when
    // the module has none.
    virtual QMenu *GetSettingsMenu() { return nullptr; }
    virtual void NewDocument() {}
    virtual void OpenDocument() {}
    // Opens a file of the recent-file list as the module's open command
    // would: 1 when it opened, -1 when it is the module's kind of file but
    // did not open (the module said why), 0 when it is no file of the
    // module's.
    virtual int OpenDocumentFile(const QString &path) { return 0; }
    // False when the file is one of the module's documents and the
    // logged-in operator may not open it by the rule the module's page of
    // the template box keeps for its documents: a file reached from outside
    // the box gets no other rights than the box gives.
    virtual bool MayOpenDocumentFile(const QString &path) const { return true; }

    // Puts the module into the application's list together with its first
    // template (which the application then owns).
    void AddTemplate(DocTemplate *docTemplate);
    // Stores the tab label in the settings tree.
    void WriteTabLabel();

    QWidget *m_pModuleWindow = nullptr;
    int m_nModuleNumber = -1;
    int m_nMenuId = 0;
    // The picture of the module's tab in the template box.
    IconId m_tabIcon = IconId::Program;
    QString m_strTabLabel;

private:
    QString TabLabelKey() const;
};
