/*
 * Reads, numbers, checks and renames the card books in KBook on top of CDlCodeRecord. The code
 * works as a prefix throughout: an office code selects its books, and a book's code selects the
 * rows of other tables whose column begins with it. IsReferenced() holds back a deletion, while
 * RewriteReferences() carries a changed code over to those tables.
 */
#include "CKBook.h"

#include "core/MessageBox.h"
#include "db/CTqDbRd.h"
#include "electricity/master/module/CDlDataType.h"
#include "shell/frame/CTqApp.h"

std::optional<int> CKBook::LoadByPrefix(const QString &prefix, QList<CKBook> &list)
{
    return LoadAllInto(list, CodeCondition(QStringLiteral("KNO"), prefix));
}

bool CKBook::LoadCodes(QStringList &codes, CDatabase *db)
{
    codes.clear();
    CTqDbRd rd(0, 0, 1, db ? db : GetAppDatabase());
    if (!rd.Open(QStringLiteral("Select KNO From KBook")))
        return false;
    for (; !rd.IsEOF(); rd.MoveNext())
        codes << rd.m_strValues[0];
    // A row that could not be fetched ends the rows early.
    if (rd.GetLastError().isEmpty())
        return true;
    codes.clear();
    return false;
}

int CKBook::CodeLength()
{
    // With an office length of 2 and a book length of 3 a code has 5 characters, which
    // CardBookOf() takes from the front of a customer's card-book number.
    return DlIntParam(DlSystemParams::OfficeLength) + DlIntParam(DlSystemParams::AccountBookLength);
}

QString CKBook::NotInTableNote(const QString &cardBookNumber)
{
    return QStringLiteral("卡本号“%1”所在的卡本“%2”不在卡本表中").arg(cardBookNumber, CardBookOf(cardBookNumber));
}

QString CKBook::NextCode(const QString &officeCode) const
{
    const QString number = NextCodeOf(CodeCondition(QStringLiteral("KNO"), officeCode),
                                      GetDlDataType()->IntParam(DlSystemParams::AccountBookLength));
    // An office code alone is no card-book code, so a missing number is passed on as empty text.
    // Office 02 and number 007 give 02007.
    return number.isEmpty() ? QString() : officeCode + number;
}

bool CKBook::IsReferenced(CDatabase *db, const QString &code) const
{
    const struct
    {
        const char *selection;
        const char *column;
        const char *message;
    } references[] = {{"UserInfo", "KO", "已有此卡本的用户信息！"}, {"CBBook", "BKO", "已有此卡本的抄表单！"}};
    for (const auto &reference : references) {
        const BoundSql where = CodeCondition(QLatin1String(reference.column), code);
        const std::optional<int> count = Count(db, BoundSql(QStringLiteral("Select Count(*) From %1 Where ")
                                                                .arg(QLatin1String(reference.selection)))
                                                       + where);
        // A count that failed keeps the card book; its box has told why.
        if (!count)
            return true;
        // The first table with a match tells its own reason and ends the search.
        if (*count > 0) {
            ShowMessage(QString::fromUtf8(reference.message), MsgButtons::Ok, MsgIcon::Stop);
            return true;
        }
    }
    return false;
}

bool CKBook::RewriteReferences(CDatabase *db, const QString &oldCode, const QString &newCode) const
{
    QList<BoundSql> statements;
    const struct
    {
        const char *table;
        const char *column;
    } references[] = {{"UserInfo", "KO"}, {"DLDF", "KO"}, {"DLDFPer", "KO"}, {"CBBook", "BKO"}};
    for (const auto &reference : references) {
        const QString column = QLatin1String(reference.column);
        // stuff replaces the leading oldCode.size() characters and keeps what follows: changing
        // 02007 to 02009 turns 0200715 into 0200915. The new code is bound ahead of the
        // condition's values because its placeholder comes first in the statement.
        statements << BoundSql(QStringLiteral("Update %1 Set %2=stuff(%2,1,%3,?) Where ")
                                     .arg(QLatin1String(reference.table), column, QString::number(oldCode.size())),
                                 {newCode})
                          + CodeCondition(column, oldCode);
    }
    return ExecAll(db, statements);
}
