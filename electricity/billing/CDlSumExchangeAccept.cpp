// Accepting summary upload files of offices.
#include "CDlSumExchange.h"

#include "core/MessageBox.h"
#include "core/MessageHold.h"
#include "db/CTqDbRd.h"
#include "db/BoundSql.h"
#include "db/CTqMDBBak.h"
#include "db/ScopedTransaction.h"
#include "db/SqlHelpers.h"
#include "electricity/master/settings/DlSystemParams.h"
#include "toolkit/dialogs/CWaitBox.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// The tables an acceptance writes, locked first in its transaction.
const QStringList kWrittenTables = {
    QStringLiteral("UserClass"), QStringLiteral("ElPriceCl"), QStringLiteral("DirSheet"), QStringLiteral("Elnet"),
    QStringLiteral("Dlco"),      QStringLiteral("Depart"),    QStringLiteral("Dlrpt0"),   QStringLiteral("Dlrpt1"),
    QStringLiteral("Dlrpt2"),    QStringLiteral("Dlrpt3"),
};

// The offices whose summary rows one statement deletes: well below the
// values either engine binds to a statement.
constexpr qsizetype kOfficesPerDelete = 500;

const QString kNetworkPeriods = QStringLiteral("Select T From DirSheet Where Cl='0' Order By T");

// The texts of the first column of a select, in its order.
bool SelectTexts(CDatabase *db, const QString &sql, QStringList &texts)
{
    CTqDbRd rd(0, 0, 1, db);
    if (!rd.Open(sql))
        return false;
    for (; !rd.IsEOF(); rd.MoveNext())
        texts << rd.m_strValues[0];
    return rd.GetLastError().isEmpty();
}

bool AskToAdd(const QStringList &missing, const QString &question)
{
    return missing.isEmpty() || ShowMessage(question, MsgButtons::YesNo, MsgIcon::Question) == IDYES;
}

} // namespace

QStringList CDlSumExchange::AcceptUploadFiles(const Account &account, const QStringList &paths)
{
    CWaitBox wait;
    QStringList loaded;
    bool stopped = false;
    for (qsizetype i = 0; i < paths.size() && !stopped; ++i) {
        if (AcceptFile(account, paths[i], stopped))
            loaded << paths[i];
    }
    if (!loaded.isEmpty()) {
        wait.Hide();
        ShowMessage(QStringLiteral("已成功地从下列上报数据文件中载入数据！\n") + loaded.join(u'\n'), MsgButtons::Ok,
                    MsgIcon::Information);
    }
    return loaded;
}

// A file of another program or year, or one the operator does not want
// restored, is passed over without a word; a damaged one is told, as is one
// that bears no kind mark of an upload file.
bool CDlSumExchange::AcceptFile(const Account &account, const QString &path, bool &stopped)
{
    WorkDatabase upload;
    bool accepted = false;
    stopped = !CreateReportDbOnce(account, upload);
    if (!stopped) {
        CTqMDBBak archive(upload.Connection(), account.archive);
        // The work database was just made with the tables a file fills.
        archive.FillInPlace();
        accepted = archive.LoadBackup(path, 2)
                   && CheckAndMergeCodes(upload.Connection(), account.db, account.archive.strOperatorCode);
        if (!accepted && archive.m_strKindRead != archive.m_strKind)
            ShowMessage(QStringLiteral("“%1”不是上报数据文件！").arg(path), MsgButtons::Ok, MsgIcon::Stop);
    }
    DropReportDb(upload);
    return accepted;
}

// Each statement that makes the work database's tables tells its own
// failure, and on a full disk every one of them fails: the first alone is
// told.
bool CDlSumExchange::CreateReportDbOnce(const Account &account, WorkDatabase &upload)
{
    MessageHold hold;
    if (CreateReportDb(account, upload) && hold.count() == 0)
        return true;
    hold.showFirst();
    return false;
}

bool CDlSumExchange::CheckAndMergeCodes(CDatabase *upload, CDatabase *open, const QString &operatorCode)
{
    UploadCodes codes;
    if (!CheckCodeLengths(upload, open) || !AskForCodes(upload, open, codes))
        return false;
    // The embedded engine attaches another database when a statement first
    // names it, which it cannot do inside a transaction: the upload is
    // named before.
    if (!ReadTableExists(open, QStringLiteral("Dlrpt0"), upload->GetDatabaseName()).value_or(false))
        return false;
    ScopedTransaction transaction(open);
    if (!transaction.LockTables(kWrittenTables))
        return false;
    return transaction.Finish(KeepStillMissing(open, codes) && MergeCodes(upload, open, codes, operatorCode)
                              && CopyDlrptRows(upload, open, codes.officeRows));
}

// Another workstation may have added some of the codes since the operator
// was asked; under the lock the tables are read again.
bool CDlSumExchange::KeepStillMissing(CDatabase *open, UploadCodes &codes)
{
    return KeepMissing(open, QStringLiteral("Select KNO From UserClass"), codes.userClasses)
        && KeepMissing(open, QStringLiteral("Select KNO From ElPriceCl"), codes.priceClasses)
        && KeepMissing(open, kNetworkPeriods, codes.periods)
        && KeepMissing(open, QStringLiteral("Select KNO From Dlco"), codes.branches)
        && KeepMissing(open, QStringLiteral("Select KNO From Depart"), codes.offices);
}

bool CDlSumExchange::KeepMissing(CDatabase *open, const QString &known, QStringList &codes)
{
    QStringList own;
    if (!SelectTexts(open, known, own))
        return false;
    const QSet<QString> found(own.cbegin(), own.cend());
    codes.removeIf([&](const QString &code) { return found.contains(code); });
    return true;
}

bool CDlSumExchange::CheckCodeLengths(CDatabase *upload, CDatabase *open)
{
    static const struct
    {
        int index;
        const char *message;
    } lengths[] = {
        {DlSystemParams::SubstationLength, "上报报表数据的变电站代码长度为：%1，不能载入该数据！"},
        {DlSystemParams::LineLength, "上报报表数据的线路代码长度为：%1，不能载入该数据！"},
        {DlSystemParams::TransformerLength, "上报报表数据的变压器代码长度为：%1，不能载入该数据！"},
        {DlSystemParams::OfficeLength, "上报报表数据的营业机构代码长度为：%1，不能载入该数据！"},
        {DlSystemParams::IndustryLength, "上报报表数据的用电行业代码长度为：%1，不能载入该数据！"},
        {DlSystemParams::BranchLength, "上报报表数据的分公司码长度为：%1，不能载入该数据！"},
    };
    DlSystemParams sent;
    DlSystemParams own;
    if (!sent.Load(upload) || !own.Load(open))
        return false;
    for (const auto &length : lengths) {
        const int value = sent.ints.value(length.index);
        if (value != own.ints.value(length.index)) {
            ShowMessage(QString::fromUtf8(length.message).arg(value), MsgButtons::Ok, MsgIcon::Stop);
            return false;
        }
    }
    return true;
}

bool CDlSumExchange::ListUploadCodes(int table, QStringList &codes, CDatabase *upload, int length)
{
    const QString code = length >= 1 ? QStringLiteral("Left(KNO,%1)").arg(length) : QStringLiteral("KNO");
    return SelectTexts(upload, QStringLiteral("Select distinct %1 From Dlrpt%2 Order By 1").arg(code).arg(table), codes);
}

// An empty grouping code (customers without an industry, say) names no
// code to add.
bool CDlSumExchange::MissingCodes(CDatabase *upload, CDatabase *open, int table, int length,
                                  const QString &codeTable, QStringList &missing)
{
    if (!ListUploadCodes(table, missing, upload, length))
        return false;
    missing.removeAll(QString());
    return KeepMissing(open, QStringLiteral("Select KNO From ") + codeTable, missing);
}

bool CDlSumExchange::MissingPeriods(CDatabase *upload, CDatabase *open, QStringList &missing)
{
    return SelectTexts(upload, kNetworkPeriods, missing) && KeepMissing(open, kNetworkPeriods, missing);
}

bool CDlSumExchange::AskForCodes(CDatabase *upload, CDatabase *open, UploadCodes &codes)
{
    DlSystemParams params;
    if (!params.Load(open))
        return false;
    const int branchLength = params.ints.value(DlSystemParams::BranchLength);
    if (!MissingCodes(upload, open, 1, 0, QStringLiteral("UserClass"), codes.userClasses)
        || !AskToAdd(codes.userClasses, QStringLiteral("上报表数据中有用电行业还没登记，此时要加入吗？")))
        return false;
    if (!MissingCodes(upload, open, 3, 0, QStringLiteral("ElPriceCl"), codes.priceClasses)
        || !AskToAdd(codes.priceClasses, QStringLiteral("上报表数据中有些电价类别还没登记，此时要加入吗？")))
        return false;
    if (!MissingPeriods(upload, open, codes.periods)
        || !AskToAdd(codes.periods, QStringLiteral("需要处理上报数据的网络节点表，处理吗？")))
        return false;
    if (!MissingCodes(upload, open, 0, branchLength, QStringLiteral("Dlco"), codes.branches)
        || !AskToAdd(codes.branches, QStringLiteral("上报表数据的分公司还没登记，此时要加入吗？")))
        return false;
    if (!MissingCodes(upload, open, 0, 0, QStringLiteral("Depart"), codes.offices)
        || !AskToAdd(codes.offices, QStringLiteral("上报表数据的营业机构还没登记，此时要加入吗？")))
        return false;
    QStringList selects;
    for (int table = 0; table < 4; ++table)
        selects << QStringLiteral("Select KO From Dlrpt%1").arg(table);
    selects << QStringLiteral("Select KNO From Dlrpt0");
    return SelectTexts(upload, selects.join(QLatin1String(" Union ")) + QStringLiteral(" Order By 1"),
                       codes.officeRows);
}

// Offices come after their branch companies, whose existence an office
// needs.
bool CDlSumExchange::MergeCodes(CDatabase *upload, CDatabase *open, const UploadCodes &codes,
                                const QString &operatorCode)
{
    return MergeUserClasses(upload, open, codes.userClasses) && MergePriceClasses(upload, open, codes.priceClasses)
        && MergeNetwork(upload, open, codes.periods, operatorCode)
        && MergeBranchCompanies(upload, open, codes.branches) && MergeOffices(upload, open, codes.offices);
}

bool CDlSumExchange::InsertCodes(CDatabase *upload, CDatabase *open, const QString &table,
                                 const QStringList &columns, const QStringList &codes,
                                 const std::function<std::optional<bool>(const QString &)> &accepts)
{
    const QString select = QStringLiteral("Select %1 From %2 Where KNO=?").arg(columns.join(u','), table);
    const QString insert = QStringLiteral("Insert Into %1(%2) Values(?%3)")
                               .arg(table, columns.join(u','), QStringLiteral(",?").repeated(columns.size() - 1));
    for (const QString &code : codes) {
        const std::optional<bool> accepted = accepts ? accepts(code) : true;
        if (!accepted)
            return false;
        if (!*accepted)
            continue;
        CTqDbRd rd(0, 0, int(columns.size()), upload);
        if (!rd.Open(select, {code}))
            return false;
        QVariantList values{code};
        for (qsizetype i = 1; i < columns.size(); ++i)
            values << (rd.IsEOF() ? QString() : rd.m_strValues[i]);
        if (!ExecSql(open, insert, values))
            return false;
    }
    return true;
}

bool CDlSumExchange::MergeUserClasses(CDatabase *upload, CDatabase *open, const QStringList &codes)
{
    return InsertCodes(upload, open, QStringLiteral("UserClass"), {QStringLiteral("KNO"), QStringLiteral("NA")},
                       codes, {});
}

bool CDlSumExchange::MergePriceClasses(CDatabase *upload, CDatabase *open, const QStringList &codes)
{
    return InsertCodes(upload, open, QStringLiteral("ElPriceCl"), {QStringLiteral("KNO"), QStringLiteral("NA")},
                       codes, {});
}

// Where only one branch company may exist, a second is passed over.
bool CDlSumExchange::MergeBranchCompanies(CDatabase *upload, CDatabase *open, const QStringList &codes)
{
    DlSystemParams params;
    if (!params.Load(open))
        return false;
    const bool single = params.ints.value(DlSystemParams::SingleBranchCompany) == 1;
    return InsertCodes(upload, open, QStringLiteral("Dlco"), {QStringLiteral("KNO"), QStringLiteral("NA")}, codes,
                       [&](const QString &) -> std::optional<bool> {
                           if (!single)
                               return true;
                           const std::optional<int> count = ReadLong(open, QStringLiteral("Select Count(*) From Dlco"));
                           return count ? std::optional<bool>(*count == 0) : std::nullopt;
                       });
}

// An office whose branch company is not there is passed over.
bool CDlSumExchange::MergeOffices(CDatabase *upload, CDatabase *open, const QStringList &codes)
{
    DlSystemParams params;
    if (!params.Load(open))
        return false;
    const int branchLength = params.ints.value(DlSystemParams::BranchLength);
    const QStringList columns{QStringLiteral("KNO"), QStringLiteral("NA"), QStringLiteral("ADR")};
    return InsertCodes(upload, open, QStringLiteral("Depart"), columns, codes,
                       [&](const QString &code) -> std::optional<bool> {
                           const std::optional<int> branches = ReadLong(
                               open, QStringLiteral("Select Count(*) From Dlco Where KNO=?"), {code.left(branchLength)});
                           return branches ? std::optional<bool>(*branches > 0) : std::nullopt;
                       });
}

// A new period starts as a copy of the network valid before it, the latest
// period of the open set that starts earlier; then every node of the file
// that the open set lacks is added.
bool CDlSumExchange::MergeNetwork(CDatabase *upload, CDatabase *open, const QStringList &periods,
                                  const QString &operatorCode)
{
    QStringList own;
    QStringList columns;
    if (!SelectTexts(open, kNetworkPeriods, own)
        || !GetColumnNames(open, QStringLiteral("Elnet"), columns))
        return false;
    QStringList copied = columns;
    copied.replaceInStrings(QRegularExpression(QStringLiteral("^T$"), QRegularExpression::CaseInsensitiveOption),
                            QStringLiteral("CAST(? AS varchar(6))"));
    const QString copy = QStringLiteral("Insert Into Elnet(%1) Select %2 From Elnet Where T=?")
                             .arg(columns.join(u','), copied.join(u','));
    for (const QString &period : periods) {
        if (!ExecSql(open, QStringLiteral("Insert Into DirSheet(Cl,T,OPNO) Values('0',?,?)"), {period, operatorCode}))
            return false;
        QString base;
        for (const QString &earlier : std::as_const(own)) {
            if (earlier < period)
                base = earlier;
        }
        if (!base.isEmpty() && !ExecSql(open, copy, {period, base}))
            return false;
    }
    return CopyMissingRows(open, upload->GetDatabaseName(), open->GetDatabaseName(), QStringLiteral("Elnet"),
                           QString(), {QStringLiteral("T"), QStringLiteral("KNO")});
}

bool CDlSumExchange::CopyDlrptRows(CDatabase *upload, CDatabase *open, const QStringList &offices)
{
    // The offices' rows of a table go in one statement, one scan of it, for
    // a few hundred offices at a time.
    for (int table = 0; table < 4; ++table) {
        for (qsizetype first = 0; first < offices.size(); first += kOfficesPerDelete) {
            const QStringList some = offices.mid(first, kOfficesPerDelete);
            const QString sql = QStringLiteral("Delete From Dlrpt%1 Where KO In (%2)")
                                    .arg(QString::number(table), BoundSql::Marks(some.size()));
            if (!ExecSql(open, sql, QVariantList(some.cbegin(), some.cend())))
                return false;
        }
    }
    for (int table = 0; table < 4; ++table) {
        if (!CopyRows(open, upload->GetDatabaseName(), open->GetDatabaseName(), QStringLiteral("Dlrpt%1").arg(table)))
            return false;
    }
    return true;
}
