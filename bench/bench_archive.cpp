// The backup archive on SQLite: a year database of one million fee rows
// (integers, reals, ASCII and Chinese texts) written into an archive, and
// the archive restored into the database (read, checked, inserted into a
// fresh database and put in place). Beside each runs a plain peer on the
// sqlite3 C API (with our page cache) and iconv: a writer of the same bytes (checked equal once)
// into a file beside the archive that it syncs to the disk and renames into
// place, as ours does; and a reader that binds the same rows into a fresh
// database file with one prepared insert per table. Each benchmark reports
// rows per second (items_per_second) by wall-clock time, the disk's syncs
// included, beside the CPU time; the last lines give ours over the peers.
#include "db/CDatabase.h"
#include "db/CTqMDBBak.h"
#include "db/SqlHelpers.h"
#include "db/SystemTables.h"
#include "support/OurSqliteCache.h"
#include "support/PeerRatio.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <iconv.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

const int kRows = 1000000;
const QString kYear = QStringLiteral("wxp00012024");
const QString kFeeTable = QStringLiteral("CREATE TABLE UserFee (HoNo int, Mt int, Dl float, Je numeric(14,2), "
                                         "Na varchar(40), Adr varchar(100))");

CBackupContext Context()
{
    CBackupContext context;
    context.nProduct = 7;
    context.nYear = 2024;
    context.strUnit = QStringLiteral("测试单位");
    context.createTables = [](CDatabase *db) {
        SystemTables::Create(db);
        ExecSql(db, kFeeTable);
    };
    return context;
}

// A data source folder with the year database and its archive.
struct YearData
{
    QTemporaryDir dir;
    CDatabase db;
    QString archive;

    YearData() : archive(QDir(dir.path()).filePath(QStringLiteral("year.bak")))
    {
        db.Open({SqlEngineKind::SqliteFolder, dir.path(), {}, {}}, QStringLiteral("master"));
        db.engine()->createDatabase(kYear);
        db.engine()->useDatabase(kYear);
        Context().createTables(&db);
        ExecSql(&db, QStringLiteral("INSERT INTO SYSTAB (NA, PY, MM) VALUES ('测试单位', 2024, 3)"));
        const QString insert = QStringLiteral("INSERT INTO UserFee VALUES (?, ?, ?, ?, ?, ?)");
        db.BeginTrans();
        for (int i = 0; i < kRows; ++i)
            db.engine()->exec(insert, {i, 202401 + i % 12, i * 0.37, (i % 10000) * 0.01,
                                       QStringLiteral("用户%1").arg(i), QStringLiteral("Road %1").arg(i % 977)});
        db.CommitTrans();
    }

    QByteArray databaseFile() const { return QDir(dir.path()).filePath(kYear + QStringLiteral(".db")).toUtf8(); }
};

YearData &Data()
{
    static YearData data;
    return data;
}

// A section of the archive as the plain peers know it: the table (as the
// archive names it), its integer, real and text columns in archive order.
// The plain writer takes them from our catalogue once, before it is timed.
struct PlainTable
{
    std::string name;
    std::vector<std::string> longs, doubles, texts;
};

std::vector<PlainTable> PlainTables(YearData &data)
{
    CTqMDBBak bak(&data.db, Context());
    QStringList names;
    bak.GetTableList(names);
    std::vector<PlainTable> tables;
    for (const QString &name : names) {
        PlainTable table{name.toStdString(), {}, {}, {}};
        for (const SqlColumn &column : data.db.engine()->columns(name)) {
            auto &group = column.kind == SqlColumnKind::Integer ? table.longs
                : column.kind == SqlColumnKind::Numeric         ? table.doubles
                                                                : table.texts;
            group.push_back(column.name.toStdString());
        }
        tables.push_back(table);
    }
    return tables;
}

std::string ColumnList(const PlainTable &t)
{
    std::string list;
    for (const auto *group : {&t.longs, &t.doubles, &t.texts}) {
        for (const std::string &column : *group) {
            if (!list.empty())
                list += ',';
            list += column;
        }
    }
    return list;
}

// One iconv descriptor, converting one field per call.
class PlainIconv
{
public:
    PlainIconv(const char *to, const char *from) : m_cd(iconv_open(to, from)) {}
    ~PlainIconv() { iconv_close(m_cd); }

    void convert(const char *in, size_t size, std::string &out)
    {
        out.resize(size * 2 + 4);
        char *inPtr = const_cast<char *>(in);
        char *outPtr = out.data();
        size_t outLeft = out.size();
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        iconv(m_cd, &inPtr, &size, &outPtr, &outLeft);
        out.resize(out.size() - outLeft);
    }

private:
    iconv_t m_cd;
};

bool IsAscii(const char *text, size_t size)
{
    for (size_t i = 0; i < size; ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    }
    return true;
}

// The archive format written straight into a byte buffer and a FILE
// beside the path, which Finish syncs and renames into place.
class PlainWriter
{
public:
    explicit PlainWriter(const char *path)
        : m_path(path), m_temporary(m_path + ".part"), m_file(std::fopen(m_temporary.c_str(), "wb"))
    {
    }
    ~PlainWriter()
    {
        if (m_file)
            std::fclose(m_file);
    }

    void Finish()
    {
        flush();
        std::fflush(m_file);
        fsync(fileno(m_file));
        std::fclose(m_file);
        m_file = nullptr;
        std::rename(m_temporary.c_str(), m_path.c_str());
    }

    void int32(qint32 v) { put(&v, 4); }
    void real(double v) { put(&v, 8); }
    void text(const char *utf8, size_t size)
    {
        while (size > 0 && utf8[size - 1] == ' ')
            --size;
        if (IsAscii(utf8, size)) {
            textBytes(utf8, size);
            return;
        }
        m_toGbk.convert(utf8, size, m_gbk);
        textBytes(m_gbk.data(), m_gbk.size());
    }
    void text(const QString &s)
    {
        const QByteArray utf8 = s.toUtf8();
        text(utf8.constData(), size_t(utf8.size()));
    }
    long pos() const { return m_flushed + long(m_buffer.size()); }
    void flush()
    {
        std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_file);
        m_flushed += long(m_buffer.size());
        m_buffer.clear();
    }
    void patchInt32(long at, qint32 v)
    {
        flush();
        std::fseek(m_file, at, SEEK_SET);
        std::fwrite(&v, 4, 1, m_file);
        std::fseek(m_file, 0, SEEK_END);
    }

private:
    void put(const void *data, size_t size)
    {
        const auto *bytes = static_cast<const char *>(data);
        m_buffer.insert(m_buffer.end(), bytes, bytes + size);
        if (m_buffer.size() >= 65536)
            flush();
    }
    void textBytes(const char *bytes, size_t size)
    {
        if (size < 0xFF) {
            const quint8 n = quint8(size);
            put(&n, 1);
        } else {
            const quint8 mark = 0xFF;
            const quint16 n = quint16(size);
            put(&mark, 1);
            put(&n, 2);
        }
        put(bytes, size);
    }

    std::string m_path;
    std::string m_temporary;
    std::FILE *m_file;
    std::vector<char> m_buffer;
    long m_flushed = 0;
    PlainIconv m_toGbk{"GBK", "UTF-8"};
    std::string m_gbk;
};

// The header of ours, field by field, then every table's rows.
void WritePlainArchive(const YearData &data, const std::vector<PlainTable> &tables, const CTqMDBBak &header,
                       const char *path)
{
    sqlite3 *db = nullptr;
    sqlite3_open(data.databaseFile().constData(), &db);
    sqlite3_exec(db, OurSqliteCachePragma().constData(), nullptr, nullptr, nullptr);
    PlainWriter out(path);
    for (const QString &text : {header.m_strKind, header.m_strDatabase})
        out.text(text);
    out.int32(header.m_nProgram);
    out.int32(header.m_nYear);
    for (const QString &text : {header.m_strUnit, header.m_strOperator, header.m_strTime})
        out.text(text);
    out.int32(qint32(tables.size()));
    for (const PlainTable &t : tables) {
        const std::string head = t.name + "(" + ColumnList(t) + ")";
        out.text(head.data(), head.size());
        const int nLongs = int(t.longs.size()), nDoubles = int(t.doubles.size()), nTexts = int(t.texts.size());
        for (int n : {nLongs + nDoubles + nTexts, nLongs, nDoubles, nTexts})
            out.int32(n);
        const long rowCountAt = out.pos();
        out.int32(0);
        const std::string sql = "SELECT " + ColumnList(t) + " FROM " + t.name;
        sqlite3_stmt *select = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &select, nullptr);
        qint32 rows = 0;
        for (; sqlite3_step(select) == SQLITE_ROW; ++rows) {
            int column = 0;
            for (int i = 0; i < nLongs; ++i)
                out.int32(sqlite3_column_int(select, column++));
            for (int i = 0; i < nDoubles; ++i)
                out.real(sqlite3_column_double(select, column++));
            for (int i = 0; i < nTexts; ++i, ++column)
                out.text(reinterpret_cast<const char *>(sqlite3_column_text(select, column)),
                         size_t(sqlite3_column_bytes(select, column)));
        }
        sqlite3_finalize(select);
        out.patchInt32(rowCountAt, rows);
    }
    sqlite3_close(db);
    out.Finish();
}

// Reads the archive's values from a byte buffer.
struct PlainReader
{
    const char *at;

    qint32 int32()
    {
        qint32 v;
        std::memcpy(&v, at, 4);
        at += 4;
        return v;
    }
    double real()
    {
        double v;
        std::memcpy(&v, at, 8);
        at += 8;
        return v;
    }
    std::pair<const char *, size_t> text()
    {
        size_t n = static_cast<unsigned char>(*at++);
        if (n == 0xFF) {
            quint16 wide;
            std::memcpy(&wide, at, 2);
            at += 2;
            n = wide;
        }
        const char *bytes = at;
        at += n;
        return {bytes, n};
    }
};

// Fills a fresh database file (a copy of `schema`, a database with the
// tables and no rows) from the archive, one prepared insert per table, in
// one transaction, and puts it in place of `target`.
void RestorePlainArchive(const QString &archive, const QString &schema, const QString &target)
{
    QFile file(archive);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    const QByteArray fresh = (target + QStringLiteral(".new")).toUtf8();
    std::remove(fresh.constData());
    QFile::copy(schema, QString::fromUtf8(fresh));
    sqlite3 *db = nullptr;
    sqlite3_open(fresh.constData(), &db);
    sqlite3_exec(db, OurSqliteCachePragma().constData(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    PlainIconv toUtf8("UTF-8", "GBK");
    std::string utf8;
    PlainReader in{bytes.constData()};
    for (int i = 0; i < 2; ++i)
        in.text();
    in.int32();
    in.int32();
    for (int i = 0; i < 3; ++i)
        in.text();
    const qint32 tables = in.int32();
    for (qint32 t = 0; t < tables; ++t) {
        const auto head = in.text();
        const std::string text(head.first, head.second);
        in.int32();
        const int nLongs = in.int32(), nDoubles = in.int32(), nTexts = in.int32();
        const qint32 rows = in.int32();
        std::string marks;
        for (int i = 0; i < nLongs + nDoubles + nTexts; ++i)
            marks += i ? ",?" : "?";
        const std::string sql = "INSERT INTO " + text + " VALUES (" + marks + ")";
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &insert, nullptr);
        for (qint32 row = 0; row < rows; ++row) {
            int column = 1;
            for (int i = 0; i < nLongs; ++i)
                sqlite3_bind_int(insert, column++, in.int32());
            for (int i = 0; i < nDoubles; ++i)
                sqlite3_bind_double(insert, column++, in.real());
            for (int i = 0; i < nTexts; ++i) {
                const auto [gbk, size] = in.text();
                if (IsAscii(gbk, size)) {
                    sqlite3_bind_text(insert, column++, gbk, int(size), SQLITE_TRANSIENT);
                    continue;
                }
                toUtf8.convert(gbk, size, utf8);
                sqlite3_bind_text(insert, column++, utf8.data(), int(utf8.size()), SQLITE_TRANSIENT);
            }
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::rename(fresh.constData(), target.toUtf8().constData());
}

bool SameFiles(const QString &a, const QString &b)
{
    QFile fa(a), fb(b);
    return fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly) && fa.readAll() == fb.readAll();
}

void BM_WriteArchive(benchmark::State &state)
{
    YearData &data = Data();
    for (auto _ : state) {
        CTqMDBBak bak(&data.db, Context());
        if (!bak.SaveBackup(data.archive))
            state.SkipWithError("the archive was not written");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_WritePlain(benchmark::State &state)
{
    YearData &data = Data();
    const CTqMDBBak header(&data.db, Context());
    const QString ours = data.archive + QStringLiteral(".ours");
    const QByteArray plain = (data.archive + QStringLiteral(".plain")).toUtf8();
    CTqMDBBak(header).SaveBackup(ours);
    const std::vector<PlainTable> tables = PlainTables(data);
    for (auto _ : state)
        WritePlainArchive(data, tables, header, plain.constData());
    if (!SameFiles(ours, QString::fromUtf8(plain)))
        state.SkipWithError("the plain writer wrote other bytes than ours");
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_RestoreArchive(benchmark::State &state)
{
    YearData &data = Data();
    if (!QFile::exists(data.archive))
        CTqMDBBak(&data.db, Context()).SaveBackup(data.archive);
    for (auto _ : state) {
        CTqMDBBak bak(&data.db, Context());
        if (!bak.LoadBackup(data.archive, 2))
            state.SkipWithError("the archive was not restored");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_RestorePlain(benchmark::State &state)
{
    YearData &data = Data();
    if (!QFile::exists(data.archive))
        CTqMDBBak(&data.db, Context()).SaveBackup(data.archive);
    // The tables the restore makes, in a database file of their own.
    QTemporaryDir dir;
    {
        CDatabase schema;
        schema.Open({SqlEngineKind::SqliteFolder, dir.path(), {}, {}}, QStringLiteral("master"));
        schema.engine()->createDatabase(QStringLiteral("schema"));
        schema.engine()->useDatabase(QStringLiteral("schema"));
        Context().createTables(&schema);
    }
    const QString target = QDir(dir.path()).filePath(QStringLiteral("year.db"));
    for (auto _ : state)
        RestorePlainArchive(data.archive, QDir(dir.path()).filePath(QStringLiteral("schema.db")), target);
    state.SetItemsProcessed(state.iterations() * kRows);
}

} // namespace

BENCHMARK(BM_WriteArchive)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WritePlain)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RestoreArchive)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RestorePlain)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    PeerRatio::RunAndPrint({{"BM_WriteArchive", "BM_WritePlain"}, {"BM_RestoreArchive", "BM_RestorePlain"}});
    benchmark::Shutdown();
    return 0;
}
