// Pasting copied reports and child-table structures through the report
// trees' clipboard text, within one year database and from another one of
// the data source, the clipboard texts that are refused, and pastes whose
// reads fail.
#include "StoredChildTable.h"
#include "DatabaseOutage.h"
#include "HeldTables.h"
#include "ReportTablesFixture.h"
#include "TestImage.h"
#include "db/SqlHelpers.h"
#include "report/model/BbTreePaste.h"
#include "report/model/CBbDirItem.h"
#include "report/model/CTqbbDataStore.h"
#include "toolkit/lists/ControlClipboardText.h"

#include <optional>

namespace {

// What the report tree puts on the clipboard for a copied item, read back
// as the tree reads it.
ControlClipboardText CopiedThroughTheClipboard(const QString &database, const QStringList &path)
{
    ControlClipboardText copy;
    copy.identity = database;
    copy.lines = path;
    const QString format = ControlClipboardText::Format(BbTreePaste::kClipboardFormat);
    EXPECT_TRUE(copy.Put(format, nullptr));
    const std::optional<ControlClipboardText> read = ControlClipboardText::Take(format, nullptr);
    EXPECT_TRUE(read.has_value());
    return read.value_or(ControlClipboardText());
}

QString PasteEntries(CDatabase *db)
{
    CBbDirItemArray entries;
    EXPECT_TRUE(CBbDirItem::LoadList(QStringLiteral("Order by nNo,sSubNo"), entries, db));
    QStringList rows;
    for (const CBbDirItem &entry : std::as_const(entries))
        rows << QStringLiteral("%1|%2|%3").arg(entry.nNo).arg(entry.sSubNo, entry.sNa);
    return rows.join(u'\n');
}

} // namespace

class BbTreePasteDb : public ReportTablesFixture
{
protected:
    void SetUp() override
    {
        ReportTablesFixture::SetUp();
        ASSERT_TRUE(OpenWithTables(lastYear, kOtherYear));
        CTqbbData image = MakeImage(2, 2);
        image.sNa = QStringLiteral("月报");
        const CTqbbDataStore store(&lastYear);
        ASSERT_TRUE(store.SaveToDb(image, 5, QString(), false));
        for (const QString &sub : {QStringLiteral("3"), QStringLiteral("3\\1"), QStringLiteral("3\\2")}) {
            image.m_cellTexts = QStringList{QStringLiteral("值") + sub, QString(), QString(), QString()};
            image.m_strTitle = QStringLiteral("子") + sub;
            ASSERT_TRUE(StoreChildTable(store, image, 5, sub));
        }
    }

    bool Paste(bool structure, const ControlClipboardText &copied, const QStringList &target = {})
    {
        pasted.clear();
        return BbTreePaste::Paste(structure, copied.lines, copied.identity, target, &db, pasted);
    }

    CDatabase lastYear;
    QStringList pasted;
};

TEST_F(BbTreePasteDb, AReportCopiedInLastYearIsPastedWithItsChildTablesValues)
{
    ASSERT_TRUE(Paste(false, CopiedThroughTheClipboard(kOtherYear, {QStringLiteral("5")})));
    EXPECT_EQ(pasted, QStringList{QStringLiteral("5")});
    EXPECT_EQ(PasteEntries(&db), QStringLiteral("5||月报\n5|3|子3\n5|3\\1|子3\\1\n5|3\\2|子3\\2"));
    CTqbbData child;
    ASSERT_TRUE(ReportRows(&db).LoadFromDb(child, 5, QStringLiteral("3\\1"), true));
    EXPECT_EQ(child.m_cellTexts.value(0), QStringLiteral("值3\\1"));

    // Into the database it came from: a second report, one above the
    // largest number, its name marked as a copy.
    ASSERT_TRUE(Paste(false, CopiedThroughTheClipboard(kYear, {QStringLiteral("5")})));
    EXPECT_EQ(pasted, QStringList{QStringLiteral("6")});
    EXPECT_EQ(ReadString(&db, QStringLiteral("Select sNa From bbInfo Where nNo=6")), QStringLiteral("复件_月报"));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(BbTreePasteDb, AStructureGoesBelowTheTargetWithoutValues)
{
    ASSERT_TRUE(ExecSql(&db, QStringLiteral("Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(8,'','年报','')")));
    const ControlClipboardText copied =
        CopiedThroughTheClipboard(kOtherYear, {QStringLiteral("5"), QStringLiteral("3")});
    EXPECT_FALSE(Paste(false, copied)) << "only a whole report is pasted by a plain paste";
    EXPECT_FALSE(Paste(true, copied)) << "a structure needs a target";
    ASSERT_TRUE(Paste(true, copied, {QStringLiteral("8")}));
    EXPECT_EQ(pasted, QStringList{QStringLiteral("8")});
    EXPECT_EQ(PasteEntries(&db), QStringLiteral("8||年报\n8|1|子3\\1\n8|2|子3\\2"));
    EXPECT_EQ(ReadLong(&db, QStringLiteral("Select Count(*) From bbInfo6")), 0);
    EXPECT_EQ(messages.count(), 0);
}

// The clipboard comes from outside: a database the data source does not
// list, or a path that is no sound report path, is refused before
// anything is read or written.
TEST_F(BbTreePasteDb, ClipboardTextsNamingOtherDatabasesOrOddPathsAreRefused)
{
    const struct
    {
        const char *identity;
        QStringList path;
        const char *message;
    } cases[] = {
        {"wxp00092099", {QStringLiteral("5")}, "打开源数据库：wxp00092099 失败！"},
        {"wxp00012023;drop", {QStringLiteral("5")}, "打开源数据库：wxp00012023;drop 失败！"},
        {"master", {QStringLiteral("5")}, "打开源数据库：master 失败！"},
        {"wxp00012023", {QStringLiteral("4")}, "源报表已不存在！"},
        {"wxp00012023", {QStringLiteral("5'")}, ""},
        {"wxp00012023", {QStringLiteral("-5")}, ""},
        {"wxp00012023", {}, ""},
    };
    for (const auto &c : cases) {
        messages.clear();
        ControlClipboardText copied;
        copied.identity = QString::fromUtf8(c.identity);
        copied.lines = c.path;
        EXPECT_FALSE(Paste(false, copied)) << c.identity;
        EXPECT_EQ(messages.texts().join(u'\n'), QString::fromUtf8(c.message)) << c.identity;
    }
    EXPECT_FALSE(Paste(true, CopiedThroughTheClipboard(kOtherYear, {QStringLiteral("5"), QStringLiteral("3")}),
                       {QStringLiteral("8"), QStringLiteral("1%")}));
    EXPECT_EQ(ReadLong(&db, QStringLiteral("Select Count(*) From bbInfo7")), 0);
}

// A read that decides where the copy goes or what it takes fails (another
// workstation holds the tables): the paste stops after that read's one
// box, with nothing written. This year holds reports 1 and 5 and report 8
// with its child table 1; last year's report 5 goes in whole, and the
// structure of its child table 3 below report 8.
TEST_F(BbTreePasteDb, AReadThatFailsStopsThePasteAfterItsBoxWithNothingWritten)
{
    const CTqbbDataStore store(&db);
    for (const auto &[number, name] : {std::pair{1, "一号"}, std::pair{5, "本年五"}}) {
        CTqbbData image = MakeImage(2, 2);
        image.sNa = QString::fromUtf8(name);
        ASSERT_TRUE(store.SaveToDb(image, number, QString(), false));
    }
    ASSERT_TRUE(ExecSql(&db, QStringLiteral("Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(8,'','年报','')")));
    ASSERT_TRUE(ExecSql(&db, QStringLiteral("Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(8,'1','旧子','')")));
    const QString entries = PasteEntries(&db);
    const auto stored = [this] {
        return ReadString(&db, QStringLiteral("Select sNa From bbInfo Where nNo=1")).value() + u'|'
            + ReadString(&db, QStringLiteral("Select sNa From bbInfo Where nNo=5")).value() + u'|'
            + QString::number(ReadLong(&db, QStringLiteral("Select Count(*) From bbInfo")).value());
    };
    const QString reports = stored();
    ASSERT_EQ(reports, QStringLiteral("一号|本年五|2"));
    const struct
    {
        const char *read;
        QString database;
        const char *table;
        bool structure;
        // On SQLite the paste's transaction holds this year's file from
        // its start: no wait of the reads in it can fail.
        bool serverOnly;
    } cases[] = {
        {"the copied report", kOtherYear, "bbInfo", false, false},
        {"this year's report of its number", kYear, "bbInfo7", false, true},
        {"the highest number", kYear, "bbInfo", false, true},
        {"the child table below the target", kYear, "bbInfo7", true, true},
    };
    for (const auto &c : cases) {
        if (c.serverOnly && !TestDataSource::usesPostgres())
            continue;
        SCOPED_TRACE(c.read);
        messages.clear();
        {
            const HeldTables held(source, c.database, {QString::fromLatin1(c.table)});
            const ControlClipboardText copied = CopiedThroughTheClipboard(
                kOtherYear, c.structure ? QStringList{QStringLiteral("5"), QStringLiteral("3")} : QStringList{QStringLiteral("5")});
            EXPECT_FALSE(Paste(c.structure, copied, c.structure ? QStringList{QStringLiteral("8")} : QStringList()));
            EXPECT_EQ(held.Failed(), 1);
            EXPECT_EQ(messages.count(), 1) << messages.texts().join(u'\n').toStdString();
        }
        EndOfAction();
        EXPECT_EQ(stored(), reports);
        EXPECT_EQ(PasteEntries(&db), entries);
    }
    messages.clear();
    ASSERT_TRUE(Paste(false, CopiedThroughTheClipboard(kOtherYear, {QStringLiteral("5")})));
    EXPECT_EQ(pasted, QStringList{QStringLiteral("9")}) << "above every number, report 8's too";
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}
