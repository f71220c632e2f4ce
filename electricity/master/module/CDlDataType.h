// The electricity module: the system parameters it holds, its tables in
// every year database (created, or upgraded from older layouts), its
// shared rights, the columns of its tables that hold operator codes, its
// year-end item, its formula function dl() and the default page settings
// of its forms.
//
// The application owns the one module object; every electricity class
// reaches it through GetDlDataType(). GUI thread only.
#pragma once

#include "electricity/master/settings/DlSystemParams.h"

#include "forms/templates/CFormDataType.h"

class CDlDataType : public CFormDataType
{
public:
    CDlDataType();

    void PrepareTables(CDatabase *db) override;
    void SeedTables(CDatabase *db, int year) override;
    void GetSharedRights(QStringList &codes, QStringList &names) override;
    void GetCodeReferences(const QString &kind, QStringList &tables, QStringList &columns) override;
    void GetTransferItems(QList<int> &codes, QStringList &names, QStringList &tables) override;
    // Item 1, the customer data, from the source into the target.
    TransferOutcome TransferItem(int digit, int item, CDatabase *source, CDatabase *target,
                                 JobProgress &progress) override;
    // dl(), through the installed DlFormulaFunction.
    int EvaluateFunction(CCaculate *evaluator, const QString &name, const QString &args, QString &value,
                         int &type) override;
    // The management reports and the fee statistics: landscape, with a
    // smaller head and body font.
    void GetDefaultPageSet(int formFlag, const QString &fieldMode, CFormPageSet &pageSet) override;

    // System parameters.
    void GetParamNames(QStringList &intNames, QStringList &realNames, QStringList &textNames) const;
    void SetDefaultParams();
    // Reads the stored values of `db` (the open year database when null).
    void LoadParams(CDatabase *db);
    // Defaults, then the open year database's values, in every electricity
    // module of the application.
    static void ReloadParams();
    int IntParam(int index) const { return m_params.ints.value(index); }
    double RealParam(int index) const { return m_params.reals.value(index); }
    QString TextParam(int index) const { return m_params.texts.value(index); }
    const DlSystemParams &Params() const { return m_params; }

    // Steps of the upgrade and of the creation.
    void UpgradeFeeTables(CDatabase *db);
    void CreateSummaryTables(CDatabase *db);

    // The statistic items (number, name, column expression over DLDF, or
    // over DLDFPer with `perPart`) of the summary lists (`summary`) or of
    // all; returns how many.
    static int GetStatItems(bool summary, bool perPart, QStringList &names, QList<int> &numbers,
                            QStringList &expressions);

private:
    // The parameters given with the stored values of `db` over them, when
    // those could be read.
    void TakeParams(DlSystemParams params, CDatabase *db);
    void CreateTables(CDatabase *db);
    void UpgradeTables(CDatabase *db);
    // The unique keys of the code tables, on both paths: a code (a period,
    // a node of a period) names one row. Tells the operator of tables whose
    // codes repeat, which go without their key until they are mended.
    static void MakeCodeKeys(CDatabase *db);

    DlSystemParams m_params;
};

// The application's electricity module; null when none is registered.
CDlDataType *GetDlDataType();
// A parameter of that module; its default when there is none.
int DlIntParam(int index);
double DlRealParam(int index);
QString DlTextParam(int index);
