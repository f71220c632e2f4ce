// A card book (卡本): a business-office code followed by the account-book
// number. Customers' card-book fields and reading books begin with it; a
// card book still named there cannot be deleted, and a changed code
// carries over to them.
#pragma once

#include "electricity/master/codes/CDlCodeRecord.h"

class CKBook : public CDlCodeRecord
{
public:
    // Appends the card books whose code begins with the prefix, in code
    // order; the list's size, none (nothing appended) when they could not
    // be read.
    [[nodiscard]] static std::optional<int> LoadByPrefix(const QString &prefix, QList<CKBook> &list);
    // Every card-book code of the database (the open year database when
    // null) in place of the list's; false, the list emptied, when they
    // could not be read whole (the statement box was shown).
    [[nodiscard]] static bool LoadCodes(QStringList &codes, CDatabase *db = nullptr);
    // The office code followed by the next free account-book number;
    // empty when the greatest number could not be read.
    QString NextCode(const QString &officeCode) const;
    // The length of a card-book code: the office code's and the account
    // book number's.
    static int CodeLength();
    // The card book a customer's card-book number (`KO`: the card-book
    // code followed by the account page) begins with.
    static QString CardBookOf(const QString &cardBookNumber) { return cardBookNumber.left(CodeLength()); }
    // Why a customer's card-book number finds no card book:
    // "卡本号“…”所在的卡本“…”不在卡本表中".
    static QString NotInTableNote(const QString &cardBookNumber);

protected:
    QString Table() const override { return QStringLiteral("KBook"); }
    bool IsReferenced(CDatabase *db, const QString &code) const override;
    bool RewriteReferences(CDatabase *db, const QString &oldCode, const QString &newCode) const override;
    BoundSql FeeRecordsOf(const QString &code) const override { return CodeCondition(QStringLiteral("KO"), code); }
};
