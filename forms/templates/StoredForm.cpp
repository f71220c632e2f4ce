/*
 * Carries a form and its page settings from one key to another: Load fills both members, and
 * StoreAs writes them back under new keys. The static queries help a caller choose or test a
 * number first.
 */
#include "StoredForm.h"

#include "db/ScopedTransaction.h"
#include "db/SqlHelpers.h"
#include "util/CopyName.h"

std::optional<bool> StoredForm::Load(CDatabase *db, int kind, int number)
{
    // A fresh form keeps nothing of an earlier Load.
    form = CFormStruct();
    form.SetKeys(db, kind, number);
    const std::optional<bool> stored = form.LoadDefinition();
    if (stored != true)
        return stored;
    if (!pageSet.Load(db, kind, QString::number(number)))
        return std::nullopt;
    return true;
}

bool StoredForm::StoreAs(CDatabase *db, int kind, int number, int open)
{
    form.SetKeys(db, kind, number);
    form.nOpen = open;
    ScopedTransaction transaction(db);
    // The && order matters: nothing is written before the lock is held.
    return transaction.Finish(transaction.LockRows(CFormStruct::LockKey(kind, number)) && form.StoreDefinition()
                              && pageSet.Save(db, kind, QString::number(number)));
}

void StoredForm::MarkAsCopy()
{
    form.sFna = CopyName(form.sFna, form.TitleWidth());
}

std::optional<int> StoredForm::NextFreeNumber(CDatabase *db, int kind, int atLeast)
{
    const std::optional<int> highest =
        ReadLong(db, QStringLiteral("Select coalesce(Max(nForm),0) From TqFormList Where nFlag=") + QString::number(kind));
    if (!highest)
        return std::nullopt;
    // With atLeast 1000, a highest stored number of 40 gives 1001 and one of 1005 gives 1006.
    return qMax(atLeast, *highest) + 1;
}

std::optional<bool> StoredForm::IsStored(CDatabase *db, int kind, int number)
{
    const std::optional<int> count =
        ReadLong(db, QStringLiteral("Select Count(*) From TqFormList Where nFlag=") + QString::number(kind)
                         + QStringLiteral(" And nForm=") + QString::number(number));
    if (!count)
        return std::nullopt;
    return *count > 0;
}
