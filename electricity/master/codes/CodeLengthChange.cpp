/*
 * Changes a code length by first describing the kind of code as data and then running the same
 * steps over any kind. KindOf builds the description from the lengths in force: guard, messages,
 * start position, largest-code query and columns. PassesGuards, CodesFit, RewriteCodes and
 * StoreLengths then follow it in that order. Positions depend on the current parameters, so the
 * description is built before a length is stored, and the parameters are reloaded only after
 * success.
 */
#include "CodeLengthChange.h"

#include "core/MessageBox.h"
#include "db/ActionNotice.h"
#include "db/ScopedTransaction.h"
#include "db/SqlHelpers.h"
#include "electricity/master/module/CDlDataType.h"
#include "electricity/master/settings/SysParamChange.h"
#include "shell/frame/CTqApp.h"
#include "toolkit/dialogs/CWaitBox.h"
#include "util/NumberText.h"

#include <QList>
#include <QSet>

namespace {

using P = DlSystemParams;

// A column that holds codes of a kind, with the width the tables declare.
struct CodeColumn
{
    const char *table;
    const char *column;
    int width;
};

// The width of a supply-network node code and of a customer's card-book
// field, against which the kinds inside them are guarded.
constexpr int kNodeWidth = 10;
constexpr int kCardBookFieldWidth = 12;

const QList<CodeColumn> kNodeColumns = {
    {"UserInfo", "WO", 10}, {"DLDF", "WO", 10}, {"DLDFPer", "WO", 10}, {"Dlrpt2", "KNO", 10}, {"Elnet", "KNO", 10},
};

// Below the business offices: card books, customers' card-book fields,
// reading books and the office columns of the summaries.
const QList<CodeColumn> kOfficeColumns = {
    {"Depart", "KNO", 4}, {"UserInfo", "KO", 12}, {"DLDF", "KO", 12}, {"DLDFPer", "KO", 12},
    {"KBook", "KNO", 11}, {"CBBook", "BKO", 11},  {"Dlrpt0", "KNO", 7}, {"Dlrpt0", "KO", 7},
    {"Dlrpt1", "KO", 7},  {"Dlrpt2", "KO", 7},    {"Dlrpt3", "KO", 7},
};

// HO and JO columns share the one customer-number length, so both are rewritten together.
const QList<CodeColumn> kCustomerColumns = {
    {"TXInfo", "HO", 8},  {"UserInfo", "HO", 8}, {"UserInfo", "JO", 8}, {"DLDF", "HO", 8},
    {"DLDF", "JO", 8},    {"DLDFPer", "HO", 8},  {"DLDFPer", "JO", 8},  {"YSBook", "JO", 8},
    {"YSBook", "HO", 8},  {"BJDL", "HO", 8},     {"UserPsd", "HO", 8},  {"UserRest", "JO", 8},
    {"CarriedRest", "JO", 8},
};

const QList<CodeColumn> kMeterModelColumns = {
    {"Dnb", "KNO", 4},      {"UserInfo", "BH000", 4}, {"UserInfo", "BH010", 4}, {"UserInfo", "BH020", 4},
    {"UserInfo", "BH100", 4}, {"UserInfo", "BH110", 4}, {"UserInfo", "BH120", 4}, {"DnbDl", "KNO", 4},
};

// Network limits the sum of the three node segments, CardBookField the longest KO of the
// customers. None leaves growth to the column widths that CodesFit checks.
enum class SizeGuard { None, Network, CardBookField };

// One kind of code as its change needs it, with the lengths of the moment.
struct CodeKind
{
    SizeGuard guard = SizeGuard::None;
    // Stays empty for kinds without a guard, since only the guards show it.
    QString tooLong;
    QString tooShort;
    // Where the kind's characters begin inside the stored codes.
    int position = 1;
    // The largest code of the kind's table ("<aggregate> From ..."), and
    // the characters in front of the kind's own within the digits it gives.
    QString largestCode;
    int prefixLength = 0;
    QList<CodeColumn> columns;
};

int Param(int index)
{
    return DlIntParam(index);
}

CodeKind NetworkKind(int index, int oldLength)
{
    // A segment starts after those before it: with a substation length of 2 and a line length of
    // 3, transformers have 5 characters in front and start at position 6.
    const int before = index == P::SubstationLength ? 0
                       : index == P::LineLength     ? Param(P::SubstationLength)
                                                    : Param(P::SubstationLength) + Param(P::LineLength);
    static const char *const names[] = {"变电站", "线路", "变压器"};
    // Relies on the substation, line and transformer parameters having consecutive indexes in this
    // order.
    const QString name = QString::fromUtf8(names[index - P::SubstationLength]);
    CodeKind kind;
    kind.guard = SizeGuard::Network;
    kind.tooLong = name + QStringLiteral("的码长值过大！");
    kind.tooShort = name + QStringLiteral("的码长值过小！");
    kind.position = before + 1;
    // Only codes that end with this segment count. With lengths 2, 3 and 3, the transformer query
    // reads from character 6 of the codes that are 8 long, so shorter codes of the upper levels
    // stay out.
    kind.largestCode =
        QStringLiteral("Max(substr(KNO,%1,30)) From Elnet Where len(KNO)=%2").arg(before + 1).arg(before + oldLength);
    kind.columns = kNodeColumns;
    return kind;
}

CodeKind KindOf(int index, int oldLength)
{
    if (index >= P::SubstationLength && index <= P::TransformerLength)
        return NetworkKind(index, oldLength);
    CodeKind kind;
    // The braces below fill CodeKind in its field order: guard, two messages, position, query,
    // prefix length, columns. A field that is added or moved there must be matched in every case
    // here.
    switch (index) {
    case P::BranchLength:
        // Dlco joins the office columns because each office code starts with the branch company's,
        // so the change at position 1 has to reach them all.
        kind = {SizeGuard::CardBookField, "分公司码长值过大！", "分公司码长值过小！", 1,
                QStringLiteral("Max(KNO) From Dlco"), 0, QList<CodeColumn>{{"Dlco", "KNO", 4}} + kOfficeColumns};
        break;
    case P::OfficeLength: {
        // The office length includes the branch company's digits, hence the prefix length. With a
        // branch length of 2 and 07 as the largest own part, the guard accepts 3 (2 plus one
        // digit) and refuses 2.
        const int branch = Param(P::BranchLength);
        kind = {SizeGuard::CardBookField, "营业机构码长值过大！", "营业机构码长值过小！", branch + 1,
                QStringLiteral("Max(substr(KNO,%1,30)) From Depart").arg(branch + 1), branch, kOfficeColumns};
        break;
    }
    case P::BankLength:
        kind = {SizeGuard::None, "", "关联银行码长值过小！", 1, QStringLiteral("Max(KNO) From glBank"), 0,
                {{"glBank", "KNO", 3}, {"UserInfo", "TSBank", 3}}};
        break;
    case P::CustomerNumberLength:
        kind = {SizeGuard::None, "", "户号码长值过小！", 1, QStringLiteral("Max(HO) From UserInfo"), 0,
                kCustomerColumns};
        break;
    case P::AccountBookLength: {
        // The office length already covers the branch company, so it alone gives the start: 4 puts
        // the account book at position 5.
        const int office = Param(P::OfficeLength);
        kind = {SizeGuard::CardBookField, "卡本号的账本号码长值过大！", "卡本号的账本号码长值过小！", office + 1,
                QStringLiteral("Max(substr(KNO,%1,30)) From KBook").arg(office + 1), 0,
                {{"KBook", "KNO", 11}, {"UserInfo", "KO", 12}, {"DLDF", "KO", 12}, {"DLDFPer", "KO", 12},
                 {"CBBook", "BKO", 11}}};
        break;
    }
    case P::AccountPageLength: {
        // The page follows office and book: lengths 4 and 3 put it at position 8.
        const int start = Param(P::OfficeLength) + Param(P::AccountBookLength) + 1;
        // The query takes just the old length's characters, so anything stored after them in KO
        // does not count towards the largest page.
        kind = {SizeGuard::CardBookField, "卡本号的账页号基本码长过大！", "卡本号的账页号基本码长过小！", start,
                QStringLiteral("Max(substr(KO,%1,%2)) From UserInfo").arg(start).arg(oldLength), 0,
                {{"UserInfo", "KO", 12}, {"DLDF", "KO", 12}, {"DLDFPer", "KO", 12}}};
        break;
    }
    case P::IndustryLength:
        kind = {SizeGuard::None, "", "用电行业号码长值过小！", 1, QStringLiteral("Max(KNO) From UserClass"), 0,
                {{"UserClass", "KNO", 4}, {"UserInfo", "UO", 4}, {"DLDF", "UO", 4}, {"DLDFPer", "UO", 4},
                 {"Dlrpt1", "KNO", 7}}};
        break;
    case P::TransformerModelLength:
        kind = {SizeGuard::None, "", "变压器型号码长值过小！", 1, QStringLiteral("Max(KNO) From Byq"), 0,
                {{"Byq", "KNO", 4}, {"Elnet", "SPE", 4}}};
        break;
    // Takes the meter-model length, but also any index without a case of its own, so the index
    // must be one that IsCodeLength accepts.
    default:
        kind = {SizeGuard::None, "", "电能表型号码长值过小！", 1, QStringLiteral("Max(KNO) From Dnb"), 0,
                kMeterModelColumns};
        break;
    }
    return kind;
}

// Gives false after the message, so that a check can return its refusal in one step.
bool Refuse(const QString &message)
{
    ShowMessage(message, MsgButtons::Ok, MsgIcon::Stop);
    return false;
}

// The kind's own guards, before the prompt.
bool PassesGuards(int index, const CodeKind &kind, int oldLength, int newLength)
{
    CDatabase *db = GetAppDatabase();
    if (kind.guard == SizeGuard::Network) {
        // The sum still holds the old length, which is swapped for the new one. With 2, 3 and 3, a
        // transformer length of 5 gives 10 and passes, while 6 gives 11 and is refused.
        const int total = Param(P::SubstationLength) + Param(P::LineLength) + Param(P::TransformerLength);
        if (total - oldLength + newLength > kNodeWidth)
            return Refuse(kind.tooLong);
    }
    if (kind.guard == SizeGuard::CardBookField && newLength > oldLength) {
        QString longest;
        if (!SelectCountValue(db, QStringLiteral("Max(len(KO)) From UserInfo"), longest))
            return false;
        // Growth adds the same number of characters to the longest KO: at 11 characters, one more
        // still fits the 12, two do not.
        if (longest.toInt() - oldLength + newLength > kCardBookFieldWidth)
            return Refuse(kind.tooLong);
    }
    if (index == P::BranchLength) {
        // The office length moves by the same difference as the branch length, so the result must
        // be within its own range too: office 4 becomes 5 when the branch goes from 2 to 3.
        const int office = Param(P::OfficeLength) - oldLength + newLength;
        if (office < P::MinValue(P::OfficeLength) || office > P::MaxValue(P::OfficeLength))
            return Refuse(newLength > oldLength ? kind.tooLong : kind.tooShort);
    }
    if (newLength < oldLength) {
        QString largest;
        if (!SelectCountValue(db, kind.largestCode, largest))
            return false;
        // Leading zeros do not count: 0042 reads as 42 and needs two digits, so a length of 2
        // passes and 1 is refused. A value of 0 still needs one digit.
        const int digits = int(QString::number(ReadLeadingInt(largest)).size());
        if (newLength < 1 || newLength < kind.prefixLength + digits)
            return Refuse(kind.tooShort);
    }
    return true;
}

QString Zeros(int count)
{
    return QString(count, u'0');
}

// Inside the transaction: every code that the change rewrites stays within
// its column when growing and loses only zeros when shrinking.
bool CodesFit(CDatabase *db, const CodeKind &kind, int oldLength, int newLength)
{
    const int pos = kind.position;
    for (const CodeColumn &c : kind.columns) {
        const QString table = QString::fromLatin1(c.table);
        const QString column = QString::fromLatin1(c.column);
        // Codes that end before the segment hold nothing of this kind and are left out. With
        // position 3, a node code of two characters is skipped. RewriteCodes uses the same
        // condition, so the codes checked are the codes changed.
        const QString rewritten = QStringLiteral(" From %1 Where len(%2)>=%3").arg(table, column).arg(pos);
        if (newLength > oldLength) {
            QString longest;
            if (!SelectCountValue(db, QStringLiteral("Max(len(%1))").arg(column) + rewritten, longest))
                return false;
            // Checked for each column by its own width, as the same code may sit in columns of
            // different widths: a longest KBook code of 10 can grow by one character to 11, but
            // not by two.
            if (longest.toInt() - oldLength + newLength > c.width)
                return Refuse(QStringLiteral("加长后的代码超出了“%1”表%2列的宽度(%3位)，码长未修改！")
                                  .arg(table, column)
                                  .arg(c.width));
            continue;
        }
        // The characters to go are the first ones of the segment. Shortening by 2 at position 1
        // accepts 0012, since 00 is cut, but finds 0112, since 01 is not all zeros. A code too
        // short to hold all the characters to be cut also differs from the zeros and is found.
        const int removed = oldLength - newLength;
        QString changed;
        if (!SelectCountValue(db,
                              QStringLiteral("Min(%1)").arg(column) + rewritten
                                  + QStringLiteral(" And substr(%1,%2,%3)<>?").arg(column).arg(pos).arg(removed),
                              changed, {Zeros(removed)}))
            return false;
        // Min picks a single offending code, which the message names; an empty value means that
        // there was none.
        if (!changed.isEmpty())
            return Refuse(QStringLiteral("“%1”表%2列的代码“%3”缩短后将改变，码长未修改！").arg(table, column, changed));
    }
    return true;
}

bool RewriteCodes(CDatabase *db, const CodeKind &kind, int oldLength, int newLength)
{
    // One stuff() call serves both directions. At position 3, growing by 2 removes nothing and
    // inserts 00, so 0112 becomes 010012; shrinking by 2 removes two characters and inserts none,
    // which turns it back.
    const QString inserted = newLength > oldLength ? Zeros(newLength - oldLength) : QString();
    const int removed = newLength > oldLength ? 0 : oldLength - newLength;
    for (const CodeColumn &c : kind.columns) {
        const QString column = QString::fromLatin1(c.column);
        if (!ExecSql(db,
                     QStringLiteral("Update %1 Set %2=stuff(%2,%3,%4,?) Where len(%2)>=%3")
                         .arg(QLatin1String(c.table), column)
                         .arg(kind.position)
                         .arg(removed),
                     {inserted}))
            return false;
    }
    return true;
}

bool StoreLengths(CDatabase *db, int index, int oldLength, int newLength)
{
    const auto store = [db](int param, int value) {
        return DlSystemParams::Store(db, DlSystemParams::Integer, param, QString::number(value));
    };
    // The office length is stored along with the branch length, by the same shift that
    // PassesGuards checked. If it fails, the branch length is not written.
    if (index == P::BranchLength && !store(P::OfficeLength, Param(P::OfficeLength) - oldLength + newLength))
        return false;
    return store(index, newLength);
}

QStringList TablesOf(const CodeKind &kind)
{
    // Each table is named once, although UserInfo, for one, has six entries among the meter-model
    // columns. SysCsTab is added at the end, as no kind lists it.
    QStringList tables;
    for (const CodeColumn &c : kind.columns) {
        if (!tables.contains(QLatin1String(c.table)))
            tables << QString::fromLatin1(c.table);
    }
    return tables << QStringLiteral("SysCsTab");
}

} // namespace

bool CodeLengthChange::IsCodeLength(int index)
{
    // The first part is a range, so it relies on the order of the parameter indexes; the other
    // three lengths are named singly.
    return (index >= P::SubstationLength && index <= P::IndustryLength) || index == P::TransformerModelLength
           || index == P::MeterModelLength || index == P::BranchLength;
}

bool CodeLengthChange::Run(int index, int oldLength, int newLength)
{
    const CodeKind kind = KindOf(index, oldLength);
    // The guards run before the question, so the operator is not asked to confirm a change that
    // they refuse.
    if (!PassesGuards(index, kind, oldLength, newLength) || !SysParamChange::AskWarning())
        return false;
    CDatabase *db = GetAppDatabase();
    bool ok = false;
    {
        // The wait box and the transaction live in this inner block, so both are gone before the
        // failure message below appears.
        CWaitBox wait;
        ScopedTransaction transaction(db);
        // The locks come before the check, so that codes cannot change between CodesFit and the
        // rewrite.
        if (!transaction.LockTables(TablesOf(kind)) || !CodesFit(db, kind, oldLength, newLength))
            return false;
        // The length is stored only when every column was rewritten, and Finish receives the joint
        // result, so codes and length stand or fall together.
        ok = transaction.Finish(RewriteCodes(db, kind, oldLength, newLength)
                                && StoreLengths(db, index, oldLength, newLength));
    }
    if (!ok) {
        ActionNotice::ShowWorkFailure(QStringLiteral("修改码长失败，代码和参数值均未改变！"));
        return false;
    }
    // Later calls work out positions from the parameters, so these must be reloaded to match the
    // rewritten codes.
    CDlDataType::ReloadParams();
    return true;
}
