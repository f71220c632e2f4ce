/*
 * Decides what a typed parameter value leads to and carries it out. Apply compares it with the
 * module's value: texts and reals are confirmed and stored, while integers go to ApplyInteger,
 * which checks the range and passes the price-part count and the code lengths to their own
 * operations. The result of Apply tells the dialog whether to close, not whether something was
 * stored.
 */
#include "SysParamChange.h"

#include "core/MessageBox.h"
#include "db/ScopedTransaction.h"
#include "db/SqlHelpers.h"
#include "electricity/master/codes/CodeLengthChange.h"
#include "electricity/master/module/CDlDataType.h"
#include "electricity/master/module/DlStatementRunners.h"
#include "shell/frame/CTqApp.h"
#include "toolkit/dialogs/CWaitBox.h"
#include "util/NumberText.h"

#include <cmath>
#include <cstdlib>

namespace {

// Turns the write into the answer that Apply needs: true once the write was tried, whatever Store
// returned.
bool Stored(CDatabase *db, int kind, int index, const QString &entered)
{
    DlSystemParams::Store(db, kind, index, entered);
    return true;
}

} // namespace

bool SysParamChange::AskWarning()
{
    return ShowMessage(QStringLiteral("    系统参数值不要随意改动，确需改动时，\n"
                                      "应停止其他所有人的操作，否则，将会导致系\n"
                                      "统混乱、修改失败或修改不完整！继续吗？"),
                       MsgButtons::YesNo, MsgIcon::Question)
           == IDYES;
}

bool SysParamChange::Apply(int kind, int index, const QString &entered)
{
    // The edit dialog may have been open for a while, so the comparisons below use the module's
    // values after a new reload.
    CDlDataType::ReloadParams();
    const CDlDataType *module = GetDlDataType();
    CDatabase *db = GetAppDatabase();
    // With nothing to change, the dialog simply closes. An unknown kind has the count 0 and ends
    // here as well, so only integers reach the default branch below.
    if (!module || index < 0 || index >= DlSystemParams::Count(kind))
        return true;
    switch (kind) {
    case DlSystemParams::Text:
        if (entered == module->TextParam(index))
            return true;
        // A No to the warning gives false, which keeps the dialog open with the typed text. For a
        // plain integer, a No closes it.
        return AskWarning() && Stored(db, kind, index, entered);
    case DlSystemParams::Real: {
        const double value = std::strtod(entered.toUtf8().constData(), nullptr);
        // A tolerance is used because reals are stored with six decimals: 0.0200004 against 0.02
        // counts as unchanged.
        if (std::fabs(value - module->RealParam(index)) < 0.000001)
            return true;
        if (value < 0) {
            ShowMessage(QStringLiteral("参数值不能负数！"), MsgButtons::Ok, MsgIcon::Stop);
            return false;
        }
        return AskWarning() && Stored(db, kind, index, entered);
    }
    default:
        return ApplyInteger(db, index, module->IntParam(index), entered);
    }
}

bool SysParamChange::ApplyInteger(CDatabase *db, int index, int oldValue, const QString &entered)
{
    const int value = ReadLeadingInt(entered);
    // This comes before the range test, so a stored value outside the range can be left as it is
    // but not typed in anew.
    if (value == oldValue)
        return true;
    const int low = DlSystemParams::MinValue(index);
    const int high = DlSystemParams::MaxValue(index);
    if (value < low || value > high) {
        ShowMessage(QStringLiteral("%1\n\n\t其值范围应在：%2～%3之间！")
                        .arg(DlSystemParams::Name(DlSystemParams::Integer, index), QString::number(low),
                             QString::number(high)),
                    MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    // The two special cases return before the plain warning and store below. Their own results are
    // not passed on: the dialog closes even after a No in ConfirmPricePartDrop.
    if (index == DlSystemParams::PricePartCount) {
        ChangePricePartCount(db, oldValue, value, entered);
        return true;
    }
    if (CodeLengthChange::IsCodeLength(index)) {
        CodeLengthChange::Run(index, oldValue, value);
        return true;
    }
    if (AskWarning())
        Stored(db, DlSystemParams::Integer, index, entered);
    return true;
}

bool SysParamChange::ChangePricePartCount(CDatabase *db, int oldCount, int newCount, const QString &entered)
{
    // The questions come before the transaction and the table locks, so no lock is held while a
    // message box waits for an answer.
    if (!ConfirmPricePartDrop(db, oldCount, newCount))
        return false;
    CWaitBox wait;
    ScopedTransaction transaction(db);
    // Both tables are locked before the first change. The chain stops at the first failure and
    // hands false to Finish, so the new count is not written unless the columns were changed.
    const bool ok = transaction.LockTables({QStringLiteral("UserInfo"), QStringLiteral("SysCsTab")})
                    && ChangePricePartColumns(db, oldCount, newCount)
                    && DlSystemParams::Store(db, DlSystemParams::Integer, DlSystemParams::PricePartCount, entered);
    return transaction.Finish(ok);
}

bool SysParamChange::ConfirmPricePartDrop(CDatabase *db, int oldCount, int newCount)
{
    // Going from 5 parts to 3 checks columns 4 and 3, which the operator sees as parts 5 and 4.
    // When the count grows, the loop does not run and the answer is true.
    for (int i = oldCount - 1; i >= newCount; --i) {
        // Customers that could not be counted are not dropped unasked.
        const std::optional<int> customers =
            ReadLong(db, QStringLiteral("Select Count(*) From UserInfo Where DJCL%1<>''").arg(i));
        if (!customers)
            return false;
        // A part that no customer uses is dropped without a question.
        if (*customers <= 0)
            continue;
        const QString question = QStringLiteral("    第%1份已记录了用户的电量信息，若删除它，").arg(i + 1)
                                 + QStringLiteral("将造成这些信息丢失！你真的要删除它吗？");
        if (ShowMessage(question, MsgButtons::YesNo, MsgIcon::Stop) != IDYES)
            return false;
    }
    return true;
}

bool SysParamChange::ChangePricePartColumns(CDatabase *db, int oldCount, int newCount)
{
    bool ok = true;
    // At most one of the two loops runs: 5 to 3 drops the columns numbered 4 and 3, and 3 to 5
    // adds those numbered 3 and 4. Suffixes start at 0, so the last part of n has the suffix n -
    // 1.
    for (int i = oldCount - 1; ok && i >= newCount; --i) {
        for (const char *column : {"DJCL%1", "DLPer%1", "DJJPer%1"})
            ok = ok && ExecSql(db, QStringLiteral("Alter Table UserInfo Drop Column ") + QString::fromLatin1(column).arg(i));
    }
    for (int i = oldCount; ok && i < newCount; ++i) {
        const struct
        {
            const char *column;
            const char *type;
            const char *empty;
        } added[] = {{"DJCL%1", "varchar(2)", "''"}, {"DLPer%1", "INT", "0"}, {"DJJPer%1", "INT", "0"}};
        for (const auto &a : added) {
            const QString column = QString::fromLatin1(a.column).arg(i);
            // The column must exist before the update can fill it; until then it is null in
            // existing rows. The '' put in DJCL is what ConfirmPricePartDrop takes as unused. The
            // update ends in an open "Where", its condition being left to ExecPerCardBookNoWait.
            ok = ok && ExecSql(db, QStringLiteral("Alter Table UserInfo Add %1 %2").arg(column, QLatin1String(a.type)))
                 && ExecPerCardBookNoWait(QStringLiteral("Update UserInfo Set %1=%2 Where").arg(column, QLatin1String(a.empty)),
                                          QString());
        }
    }
    if (!ok)
        ShowMessage(QStringLiteral("处理用户信息表失败！"), MsgButtons::Ok, MsgIcon::Stop);
    return ok;
}
