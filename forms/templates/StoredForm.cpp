#include "StoredForm.h"

#include "db/ScopedTransaction.h"
#include "db/SqlHelpers.h"
#include "util/CopyName.h"

int StoredForm::Load(CDatabase *db, int kind, int number)
{
    form = CFormStruct();
    form.SetKeys(db, kind, number);
    const int stored = form.LoadDefinition();
    if (stored != 1)
        return stored;
    return pageSet.Load(db, kind, QString::number(number)) ? 1 : -1;
}

bool StoredForm::StoreAs(CDatabase *db, int kind, int number, int open)
{
    form.SetKeys(db, kind, number);
    form.nOpen = open;
    ScopedTransaction transaction(db);
    return transaction.Finish(transaction.LockRows(CFormStruct::LockKey(kind, number)) && form.StoreDefinition()
                              && pageSet.Save(db, kind, QString::number(number)));
}

void StoredForm::MarkAsCopy()
{
    form.sFna = CopyName(form.sFna, form.TitleWidth());
}

int StoredForm::NextFreeNumber(CDatabase *db, int kind, int atLeast)
{
    const std::optional<int> highest =
        ReadLong(db, QStringLiteral("Select coalesce(Max(nForm),0) From TqFormList Where nFlag=") + QString::number(kind));
    return highest ? qMax(atLeast, *highest) + 1 : -1;
}

int StoredForm::IsStored(CDatabase *db, int kind, int number)
{
    const std::optional<int> count =
        ReadLong(db, QStringLiteral("Select Count(*) From TqFormList Where nFlag=") + QString::number(kind)
                         + QStringLiteral(" And nForm=") + QString::number(number));
    return count ? (*count > 0 ? 1 : 0) : -1;
}
