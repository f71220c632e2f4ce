#include "CTqDbRd.h"

#include "ActionNotice.h"
#include "SqlHelpers.h"

#include "core/MessageBox.h"

CTqDbRd::CTqDbRd(int nLongs, int nDoubles, int nTexts, CDatabase *db) : CBoundRecordset(nLongs, nDoubles, nTexts, db)
{
}

void CTqDbRd::SetColumns(int nLongs, int nDoubles, int nTexts, CDatabase *db)
{
    SetCounts(nLongs, nDoubles, nTexts, db);
}

bool CTqDbRd::Open(const QString &sql)
{
    return Open(sql, {});
}

bool CTqDbRd::Open(const QString &sql, const QVariantList &params)
{
    const int needed = fieldCount();
    const bool ok = OpenWith(
        sql,
        [needed](const SqlRows &rows) {
            QList<int> columns;
            for (int i = 0; i < needed && i < rows.columnCount(); ++i)
                columns.append(i);
            return columns;
        },
        params);
    if (!ok)
        ShowError(sql);
    return ok;
}

void CTqDbRd::OnReadError(const QString &sql)
{
    ShowError(sql);
}

void CTqDbRd::ShowError(const QString &sql) const
{
    ActionNotice::NoteReadFailureTold();
    const SqlEngine *engine = database() ? database()->engine() : nullptr;
    if (m_strErrorHeading.isEmpty())
        ShowSqlError(engine, sql, GetLastError());
    else if (!ShowConnectionFailure(engine))
        ShowMessage(m_strErrorHeading + sql, MsgButtons::Ok, MsgIcon::Stop);
}
