/*
 * Turns a summary script into a list of report paths by querying the databases it names.
 * FindSources parses the script and hands its blocks to RunBlock, where MakePlan fills in defaults
 * and checks the values, Databases picks the matching names from the engine's list, and
 * SearchDatabase looks up report numbers and sub-numbers in them. The paths of the blocks gather
 * in one list, from which FindSources finally removes duplicates. A wrong value stops the run
 * before its block queries a database, while a database that cannot be read does not stop it.
 */
#include "CSummarySourceSearch.h"

#include "core/MessageBox.h"
#include "db/CDatabase.h"
#include "db/SqlLiteral.h"
#include "util/TextUtil.h"

#include <QMap>
#include <QSet>

#include <algorithm>

namespace {

// The items of a ";" list, empty ones left out.
QStringList ListItems(const QString &list)
{
    // An empty list splits into one empty item, which is removed as well, so an empty value gives
    // no items.
    QStringList items = list.split(u';');
    items.removeAll(QString());
    return items;
}

// A number of `width` digits (any number of digits, at least one, when
// `width` is 0) that an int holds.
bool ReadNumber(const QString &text, int width, int &number)
{
    // toInt also accepts a sign: "+202" has four characters and reads as 202, so the width test
    // needs the digit test beside it. A number too large for an int makes toInt fail.
    bool ok = false;
    number = text.toInt(&ok);
    return ok && !text.isEmpty() && IsAllDigits(text) && (width == 0 || text.size() == width);
}

} // namespace

CSummarySourceSearch::CSummarySourceSearch(CDatabase *db, const Target &target) : m_db(db), m_target(target)
{
}

bool CSummarySourceSearch::FindSources(const QString &script, bool showOpenFailures, QStringList &paths)
{
    QList<CSummaryScript::Block> blocks;
    CSummaryScript::Error error;
    // A script error does not return at once: the blocks closed before it still run, and a value
    // error in one of them replaces the script's message.
    const bool read = CSummaryScript::Parse(script, blocks, error);
    QString message = error.message;
    for (const CSummaryScript::Block &block : std::as_const(blocks)) {
        QString blockError;
        if (!RunBlock(block, showOpenFailures, paths, blockError)) {
            message = blockError;
            break;
        }
    }
    // The same report through two blocks or two patterns counts once.
    QSet<QString> seen;
    // The lower-case form serves as the key; the path itself keeps the spelling in which it came
    // first. Paths already in the caller's list take part too.
    QStringList unique;
    for (const QString &path : std::as_const(paths)) {
        if (!seen.contains(path.toLower())) {
            seen.insert(path.toLower());
            unique.append(path);
        }
    }
    paths = unique;
    if (message.isEmpty())
        return read;
    ShowMessage(message, MsgButtons::Ok, MsgIcon::Stop);
    return false;
}

bool CSummarySourceSearch::RunBlock(const CSummaryScript::Block &block, bool showOpenFailures, QStringList &paths,
                                    QString &error)
{
    Plan plan;
    if (!MakePlan(block, plan, error))
        return false;
    for (const QString &database : Databases(plan)) {
        if (!SearchDatabase(database, plan, paths) && showOpenFailures)
            ShowMessage(QStringLiteral("打开数据库%1失败！").arg(database), MsgButtons::Ok, MsgIcon::Information);
    }
    return true;
}

bool CSummarySourceSearch::MakePlan(const CSummaryScript::Block &block, Plan &plan, QString &error) const
{
    const QString yearDatabase = m_db ? m_db->GetDatabaseName() : QString();
    // The defaults are read by position: from a name such as "ABC00012024" come the account set
    // "0001" and the year "2024". Without an open database both are empty.
    const QString defaults[CSummaryScript::LeadCount] = {
        m_target.dataCode, yearDatabase.mid(3, 4), yearDatabase.mid(7, 4), QString::number(m_target.number),
        m_target.subNumber,
    };
    QString values[CSummaryScript::LeadCount];
    for (int lead = 0; lead < CSummaryScript::LeadCount; ++lead)
        values[lead] = block.values[lead].isEmpty() ? defaults[lead] : block.values[lead];
    plan.prefix = values[CSummaryScript::Prefix];
    // Account sets and years have four digits; report numbers any number.
    const struct
    {
        int lead;
        int width;
        QList<Range> *ranges;
    } lists[] = {
        {CSummaryScript::AccountSets, 4, &plan.accountSets},
        {CSummaryScript::Years, 4, &plan.years},
        {CSummaryScript::Reports, 0, &plan.reports},
    };
    for (const auto &list : lists) {
        for (const QString &item : ListItems(values[list.lead])) {
            // "2020:2022" is read as 2020 and 2022. Without a colon, left(-1) returns the whole
            // item, so "2021" becomes the range 2021 to 2021. "2022:2020" is refused for its
            // order, and "1:2:3" because "2:3" is not a number.
            const qsizetype colon = item.indexOf(u':');
            Range range;
            if (!ReadNumber(item.left(colon), list.width, range.first)
                || !ReadNumber(colon < 0 ? item : item.mid(colon + 1), list.width, range.last)
                || range.first > range.last) {
                // The line is 0 when the wrong value is the default of a lead word that the block
                // did not give.
                error = CSummaryScript::ValueError(list.lead, block.lines[list.lead]);
                return false;
            }
            list.ranges->append(range);
        }
    }
    for (const QString &pattern : ListItems(values[CSummaryScript::SubNumbers])) {
        // Parse already leaves blanks out of script values, so for its blocks the trimming matters
        // for the default taken from the target.
        const QString trimmed = TrimChars(pattern, QStringLiteral(" \n\t\r"));
        if (!trimmed.isEmpty())
            plan.patterns.append(LikePattern(trimmed));
    }
    return true;
}

QStringList CSummarySourceSearch::Databases(const Plan &plan) const
{
    // Account set -> year -> database, of the databases named
    // prefix + four digits + four digits.
    QMap<int, QMap<int, QString>> found;
    const QStringList all = m_db && m_db->engine() ? m_db->engine()->databases() : QStringList();
    for (const QString &name : all) {
        const QString digits = name.mid(plan.prefix.size());
        int accountSet = 0;
        int year = 0;
        // The length test demands exactly eight characters after the prefix, so a longer name with
        // the same start is left out. As keys the numbers lose their leading zeros ("0001" is 1);
        // the map's value keeps the real name.
        if (name.size() == plan.prefix.size() + 8 && name.startsWith(plan.prefix, Qt::CaseInsensitive)
            && ReadNumber(digits.left(4), 4, accountSet) && ReadNumber(digits.mid(4), 4, year))
            found[accountSet][year] = name;
    }
    QStringList databases;
    for (const Range &sets : plan.accountSets) {
        // The maps are sorted, so lowerBound finds the first existing number in the range and gaps
        // cost nothing: with sets 1 and 3, the range 1:3 visits those two. Overlapping ranges list
        // a database twice, and FindSources removes the repeated paths.
        for (auto set = found.lowerBound(sets.first); set != found.end() && set.key() <= sets.last; ++set) {
            for (const Range &years : plan.years) {
                for (auto year = set->lowerBound(years.first); year != set->end() && year.key() <= years.last; ++year)
                    databases.append(year.value());
            }
        }
    }
    return databases;
}

bool CSummarySourceSearch::SearchDatabase(const QString &database, const Plan &plan, QStringList &paths) const
{
    // Neither pointer is null here, because Databases returns no names without a database and an
    // engine.
    SqlEngine *engine = m_db->engine();
    // Both texts go in through one arg() call, so a "%2" inside the table name would not be taken
    // for a place marker.
    const QString sql = QStringLiteral("Select nNo, rtrim(sSubNo) From %1 Where nNo>=? And nNo<=? And %2")
                            .arg(engine->tableName(database, QStringLiteral("bbInfo7")),
                                 SqlLikeParameter(QStringLiteral("rtrim(sSubNo)")));
    for (const Range &reports : plan.reports) {
        // Report number -> the sub-numbers of each pattern.
        QMap<int, QList<QStringList>> found;
        // Rows arrive pattern by pattern, but paths go out number by number, so the rows are
        // gathered first. Numbers 1 and 2 with patterns A and B come out as 1A, 1B, 2A, 2B. A
        // failed query adds no path of this range.
        for (qsizetype p = 0; p < plan.patterns.size(); ++p) {
            const auto rows = engine->query(sql, {reports.first, reports.last, plan.patterns[p]});
            if (!rows)
                return false;
            while (rows->next()) {
                QList<QStringList> &subs = found[int(rows->integer(0))];
                // A number first met under a later pattern needs empty lists for the earlier ones,
                // or subs[p] would be out of range.
                subs.resize(plan.patterns.size());
                subs[p].append(rows->text(1));
            }
            if (!rows->error().isEmpty())
                return false;
        }
        for (auto report = found.begin(); report != found.end(); ++report) {
            for (QStringList &subs : *report) {
                // This is text order, in which "10" comes before "2".
                std::sort(subs.begin(), subs.end());
                for (const QString &sub : std::as_const(subs))
                    paths.append(database + u'\\' + QString::number(report.key()) + u'\\' + sub);
            }
        }
    }
    return true;
}

// "." is the target's sub-number and "#XH" its last level, both data;
// "%" and "_" of the script stay wildcards.
QString CSummarySourceSearch::LikePattern(const QString &pattern) const
{
    const QString sub = m_target.subNumber;
    // Without a backslash lastIndexOf gives -1, so the whole sub-number counts as its last level.
    const QString last = sub.mid(sub.lastIndexOf(u'\\') + 1);
    const QString lastLevelWord = QStringLiteral("#XH");
    // For the target "01\02", ".\%" becomes the escaped text "01\02\" and a free "%", and "#XH"
    // becomes "02". Inserted text is not scanned again, so a "." or "%" within the sub-number
    // stays data.
    QString like;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'.') {
            like += SqlLikeEscape(sub);
        } else if (QStringView(pattern).mid(i).startsWith(lastLevelWord)) {
            like += SqlLikeEscape(last);
            i += lastLevelWord.size() - 1;
        } else {
            like += c == u'%' || c == u'_' ? QString(c) : SqlLikeEscape(QString(c));
        }
    }
    return like;
}
