#include "StoredForm.h"

#include "db/ScopedTransaction.h"
#include "db/SqlHelpers.h"
#include "util/CopyName.h"

bool StoredForm::Load(CDatabase *db, int kind, int number)
{
    form = CFormStruct();
    form.SetKeys(db, kind, number);
    if (form.LoadListRow() != 1)
        return false;
    form.LoadColumns();
    form.LoadTopWords();
    form.LoadHeadNotes();
    pageSet.Load(db, kind, QString::number(number));
    return true;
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
    const int highest = SelectCountLong(db, QStringLiteral("Max(nForm) From TqFormList Where nFlag=") + QString::number(kind));
    return qMax(atLeast, highest) + 1;
}

bool StoredForm::IsStored(CDatabase *db, int kind, int number)
{
    return SelectLong(db, QStringLiteral("Select Count(*) From TqFormList Where nFlag=") + QString::number(kind)
                              + QStringLiteral(" And nForm=") + QString::number(number))
           > 0;
}
