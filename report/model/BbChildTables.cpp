#include "BbChildTables.h"

#include "BbEntryAsRead.h"
#include "CBbDirItem.h"
#include "CTqbbDataStore.h"
#include "ReportTables.h"
#include "core/MessageBox.h"
#include "db/CTqDbRd.h"
#include "db/SqlHelpers.h"
#include "db/SqlLiteral.h"
#include "res/CommandIds.h"
#include "text/Gbk.h"
#include "util/TextUtil.h"

#include <QSet>

#include <algorithm>

namespace {

bool Refuse(const QString &text)
{
    ShowMessage(text, MsgButtons::Ok, MsgIcon::Stop);
    return false;
}

// Whether the table has child tables; none when that could not be read
// (the statement box was shown).
std::optional<bool> HasChildTables(int number, const QString &subNo, CDatabase *db)
{
    const QString count = QStringLiteral("Select Count(*) From bbInfo7 Where nNo=? And ");
    const QString pattern = SqlLikeEscape(subNo) + QStringLiteral("\\%");
    const std::optional<int> found = subNo.isEmpty()
        ? ReadLong(db, count + QStringLiteral("sSubNo<>''"), {number})
        : ReadLong(db, count + SqlLikeParameter(QStringLiteral("sSubNo")), {number, pattern});
    if (!found)
        return std::nullopt;
    return *found > 0;
}

// The units' numbers and names; false when they could not be read (the
// statement box was shown), or with `refusal` when a code is no number.
// Units of the same number after the first are left out; a name too wide
// for the directory is cut, and the cut noted.
bool ReadUnits(CDatabase *db, QList<std::pair<QString, QString>> &units, QStringList &notes, QString &refusal)
{
    CTqDbRd rd(0, 0, 2, db);
    if (!rd.Open(QStringLiteral("Select KNO,NA From CKDW Order by KNO")))
        return false;
    QSet<QString> numbers;
    for (; !rd.IsEOF(); rd.MoveNext()) {
        const QString code = rd.m_strValues[0].trimmed();
        QString number = code;
        while (number.size() > 1 && number.startsWith(u'0'))
            number.remove(0, 1);
        if (number.isEmpty() || !IsAllDigits(number)) {
            refusal = QStringLiteral("单位代码“%1”不是整数，不能作为子表号！").arg(code);
            return false;
        }
        if (numbers.contains(number))
            continue;
        numbers.insert(number);
        const QString name = rd.m_strValues[1];
        const QString cut = Gbk::cutToWidth(name, ReportTables::NameWidth);
        if (cut != name)
            notes.append(QStringLiteral("单位“%1”的名称超过%2个字符，子表%3的名称截为“%4”！")
                             .arg(code, QString::number(ReportTables::NameWidth), number, cut));
        units.append({number, cut});
    }
    return true;
}

} // namespace

// Read and written under the report's lock: two workstations generating at
// once would both find no child table. A refusal is told once the lock is
// let go.
bool BbChildTables::Make(Kind kind, int number, const QString &subNo, CDatabase *db, BbEntryAsRead *asRead)
{
    QString refusal;
    QStringList notes;
    const CTqbbDataStore store(db);
    const auto make = [&](const ReportRowWriter &) {
        if (asRead && !asRead->Holds(db))
            return false;
        const std::optional<bool> present = HasChildTables(number, subNo, db);
        if (present != false) {
            if (present == true)
                refusal = QStringLiteral("该表已有子表！");
            return false;
        }
        QList<std::pair<QString, QString>> tables;
        if (kind == Units) {
            if (!ReadUnits(db, tables, notes, refusal))
                return false;
        } else {
            const int count = kind == Months ? 12 : 4;
            for (int i = 1; i <= count; ++i)
                tables.append({QString::number(i), kind == Months ? QStringLiteral("月") : QStringLiteral("季")});
        }
        const QString head = subNo.isEmpty() ? QString() : subNo + u'\\';
        for (const auto &[table, name] : std::as_const(tables)) {
            // A unit's number counts the separator even under a report.
            const int width = Gbk::byteWidth(head + table) + (kind == Units && head.isEmpty() ? 1 : 0);
            if (width > ReportTables::SubNumberWidth) {
                refusal = QStringLiteral("该表子表的长度不够！");
                return false;
            }
        }
        return std::all_of(tables.cbegin(), tables.cend(), [&](const std::pair<QString, QString> &table) {
            return store.WriteEntry(number, head + table.first, table.second, QString());
        });
    };
    const bool ok = store.WriteReport(number, make);
    if (!refusal.isEmpty())
        return Refuse(refusal);
    if (ok && !notes.isEmpty())
        ShowMessage(notes.join(u'\n'), MsgButtons::Ok, MsgIcon::Information);
    return ok;
}

bool BbChildTables::KindOfCommand(int command, Kind &kind)
{
    switch (command) {
    case Cmd::MakeMonthTables:
        kind = Months;
        return true;
    case Cmd::MakeQuarterTables:
        kind = Quarters;
        return true;
    case Cmd::MakeUnitTables:
        kind = Units;
        return true;
    default:
        return false;
    }
}
