#include "CTqMDBBak.h"

#include "ActionNotice.h"
#include "ArchiveReader.h"
#include "ArchiveSection.h"
#include "ArchiveWriter.h"
#include "BatchInsert.h"
#include "CTqDbRd.h"
#include "FreshDatabase.h"
#include "HandChangeMark.h"
#include "SqlHelpers.h"
#include "TextCuts.h"
#include "UniqueKey.h"
#include "core/AtomicFile.h"
#include "core/BoundedFile.h"
#include "core/MessageBox.h"
#include "core/MessageHold.h"
#include "util/DbcsText.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// The report of a file that cannot be written or read, or that is no sound
// archive.
void ReportInvalidName()
{
    ShowMessage(QStringLiteral("无效的文件名。"), MsgButtons::Ok, MsgIcon::Warning);
}

void ReportSaveFailed()
{
    ShowMessage(QStringLiteral("保存文档失败。"), MsgButtons::Ok, MsgIcon::Warning);
}

void ReportOpenFailed()
{
    ShowMessage(QStringLiteral("打开文档失败。"), MsgButtons::Ok, MsgIcon::Warning);
}

void ShowStop(const QString &text)
{
    ShowMessage(text, MsgButtons::Ok, MsgIcon::Stop);
}

bool IsFileName(const QString &path)
{
    return !path.isEmpty() && !QFileInfo(path).isDir();
}

// Year databases are named by data code, set number and year; the first
// two name the account set.
bool SameAccountSet(const QString &a, const QString &b)
{
    return a.left(7).compare(b.left(7), Qt::CaseInsensitive) == 0;
}

qsizetype IndexIgnoringCase(const QStringList &names, const QString &name)
{
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The byte after the kind mark of an archive whose header names its data
// source: readers of earlier versions take it for another kind of file.
const QChar kSourceNamed(1);

const QString kInsertFailed = QStringLiteral("\n插入记录行出错，恢复失败！");

// A lost connection is told in its own words, not as the row it cut.
bool InsertFailed(const BatchInsert &insert, const SqlEngine *engine)
{
    if (!ShowConnectionFailure(engine))
        ShowStop(insert.Statement() + kInsertFailed);
    return false;
}

// The user type that the message on a column of no archived kind names.
constexpr int kOtherUserType = 0;

// A section takes at least its table text "T(a)" and six integers.
constexpr qint64 kMinimumSectionBytes = 5 + 6 * 4;

} // namespace

CTqMDBBak::CTqMDBBak()
    : m_strKind(QString::asprintf("%c%c%c%c%c%c%c%c%c", 2, 3, 6, 4, 8, 27, 21, 16, 7))
{
}

CTqMDBBak::CTqMDBBak(CDatabase *db, const CBackupContext &context) : CTqMDBBak()
{
    m_context = context;
    m_pDatabase = db;
    m_strKindRead = m_strKind;
    m_strDatabase = db ? db->GetDatabaseName() : QString();
    m_nProgram = context.nProduct;
    m_nYear = context.nYear;
    m_strUnit = context.strUnit;
    m_strOperator = QStringLiteral("%1(%2)").arg(context.strOperatorName, context.strOperatorCode);
    m_strDataSource = context.strDataSource;
    const QDateTime now = QDateTime::currentDateTime();
    m_strTime = QString::asprintf("%d年%d月%d\t日%d时%d分", now.date().year(), now.date().month(), now.date().day(),
                                  now.time().hour(), now.time().minute());
}

bool CTqMDBBak::SaveBackup(const QString &path)
{
    if (!IsFileName(path)) {
        ReportInvalidName();
        return false;
    }
    AtomicFile file(path);
    // An archive holds the whole year database: its owner alone reads it.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        ReportSaveFailed();
        return false;
    }
    ArchiveWriter writer(&file);
    const bool written = WriteArchive(writer);
    if (!writer.flush() || (written && !file.commit())) {
        ReportSaveFailed();
        return false;
    }
    return written;
}

void CTqMDBBak::SetProgress(JobProgress *progress)
{
    m_pProgress = progress ? progress : &JobProgress::none();
}

bool CTqMDBBak::LoadBackup(const QString &path, int mode)
{
    if (mode < 0 || mode > 3)
        return false;
    if (!IsFileName(path)) {
        ReportInvalidName();
        return false;
    }
    // The archive is read as a stream and every length in it is checked
    // against the file, so any size will do; a device or a pipe will not.
    QFile file;
    if (!BoundedFile::openOrTell(file, path, BoundedFile::kAnySize, MsgIcon::Warning))
        return false;
    if (mode == 0) {
        const QByteArray head = file.read(15);
        return head.size() >= 9 && head.contains(m_strKind.toLatin1());
    }
    ArchiveReader reader(&file);
    return ReadArchive(reader, mode);
}

bool CTqMDBBak::ReadHeaderOf(const QString &path)
{
    QFile file;
    if (!IsFileName(path) || BoundedFile::open(file, path, BoundedFile::kAnySize) != BoundedFile::Opened)
        return false;
    ArchiveReader reader(&file);
    return ReadHeader(reader, false) == Header::Matches;
}

bool CTqMDBBak::GetTableList(QStringList &tables)
{
    tables.clear();
    SqlEngine *engine = m_pDatabase ? m_pDatabase->engine() : nullptr;
    if (!engine)
        return false;
    const QStringList all = engine->tables();
    if (CatalogueFailed(engine))
        return false;
    for (const QString &table : all) {
        if (table.compare(QLatin1String("dtproperties"), Qt::CaseInsensitive) != 0
            && table.compare(QLatin1String("mentab"), Qt::CaseInsensitive) != 0)
            tables.append(table);
    }
    for (const QString &first : {QStringLiteral("SysCsTab"), QStringLiteral("SysTab")}) {
        const qsizetype at = IndexIgnoringCase(tables, first);
        if (at >= 0) {
            tables.removeAt(at);
            tables.prepend(first);
        }
    }
    return !tables.isEmpty();
}

void CTqMDBBak::WriteHeader(ArchiveWriter &writer, int tableCount) const
{
    const bool named = !m_strDataSource.isEmpty();
    writer.writeText(named ? m_strKindRead + kSourceNamed : m_strKindRead);
    writer.writeText(m_strDatabase);
    writer.writeInt32(m_nProgram);
    writer.writeInt32(m_nYear);
    writer.writeText(m_strUnit);
    writer.writeText(m_strOperator);
    writer.writeText(m_strTime);
    if (named)
        writer.writeText(m_strDataSource);
    writer.writeInt32(tableCount);
}

bool CTqMDBBak::WriteArchive(ArchiveWriter &writer)
{
    QStringList tables;
    if (!GetTableList(tables))
        return false;
    WriteHeader(writer, int(tables.size()));
    m_pProgress->start(int(tables.size()));
    for (const QString &table : tables) {
        m_pProgress->setText(table);
        if (!WriteTable(writer, table) || !m_pProgress->step())
            return false;
    }
    return writer.ok();
}

bool CTqMDBBak::WriteTable(ArchiveWriter &writer, const QString &table)
{
    SqlEngine *engine = m_pDatabase->engine();
    const QList<SqlColumn> columns = engine->columns(table);
    if (CatalogueFailed(engine))
        return false;
    QStringList groups[3];
    for (const SqlColumn &column : columns) {
        switch (column.kind) {
        case SqlColumnKind::Integer:
            groups[0].append(column.name);
            break;
        case SqlColumnKind::Numeric:
            groups[1].append(column.name);
            break;
        case SqlColumnKind::Character:
            groups[2].append(column.name);
            break;
        case SqlColumnKind::Other:
            ShowStop(QStringLiteral("%1表中有无效的栏(%2-%3)，备份失败！")
                         .arg(table, column.name, QString::number(kOtherUserType)));
            return false;
        }
    }
    if (columns.isEmpty())
        return false;
    ArchiveSection section;
    section.table = table;
    section.columns = groups[0] + groups[1] + groups[2];
    section.nLongs = qint32(groups[0].size());
    section.nDoubles = qint32(groups[1].size());
    section.nTexts = qint32(groups[2].size());
    return WriteRows(writer, section);
}

bool CTqMDBBak::WriteRows(ArchiveWriter &writer, ArchiveSection &section)
{
    // The row count goes in once the rows are written, so that it always
    // tells how many follow.
    const qint64 rowCountAt = section.WriteHeader(writer);
    CTqDbRd rd(section.nLongs, section.nDoubles, section.nTexts, m_pDatabase);
    rd.m_nTextLength = std::numeric_limits<int>::max();
    const QString sql = QStringLiteral("Select %1 From %2").arg(section.columns.join(u','), section.table);
    const QString unreadable = section.table + QStringLiteral("表中的记录行无法打开，备份失败！");
    if (!rd.Open(sql)) {
        ActionNotice::ShowWorkFailure(unreadable);
        return false;
    }
    qint32 rows = 0;
    for (; !rd.IsEOF(); rd.MoveNext(), ++rows) {
        for (qint32 value : std::as_const(rd.m_lValues))
            writer.writeInt32(value);
        for (double value : std::as_const(rd.m_dValues))
            writer.writeDouble(value);
        for (const QString &text : std::as_const(rd.m_strValues))
            writer.writeText(CutHalfDbcsChar(text));
    }
    if (!rd.GetLastError().isEmpty()) {
        ActionNotice::ShowWorkFailure(unreadable);
        return false;
    }
    writer.patchInt32(rowCountAt, rows);
    return writer.ok();
}

CTqMDBBak::Header CTqMDBBak::ReadHeader(ArchiveReader &reader, bool checked)
{
    const QString open = m_pDatabase ? m_pDatabase->GetDatabaseName() : QString();
    qint32 program = 0;
    qint32 year = 0;
    if (!reader.readText(m_strKindRead))
        return Header::Damaged;
    const bool named = m_strKindRead == m_strKind + kSourceNamed;
    if (named)
        m_strKindRead.chop(1);
    if (m_strKindRead != m_strKind)
        return Header::Mismatch;
    if (!reader.readText(m_strDatabase) || !reader.readInt32(program))
        return Header::Damaged;
    m_nProgram = program;
    if (checked
        && (m_nProgram != m_context.nProduct || (!m_context.bAnyAccountSet && !SameAccountSet(m_strDatabase, open))))
        return Header::Mismatch;
    if (!reader.readInt32(year))
        return Header::Damaged;
    m_nYear = year;
    if (checked && m_nYear != m_context.nYear)
        return Header::Mismatch;
    m_strDataSource.clear();
    if (!reader.readText(m_strUnit) || !reader.readText(m_strOperator) || !reader.readText(m_strTime)
        || (named && !reader.readText(m_strDataSource)))
        return Header::Damaged;
    return Header::Matches;
}

bool CTqMDBBak::ScanSections(ArchiveReader &reader, QList<ArchiveSection> &sections) const
{
    qint32 count = 0;
    if (!reader.readInt32(count) || count < 0 || count > reader.remaining() / kMinimumSectionBytes)
        return false;
    for (qint32 i = 0; i < count; ++i) {
        ArchiveSection section;
        if (!section.ReadHeader(reader))
            return false;
        for (qint32 row = 0; row < section.nRows; ++row) {
            if (!section.SkipRow(reader))
                return false;
        }
        sections.append(section);
    }
    // Bytes after the last section mean the file is not what it says.
    return reader.atEnd();
}

bool CTqMDBBak::ReadArchive(ArchiveReader &reader, int mode)
{
    if (mode < 1 || mode > 3 || (mode > 1 && !(m_pDatabase && m_pDatabase->IsOpen())))
        return false;
    switch (ReadHeader(reader, mode == 1 || mode == 2)) {
    case Header::Damaged:
        ReportOpenFailed();
        return false;
    case Header::Mismatch:
        return false;
    case Header::Matches:
        break;
    }
    if (mode == 1)
        return true;
    const qint64 sectionsAt = reader.pos();
    QList<ArchiveSection> sections;
    if (!ScanSections(reader, sections)) {
        ReportOpenFailed();
        return false;
    }
    // An empty database is no failure here: it takes an archive too.
    QStringList current;
    if (!GetTableList(current) && !m_pDatabase->engine()->lastError().isEmpty())
        return false;
    if (mode == 2 && current.size() != sections.size()
        && ShowMessage(QStringLiteral("备份集中的表数目与当前数据文件中的表数目不一致，继续吗！"), MsgButtons::YesNo,
                       MsgIcon::Question)
               != IDYES)
        return false;
    return Restore(reader, sectionsAt, sections);
}

bool CTqMDBBak::MatchSchema(const QList<ArchiveSection> &sections, QList<Target> &targets) const
{
    SqlEngine *engine = m_pDatabase->engine();
    const QList<SqlTable> schema = engine->schema();
    if (CatalogueFailed(engine))
        return false;
    QStringList tables;
    for (const SqlTable &table : schema)
        tables.append(table.name);
    for (const ArchiveSection &section : sections) {
        Target target{section, {}};
        const qsizetype table = IndexIgnoringCase(tables, section.table);
        bool matches = table >= 0 && ArchiveSection::IsIdentifier(tables[table]);
        if (matches) {
            target.table = schema[table];
            target.section.table = target.table.name;
            QStringList names;
            for (const SqlColumn &column : std::as_const(target.table.columns))
                names.append(column.name);
            for (QString &column : target.section.columns) {
                const qsizetype at = IndexIgnoringCase(names, column);
                matches = matches && at >= 0 && ArchiveSection::IsIdentifier(names[at]);
                column = matches ? names[at] : QString();
            }
        }
        if (!matches) {
            ShowStop(section.TableText() + kInsertFailed);
            return false;
        }
        targets.append(target);
    }
    return true;
}

bool CTqMDBBak::Restore(ArchiveReader &reader, qint64 sectionsAt, const QList<ArchiveSection> &sections)
{
    std::optional<FreshDatabase> fresh;
    if (!m_bInPlace) {
        fresh.emplace(m_pDatabase);
        if (!fresh->Create() || !MakeTables())
            return false;
    }
    QList<Target> targets;
    TextCuts cuts;
    if (!MatchSchema(sections, targets) || !FillTables(reader, sectionsAt, targets, cuts))
        return false;
    if (fresh && !fresh->PutInPlace())
        return false;
    cuts.Show();
    return true;
}

bool CTqMDBBak::FillTables(ArchiveReader &reader, qint64 sectionsAt, const QList<Target> &targets, TextCuts &cuts)
{
    qint32 count = 0;
    if (!reader.seek(sectionsAt) || !reader.readInt32(count) || count != targets.size()) {
        ReportOpenFailed();
        return false;
    }
    if (!m_pDatabase->BeginTrans()) {
        ShowSqlError(m_pDatabase->engine(), QString());
        return false;
    }
    // Files written before the tables had their unique keys may repeat a
    // key: the rows go in without the keys, which come back where the rows
    // allow (the schema upgrade tells of the others). A table the file
    // leaves empty keeps its keys.
    QList<UniqueKey> keys;
    for (const Target &target : targets) {
        if (target.section.nRows > 0 && !UniqueKey::Drop(m_pDatabase, target.table, keys)) {
            ShowSqlError(m_pDatabase->engine(), QString());
            m_pDatabase->Rollback();
            return false;
        }
    }
    m_pProgress->start(int(targets.size()));
    for (const Target &target : targets) {
        m_pProgress->setText(target.section.table);
        if (!RestoreRows(reader, target, cuts) || !m_pProgress->step()) {
            m_pDatabase->Rollback();
            return false;
        }
    }
    UniqueKey::Remake(m_pDatabase, keys);
    // The restored year is a change by hand: its report stamps may equal
    // those a window on another workstation read before, over other rows.
    if (HoldsParameters(targets) && !HandChangeMark::Move(m_pDatabase)) {
        m_pDatabase->Rollback();
        return false;
    }
    if (!m_pDatabase->CommitTrans()) {
        ShowSqlError(m_pDatabase->engine(), QString());
        // A commit that failed (the server gone as it committed) leaves
        // the transaction to be ended.
        m_pDatabase->Rollback();
        return false;
    }
    return true;
}

bool CTqMDBBak::HoldsParameters(const QList<Target> &targets)
{
    return std::any_of(targets.begin(), targets.end(), [](const Target &target) {
        return target.table.name.compare(QStringLiteral("SysCsTab"), Qt::CaseInsensitive) == 0;
    });
}

bool CTqMDBBak::MakeTables()
{
    if (!m_context.createTables)
        return true;
    MessageHold hold;
    m_context.createTables(m_pDatabase);
    if (hold.count() == 0)
        return true;
    hold.showFirst();
    return false;
}

bool CTqMDBBak::RestoreRows(ArchiveReader &reader, const Target &restored, TextCuts &cuts)
{
    const ArchiveSection &target = restored.section;
    ArchiveSection read;
    if (!read.ReadHeader(reader) || read.TableText().compare(target.TableText(), Qt::CaseInsensitive) != 0
        || read.nLongs != target.nLongs || read.nDoubles != target.nDoubles || read.nTexts != target.nTexts
        || read.nRows != target.nRows) {
        ReportOpenFailed();
        return false;
    }
    BatchInsert insert(m_pDatabase, target.table, target.columns, &cuts, &restored.table.columns);
    for (qint32 row = 0; row < read.nRows; ++row) {
        if (!read.ReadRow(reader, insert)) {
            ReportOpenFailed();
            return false;
        }
        if (!insert.EndRow())
            return InsertFailed(insert, m_pDatabase->engine());
    }
    return insert.Finish() || InsertFailed(insert, m_pDatabase->engine());
}
