// Coded-table records: reading the marked column list, selecting by key in
// the three modes, comparing keys and judging deletes, on the engine under
// test.
#include "MessageRecorder.h"
#include "TestDataSource.h"
#include "db/CTqData.h"
#include "db/SqlHelpers.h"

#include <gtest/gtest.h>

namespace {

// An accounting-subject record: level, code and name, the code the only
// key; rows referring to a code are in table Ref.
class CSubject : public CTqData
{
public:
    // Without withLevel the CLAS column is still read as an integer but carries no level mark, so
    // Select has to find direct children from the code alone.
    explicit CSubject(const QString &table = QStringLiteral("Subt"), bool withLevel = true)
        : m_table(table), m_withLevel(withLevel)
    {
        // The sizes must agree with GetTableFields: one integer for CLAS, two texts for KNO and
        // NA.
        m_lValues.fill(0, 1);
        m_strValues = QStringList{QString(), QString()};
    }

    // Both constructor arguments are passed on, so that a new record reads the same table with the
    // same marks.
    std::unique_ptr<CTqData> CreateNew() const override { return std::make_unique<CSubject>(m_table, m_withLevel); }

    void GetTableFields(QString &table, QStringList &fields) override
    {
        table = m_table;
        // The marks are taken off the names: " |" makes CLAS the level, "#-#" makes KNO a key and
        // the code with "-" between its levels, and "?" makes NA the name. Columns stand with
        // integers before texts, as the value lists do.
        fields = {m_withLevel ? QStringLiteral(" |CLAS") : QStringLiteral("CLAS"), QStringLiteral("#-#KNO "),
                  QStringLiteral("?NA")};
    }

    void GetReferences(QList<BoundSql> &references) override
    {
        // The text is what follows From, and the code is bound as it stands at the time of the
        // call.
        references.append(BoundSql(QStringLiteral("Ref Where KNO=?"), {Code()}));
    }

    QString Code() const { return m_strValues[0]; }
    void SetCode(const QString &code) { m_strValues[0] = code; }

private:
    QString m_table;
    bool m_withLevel;
};

// A record keyed by an integer, a real and a text, without a code.
class CRate : public CTqData
{
public:
    CRate()
    {
        m_lValues.fill(0, 1);
        m_dValues.fill(0.0, 1);
        m_strValues = QStringList{QString(), QString()};
    }
    std::unique_ptr<CTqData> CreateNew() const override { return std::make_unique<CRate>(); }
    void GetTableFields(QString &table, QStringList &fields) override
    {
        table = QStringLiteral("Rate");
        // A single "#" marks a key without making it the code. Integer, real and text columns
        // follow each other in the order of the value lists.
        fields = {QStringLiteral("#YR"), QStringLiteral("#RT"), QStringLiteral("#KD"), QStringLiteral("?NA")};
    }
};

TEST(CTqData, MarkedListGivesTheLayout)
{
    CSubject subject;
    QString table;
    CFieldLayout layout;
    QString separator;
    QStringList names;
    QList<int> keys;
    subject.ParseFields(table, layout, separator, names, keys);
    EXPECT_EQ(table, QStringLiteral("Subt"));
    EXPECT_EQ((QList<int>{layout.nLongs, layout.nDoubles, layout.nTexts}), (QList<int>{1, 0, 2}));
    EXPECT_EQ(layout.nLevel, 0);
    // Positions count within the texts, not within the columns: KNO is the second column but text
    // 0, and NA the third but text 1.
    EXPECT_EQ(layout.nCode, 0);
    EXPECT_EQ(layout.nName, 1);
    EXPECT_EQ(separator, QStringLiteral("-"));
    EXPECT_EQ(names, (QStringList{"CLAS", "KNO", "NA"}));
    // The flags run parallel to names, so only KNO, at index 1, is a key.
    EXPECT_EQ(keys, (QList<int>{0, 1, 0}));

    CRate rate;
    rate.ParseFields(table, layout, separator, names, keys);
    // -1 says that no column carries the mark. The name is still found, as text 1 after KD.
    EXPECT_EQ(layout.nCode, -1);
    EXPECT_EQ(layout.nLevel, -1);
    EXPECT_EQ(layout.nName, 1);
    EXPECT_EQ(names, (QStringList{"YR", "RT", "KD", "NA"}));
    EXPECT_EQ(keys, (QList<int>{1, 1, 1, 0}));
}

TEST(CTqData, KeysCompareRealsWithinATenMillionth)
{
    CRate a;
    a.m_lValues[0] = 2024;
    a.m_dValues[0] = 0.5;
    a.m_strValues = QStringList{QStringLiteral("甲"), QStringLiteral("name")};
    struct Case
    {
        const char *name;
        std::function<void(CRate &)> change;
        bool same;
    };
    // The two changes of the real lie on either side of the tolerance: 0.5 and 0.50000001 are one
    // key, 0.5 and 0.500001 are two.
    const Case cases[] = {
        {"equal", [](CRate &) {}, true},
        {"real by 1e-8", [](CRate &r) { r.m_dValues[0] += 1e-8; }, true},
        {"real by 1e-6", [](CRate &r) { r.m_dValues[0] += 1e-6; }, false},
        {"integer", [](CRate &r) { r.m_lValues[0] = 2025; }, false},
        {"text", [](CRate &r) { r.m_strValues[0] = QStringLiteral("乙"); }, false},
        {"name is no key", [](CRate &r) { r.m_strValues[1] = QStringLiteral("other"); }, true},
    };
    for (const Case &c : cases) {
        // Each case changes its own copy, so no change carries over into the next comparison.
        CRate b = a;
        c.change(b);
        EXPECT_EQ(a.IsSameKey(b), c.same) << c.name;
    }
}

class CTqDataDb : public testing::Test
{
protected:
    void SetUp() override
    {
        source.connect(QStringLiteral("wxp00012024"));
        ASSERT_TRUE(db.Open(source.source(), QStringLiteral("wxp00012024")));
        exec(QStringLiteral("CREATE TABLE Ref (KNO varchar(30))"));
        // Codes are numbers in levels; Odd holds codes with quotes and
        // wildcards, which are never ordered as numbers.
        insert(QStringLiteral("Subt"), {{1, "999"}, {1, "1001"}, {1, "1002"}, {2, "1002-9"}, {2, "1002-10"},
                                        {3, "1002-10-01"}, {1, "1003"}, {2, "1003-01"}});
        // A code used unescaped as a LIKE pattern would catch its neighbours: "1_03" would also
        // match "1003". "电网-1" begins with the same character as "电" but does not lie below it.
        insert(QStringLiteral("Odd"), {{1, "1_03"}, {2, "1_03-01"}, {1, "1003"}, {2, "1003-01"}, {1, "9'9"},
                                       {1, "1%03"}, {2, "1%03-01"}, {1, "10%3"}, {1, "1\\3"}, {2, "1\\3-01"},
                                       {1, "电"}, {2, "电-1"}, {2, "电网-1"}});
        insert(QStringLiteral("Lone"), {{1, "1"}});
        // Lone and Pair each have a single top-level code. They differ only in the row below it,
        // which changes the verdict of DeleteChecked.
        insert(QStringLiteral("Pair"), {{1, "1"}, {2, "1-1"}});
    }

    void insert(const QString &table, std::initializer_list<std::pair<int, const char *>> rows)
    {
        // A table name cannot be bound as a parameter, so it is put into the text, while level and
        // code are bound and need no quoting.
        exec(QStringLiteral("CREATE TABLE %1 (CLAS int, KNO varchar(30), NA varchar(40))").arg(table));
        for (const auto &[level, code] : rows)
            exec(QStringLiteral("INSERT INTO %1 VALUES (?, ?, '名')").arg(table), {level, QString::fromUtf8(code)});
    }

    void exec(const QString &sql, const QVariantList &params = {})
    {
        // ASSERT_EQ returns from this helper only; the failure is recorded but the calling test
        // goes on.
        ASSERT_EQ(ExecSql(&db, sql, params), 1) << sql.toStdString();
    }

    MessageRecorder messages;
    TestDataSource source;
    // Declared last and so destroyed first, while the data source it is open on still exists.
    CDatabase db;
};

TEST_F(CTqDataDb, SelectsByKeyMode)
{
    struct Case
    {
        const char *table;
        const char *code;
        int mode;
        bool withLevel;
        int count;
        const char *first;
    };
    // Mode 0 takes the code itself, mode 1 the code with all levels below it, mode 2 only the next
    // level. For 1002 mode 1 finds 1002, 1002-9, 1002-10 and 1002-10-01, mode 2 only 1002-9 and
    // 1002-10. An empty code stands above the top level: mode 1 gives all 8 rows in text order
    // from 1001, mode 2 the four top codes in number order from 999.
    const Case cases[] = {
        {"Subt", "1002", 0, true, 1, "1002"},
        {"Subt", "1002", 1, true, 4, "1002"},
        {"Subt", "", 1, true, 8, "1001"},
        {"Subt", "1002", 2, true, 2, "1002-9"}, // in the order of the number after the code
        {"Subt", "1002-10", 2, true, 1, "1002-10-01"},
        {"Subt", "", 2, true, 4, "999"},
        {"Subt", "1002", 2, false, 2, "1002-9"},
        {"Subt", "", 2, false, 4, "999"},
        {"Odd", "9'9", 0, true, 1, "9'9"},
        {"Odd", "1_03", 1, true, 2, "1_03"},
        {"Odd", "1_03", 2, false, 1, "1_03-01"},
        {"Odd", "1%03", 1, true, 2, "1%03"},
        {"Odd", "1\\3", 2, false, 1, "1\\3-01"},
        {"Odd", "电", 1, true, 2, "电"},
    };
    for (const Case &c : cases) {
        CSubject subject(QString::fromLatin1(c.table), c.withLevel);
        subject.SetCode(QString::fromUtf8(c.code));
        const QString where =
            QStringLiteral("%1 %2 mode %3%4")
                .arg(QLatin1String(c.table), QString::fromUtf8(c.code), QString::number(c.mode),
                     QLatin1String(c.withLevel ? "" : " without level"));
        EXPECT_EQ(subject.Select(&db, c.mode, true), c.count) << where.toStdString();
        // The record itself takes over the first row found, so its code shows the order of the
        // selection.
        EXPECT_EQ(subject.Code(), QString::fromUtf8(c.first)) << where.toStdString();
    }
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

TEST_F(CTqDataDb, SelectWithoutARowKeepsTheRecord)
{
    CSubject subject;
    subject.SetCode(QStringLiteral("7777"));
    // Values no row holds, so that any overwriting by a selection without a result would show.
    subject.m_lValues[0] = 42;
    subject.m_strValues[1] = QStringLiteral("kept");
    EXPECT_EQ(subject.Select(&db, 0, true), 0);
    EXPECT_EQ(subject.m_lValues[0], 42);
    EXPECT_EQ(subject.m_strValues[1], QStringLiteral("kept"));

    subject.SetCode(QStringLiteral("1002-9"));
    EXPECT_EQ(subject.Select(&db, 0, false), 1);
    EXPECT_EQ(subject.m_lValues[0], 2);
    EXPECT_EQ(subject.m_strValues[1], QStringLiteral("名"));

    // Rows that could not be read are none of them, not no row.
    CSubject unread(QStringLiteral("Missing"));
    unread.SetCode(QStringLiteral("1002-9"));
    unread.m_strValues[1] = QStringLiteral("kept");
    // A failed read gives nullopt and one message, while a read that finds nothing gives 0 and no
    // message.
    EXPECT_EQ(unread.Select(&db, 0, false), std::nullopt);
    EXPECT_EQ(unread.m_strValues[1], QStringLiteral("kept"));
    EXPECT_EQ(messages.count(), 1);
}

TEST_F(CTqDataDb, RealKeysMatchAtFullPrecision)
{
    exec(QStringLiteral("CREATE TABLE Rate (YR int, RT float, KD varchar(4), NA varchar(20))"));
    exec(QStringLiteral("INSERT INTO Rate VALUES (2024, 0.1234567891, 'a''b', '七位以上')"));
    CRate rate;
    rate.m_lValues[0] = 2024;
    // Ten decimals: a key written with six would be 0.123457 and miss the row. The quote in the
    // text key must likewise reach the engine unchanged.
    rate.m_dValues[0] = 0.1234567891;
    rate.m_strValues[0] = QStringLiteral("a'b");
    EXPECT_EQ(rate.Select(&db, 0, false), 1);
    EXPECT_EQ(rate.m_strValues[1], QStringLiteral("七位以上"));
}

TEST_F(CTqDataDb, DeleteCheckedJudgesReferencedRows)
{
    // 1005-01 is referred to but has no row in Subt, so the check for existence must win over the
    // one for references.
    for (const char *code : {"1002-9", "1002-10-01", "1005-01", "1"})
        exec(QStringLiteral("INSERT INTO Ref VALUES (?)"), {QString::fromLatin1(code)});

    struct Case
    {
        const char *table;
        const char *code;
        int result;
        const char *message;
    };
    // Result 1 allows the delete and leaves the message alone, 0 refuses it. 2 marks a referenced
    // code that is the only one at its place: 1002-10-01 is the single row below 1002-10, while
    // 1002-9 has 1002-10 beside it.
    const Case cases[] = {
        {"Subt", "1001", 1, "untouched"},
        {"Subt", "1002-9", 0, "“1002-9”已被引用，不能删除！"},     // has a sibling
        {"Subt", "1002-10-01", 2, "“1002-10-01”已被引用，不能删除！"}, // only child
        {"Subt", "1005-01", 0, "“1005-01”已不存在！"},
        {"Lone", "1", 0, "“1”已被引用，不能删除！"},                  // the only top level, nothing below
        {"Pair", "1", 2, "“1”已被引用，不能删除！"},                  // the only top level, rows below
    };
    for (const Case &c : cases) {
        CSubject subject(QString::fromLatin1(c.table));
        subject.SetCode(QString::fromUtf8(c.code));
        QString message = QStringLiteral("untouched");
        EXPECT_EQ(subject.DeleteChecked(&db, message), c.result) << c.code;
        EXPECT_EQ(message, QString::fromUtf8(c.message)) << c.code;
    }
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

} // namespace
