// Stored form definitions in TqFormList, TqFormFormula, TqFormTopWord and
// TqFormHeadNote: writing and reading back, the order rows come back in,
// replacing and its failure, choosing the listed variant of a kind and
// deleting a form with its page settings.
#include "FormTablesFixture.h"
#include "forms/templates/DeleteStoredForm.h"
#include "toolkit/printing/CFormPageSet.h"

#include <functional>
#include <thread>

namespace {

// Checks stored form definitions against a real database, from the write to the rows and back. A
// test puts rows in through StoreDefinition, the separate Save calls or plain inserts, then reads
// them with the Load calls and compares by IsEqual or by counting rows. The key of kind and form
// number ties the rows of the tables together, so several tests store a neighbouring form to show
// that it stays as it was. Failures are provoked by dropping or narrowing a table, and the
// recorded messages show whether the user was told. The last tests add page settings and delete
// the form with them.
class FormTablesDb : public FormTablesFixture
{
};

// Form 2 has the same kind but another title and one column less, so a load that looked at the
// kind alone would mix the two. The title carries a quote and a %1, which must pass through the
// SQL text unchanged.
TEST_F(FormTablesDb, ADefinitionComesBackAsStoredUnderItsOwnKey)
{
    CFormStruct saved = sample(5, 1);
    store(saved);
    CFormStruct other = sample(5, 2);
    other.sFna = QStringLiteral("别的");
    other.m_columns.removeLast();
    store(other);

    const CFormStruct loaded = load(5, 1);
    EXPECT_TRUE(loaded.IsEqual(saved));
    EXPECT_TRUE(loaded.bPageSum);
    EXPECT_EQ(loaded.sFna, QStringLiteral("it's %1 线路表"));
    // The page-sum flag is kept inside the title: a leading tab stands for true. Loading takes the
    // tab off again and sets bPageSum, so the title seen by the program never shows it.
    EXPECT_EQ(ReadString(&db, QStringLiteral("Select sFna From TqFormList Where nForm=1")),
              QStringLiteral("\tit's %1 线路表"));
    EXPECT_EQ(load(5, 2).m_columns.size(), 1);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

TEST_F(FormTablesDb, RowsComeBackInColumnBlockAndNotePositionOrder)
{
    // The rows go in as 2, 0, 1, so a load without a sort by nCol would most likely give them back
    // in the wrong order.
    for (int col : {2, 0, 1})
        exec(QStringLiteral("Insert Into TqFormFormula Values(5,1,%1,100,1010,0,0,'c%1')").arg(col));
    // The first position number outranks the second: a1 (1,1) and a2 (1,2) come before b (2,1),
    // though b is inserted first. Sorting by the second number first would give a1, b, a2.
    exec(QStringLiteral("Insert Into TqFormTopWord Values(5,1,2,1,2,1,'b')"));
    exec(QStringLiteral("Insert Into TqFormTopWord Values(5,1,1,2,1,2,'a2')"));
    exec(QStringLiteral("Insert Into TqFormTopWord Values(5,1,1,1,1,1,'a1')"));
    // Side, then row, then the per cent in the two low digits.
    const char *notes[] = {"1,0,1005,0,0,'t'", "0,1,350,0,0,'h1b'", "0,1,1020,0,0,'h1a'", "0,0,1090,0,0,'h0'"};
    for (const char *n : notes)
        exec(QStringLiteral("Insert Into TqFormHeadNote Values(5,1,%1,'')").arg(QLatin1String(n)));

    CFormStruct s;
    s.SetKeys(&db, 5, 1);
    ASSERT_EQ(s.LoadColumns(), 3);
    EXPECT_EQ(s.m_columns[0].sFormula + s.m_columns[1].sFormula + s.m_columns[2].sFormula, QStringLiteral("c0c1c2"));
    ASSERT_EQ(s.LoadTopWords(), 3);
    EXPECT_EQ(s.m_topWords[0].sWords + s.m_topWords[1].sWords + s.m_topWords[2].sWords, QStringLiteral("a1a2b"));
    ASSERT_EQ(s.LoadHeadNotes(), 4);
    QStringList order;
    for (const CFormHeadNote &n : std::as_const(s.m_headNotes))
        order << n.sNote;
    // h1a holds 1020 and h1b holds 350, that is 20 and 50 per cent, so h1a comes first. Sorting by
    // the whole number would put 350 before 1020 and swap them.
    EXPECT_EQ(order, (QStringList{"h0", "h1a", "h1b", "t"}));
}

// The struct starts filled, so the test sees what a load without rows changes. LoadListRow answers
// false and resets the list fields but leaves the columns alone; LoadColumns then answers 0, which
// means no rows rather than an error, and empties its array.
TEST_F(FormTablesDb, AFormNotStoredLoadsNothingAndKeepsTheArrays)
{
    CFormStruct s = sample(5, 9);
    EXPECT_EQ(s.LoadListRow(), false);
    EXPECT_EQ(s.nOpen, 0);
    EXPECT_EQ(s.nTopNum, 0);
    EXPECT_TRUE(s.sFna.isEmpty());
    EXPECT_FALSE(s.bPageSum);
    EXPECT_EQ(s.m_columns.size(), 2);
    EXPECT_EQ(s.LoadColumns(), 0);
    EXPECT_TRUE(s.m_columns.isEmpty());
}

// The tables hold 200, 100 and 20 bytes of GBK text (a Chinese character
// takes two): a longer text is refused with a message before anything is
// deleted; one that fits exactly is kept whole.
TEST_F(FormTablesDb, TextsLongerThanTheirColumnsAreRefusedBeforeAnythingIsDeleted)
{
    const CFormStruct kept = sample(5, 1);
    CFormStruct stored = kept;
    store(stored);
    // The descriptor is 20 bytes in GBK: two for the Chinese character and 18 for the rest. With
    // 181 more it makes 201, one too many for the column, and with 180 it fits exactly.
    const QString descriptor = QStringLiteral("名/STRING/LEFT/00/0/");
    const struct
    {
        std::function<void(CFormStruct &)> change;
        QString message;
    } cases[] = {
        {[](CFormStruct &s) { s.sFna = QString(100, QChar(u'电')); },
         QStringLiteral("表格标题“%1”超过199个字符！").arg(QString(100, QChar(u'电')))},
        {[&](CFormStruct &s) { s.m_columns[1].sFormula = descriptor + QString(181, u'x'); },
         QStringLiteral("第2栏的定义超过200个字符！")},
        {[](CFormStruct &s) { s.m_topWords[0].sWords = QStringLiteral("a") + QString(50, QChar(u'字')); },
         QStringLiteral("栏头“a%1”超过100个字符！").arg(QString(50, QChar(u'字')))},
        {[](CFormStruct &s) { s.m_headNotes[0].sNote = QStringLiteral("制表单位名称很长的标签"); },
         QStringLiteral("表头表尾的提示“制表单位名称很长的标签”超过20个字符！")},
        {[](CFormStruct &s) { s.m_headNotes[1].sWords = QString(201, u'w'); },
         QStringLiteral("表头表尾的内容“%1”超过200个字符！").arg(QString(201, u'w'))},
    };
    // Each round starts from a fresh copy with one text too long, so the single message must
    // belong to that text. The definition stored before the loop has to survive the refusal in
    // full.
    for (const auto &c : cases) {
        messages.clear();
        CFormStruct s = kept;
        c.change(s);
        EXPECT_FALSE(s.StoreDefinition());
        EXPECT_EQ(messages.texts(), QStringList{c.message});
        EXPECT_TRUE(load(5, 1).IsEqual(kept));
    }
    // SaveColumns makes the length check itself, so a caller that bypasses StoreDefinition cannot
    // lose the stored columns to a long text either.
    CFormStruct wide = kept;
    wide.m_columns[0].sFormula = descriptor + QString(181, u'x');
    EXPECT_FALSE(wide.SaveColumns()) << "a table saved alone refuses too";
    EXPECT_TRUE(load(5, 1).IsEqual(kept));

    messages.clear();
    CFormStruct full = kept;
    // The flag costs the title one byte for its tab, hence the limit of 199 in the message above.
    // Without it, 100 Chinese characters fill the 200 bytes exactly.
    full.bPageSum = false;
    full.sFna = QString(100, QChar(u'电'));
    full.m_columns[1].sFormula = descriptor + QString(180, u'x');
    full.m_topWords[0].sWords = QString(50, QChar(u'字'));
    full.m_headNotes[0].sNote = QStringLiteral("制表单位名称很长的标");
    ASSERT_TRUE(full.StoreDefinition());
    EXPECT_TRUE(load(5, 1).IsEqual(full));
    EXPECT_EQ(messages.count(), 0);
}

// Each array shrinks before its save, so an old row left behind would make the loaded definition
// differ. The top words become empty, and saving an empty array must still remove the old rows.
TEST_F(FormTablesDb, SavingReplacesTheRowsOfTheKey)
{
    CFormStruct s = sample(5, 1);
    store(s);
    s.m_columns.removeFirst();
    s.m_topWords.clear();
    s.m_headNotes.removeLast();
    EXPECT_TRUE(s.SaveColumns());
    EXPECT_TRUE(s.SaveTopWords());
    EXPECT_TRUE(s.SaveHeadNotes());
    EXPECT_TRUE(load(5, 1).IsEqual(s));
    // The column left over was at position 1 before. Its nCol comes from its place in the array,
    // so it is now 0, and the count of 1 also shows that the former row 0 is gone.
    EXPECT_EQ(count(QStringLiteral("TqFormFormula"), QStringLiteral("nCol=0")), 1) << "renumbered from 0";
}

// A column that the table refuses half-way must not cost the columns
// stored before.
TEST_F(FormTablesDb, AFailedSaveKeepsTheRowsStoredBefore)
{
    // The table is made again with a check that admits nCol 0 and 1 only. The two columns of the
    // sample can be stored, while a third is refused by the database itself and not by a check
    // made beforehand.
    exec(QStringLiteral("Drop Table TqFormFormula"));
    exec(QStringLiteral("Create Table TqFormFormula (nFlag int, nForm int, nCol int, nType int, nFact int, "
                        "nLess int, nMore int, sFormula varchar(200), CHECK (nCol < 2))"));
    CFormStruct s = sample(5, 1);
    store(s);
    CFormStruct longer = s;
    // The changed nMore makes a partial save visible: if the first row had been replaced before
    // the third failed, the comparison with s would not hold.
    longer.m_columns[0].nMore = 9;
    longer.m_columns.append(s.m_columns[0]);
    EXPECT_FALSE(longer.SaveColumns());
    EXPECT_EQ(messages.count(), 1);
    EXPECT_TRUE(load(5, 1).IsEqual(s));
}

// Two workstations storing one form at once: the second waits for the
// first and replaces its rows, the list row included.
TEST_F(FormTablesDb, TwoConnectionsStoringOneFormAtOnceLeaveOneCopy)
{
    CDatabase workstation;
    ASSERT_TRUE(workstation.Open(source.source(), QStringLiteral("wxp00012024")));
    CFormStruct first = sample(5, 1);
    CFormStruct second = sample(5, 1);
    // Binds the second definition to its own connection. On the shared one it would be inside the
    // same transaction and would have nothing to wait for.
    second.SetKeys(&workstation, 5, 1);
    second.sFna = QStringLiteral("第二个");
    second.m_columns.removeFirst();

    // The outer transaction keeps the locks of the first store until the commit below, which gives
    // the second connection something to wait on.
    ASSERT_TRUE(db.BeginTrans());
    ASSERT_TRUE(first.StoreDefinition());
    bool stored = false;
    std::thread other([&] { stored = second.StoreDefinition(); });
    // The commit must not come before the second store is seen waiting. Otherwise the two could
    // run one after the other and the test would pass without any overlap.
    EXPECT_TRUE(source.awaitLockWaiter());
    ASSERT_TRUE(db.CommitTrans());
    other.join();

    // The thread writes this variable, so it is read only after the join.
    EXPECT_TRUE(stored);
    EXPECT_EQ(count(QStringLiteral("TqFormList"), QStringLiteral("nFlag=5 And nForm=1")), 1);
    // load() works on db, so the expected definition is pointed at the same connection before the
    // comparison.
    second.m_pDatabase = &db;
    EXPECT_TRUE(load(5, 1).IsEqual(second));
    EXPECT_EQ(messages.count(), 0);
}

// When a transaction is already open, SaveColumns joins it and leaves it open. The rollback can
// therefore bring back both columns; a commit inside the save would have made the empty list
// final.
TEST_F(FormTablesDb, UnderTheCallersTransactionTheCallerDecides)
{
    CFormStruct s = sample(5, 1);
    store(s);
    ASSERT_TRUE(db.BeginTrans());
    CFormStruct emptied = s;
    emptied.m_columns.clear();
    EXPECT_TRUE(emptied.SaveColumns());
    EXPECT_TRUE(db.engine()->inTransaction());
    ASSERT_TRUE(db.Rollback());
    EXPECT_EQ(load(5, 1).m_columns.size(), 2);
}

// With no row of kind 6, the given definition becomes the stored default: number 4 gives way to 0,
// nOpen turns from 0 to 1 and the page-sum flag set by the sample is cleared.
TEST_F(FormTablesDb, AKindWithoutStoredFormsStoresThisOneAsItsListedFormZero)
{
    CFormStruct s = sample(6, 4);
    s.nOpen = 0;
    EXPECT_EQ(s.SelectOpenFormAndLoad(), true);
    EXPECT_EQ(s.nForm, 0);
    EXPECT_EQ(s.nOpen, 1);
    EXPECT_FALSE(s.bPageSum);
    EXPECT_TRUE(load(6, 0).IsEqual(s));
    EXPECT_EQ(count(QStringLiteral("TqFormList"), QStringLiteral("nFlag=6")), 1);
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(FormTablesDb, TheKindKeepsExactlyOneListedForm)
{
    // With several forms listed, the lowest number wins: 4 and 2 are listed, 2 stays and 4 loses
    // its mark, although 4 was inserted first. Without a listed form, only form 0 may be promoted;
    // if it is absent, the load fails, nForm is still set to 0 and form 3 stays unlisted.
    const struct
    {
        const char *name;
        QList<QPair<int, int>> rows; // (nForm, nOpen)
        int form;
        bool loaded;
        QList<int> listedAfter;
    } cases[] = {
        {"one listed", {{3, 0}, {2, 1}}, 2, true, {2}},
        {"several listed", {{4, 1}, {1, 0}, {2, 1}}, 2, true, {2}},
        {"none listed: form 0 becomes listed", {{3, 0}, {0, 0}}, 0, true, {0}},
        {"none listed and no form 0", {{3, 0}}, 0, false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("Delete From TqFormList"));
        for (const auto &[form, open] : c.rows)
            exec(QStringLiteral("Insert Into TqFormList Values(7,%1,'表%1',%2,1)").arg(form).arg(open));
        // A listed form of another kind, which the clearing of marks in kind 7 must not touch.
        exec(QStringLiteral("Insert Into TqFormList Values(8,9,'另一类',1,1)"));
        CFormStruct s;
        // No case has a form 5, so the number found afterwards must come from the selection.
        s.SetKeys(&db, 7, 5);
        EXPECT_EQ(s.SelectOpenFormAndLoad(), c.loaded);
        EXPECT_EQ(s.nForm, c.form);
        QList<int> listed;
        for (int form = 0; form < 10; ++form) {
            if (count(QStringLiteral("TqFormList"), QStringLiteral("nFlag=7 And nOpen=1 And nForm=%1").arg(form)))
                listed << form;
        }
        EXPECT_EQ(listed, c.listedAfter);
        EXPECT_EQ(count(QStringLiteral("TqFormList"), QStringLiteral("nFlag=7")), c.rows.size()) << "nothing added";
        EXPECT_EQ(count(QStringLiteral("TqFormList"), QStringLiteral("nFlag=8 And nOpen=1")), 1);
    }
    EXPECT_EQ(messages.count(), 0);
}

// Adds page settings to a stored definition and counts the rows of both under one key. The page
// tables hold the form number as text in SFIELDMODE, the form tables hold it as the number nForm,
// so rowsOf needs two conditions.
class DeleteStoredFormDb : public FormTablesFixture
{
protected:
    // The definition and the page settings of (flag, form).
    void storeWithPageSettings(int flag, int form)
    {
        CFormStruct s = sample(flag, form);
        store(s);
        CFormPageSet page;
        page.m_widths = {80, 120};
        page.Save(&db, flag, QString::number(form));
    }

    // Rows of the key in the seven tables, definition first.
    QList<int> rowsOf(int flag, int form)
    {
        const QString key = QStringLiteral("nFlag=%1 And nForm=%2").arg(flag).arg(form);
        const QString mode = QStringLiteral("nFlag=%1 And SFIELDMODE='%2'").arg(flag).arg(form);
        return {count(QStringLiteral("TqFormList"), key),     count(QStringLiteral("TqFormFormula"), key),
                count(QStringLiteral("TqFormTopWord"), key),  count(QStringLiteral("TqFormHeadNote"), key),
                count(QStringLiteral("FIELDWIDTH"), mode),    count(QStringLiteral("TQPAGESET"), mode),
                count(QStringLiteral("TQFONT"), mode)};
    }
};

TEST_F(DeleteStoredFormDb, RemovesTheDefinitionAndThePageSettingsOfThatFormOnly)
{
    storeWithPageSettings(7, 1);
    // Form 11 begins with the same digit as form 1, which would expose a delete that matched the
    // text key by its beginning. The next line does the same for the kind.
    storeWithPageSettings(7, 11);
    storeWithPageSettings(8, 1);
    // One list row, two columns, one block and two notes from sample(), then two widths, one
    // page-settings row and four fonts.
    const QList<int> full = {1, 2, 1, 2, 2, 1, 4};
    ASSERT_EQ(rowsOf(7, 1), full);

    EXPECT_TRUE(DeleteStoredForm(7, 1, &db));
    EXPECT_EQ(rowsOf(7, 1), QList<int>(7, 0));
    EXPECT_EQ(rowsOf(7, 11), full);
    EXPECT_EQ(rowsOf(8, 1), full);
    EXPECT_EQ(messages.count(), 0);
}

// The missing notes table makes the delete fail, and the other three form tables must keep their
// rows. The page settings stay too, since a form that still exists needs them.
TEST_F(DeleteStoredFormDb, ADefinitionThatCannotBeDeletedWhollyStaysWithItsPageSettings)
{
    storeWithPageSettings(7, 1);
    exec(QStringLiteral("Drop Table TqFormHeadNote"));
    EXPECT_FALSE(DeleteStoredForm(7, 1, &db));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.texts()[0].contains(QStringLiteral("TqFormHeadNote")));
    const QList<int> rows = rowsOf(7, 1);
    EXPECT_EQ(rows.mid(0, 3), (QList<int>{1, 2, 1}));
    EXPECT_EQ(rows[3], -1) << "its table is gone";
    EXPECT_EQ(rows.mid(4), (QList<int>{2, 1, 4}));
}

// Page settings count for less than the definition: a failure there is reported once, yet the
// delete goes on and still answers true.
TEST_F(DeleteStoredFormDb, AMissingPageSettingsTableDoesNotKeepTheFormAlive)
{
    storeWithPageSettings(7, 1);
    exec(QStringLiteral("Drop Table FIELDWIDTH"));
    EXPECT_TRUE(DeleteStoredForm(7, 1, &db));
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(count(QStringLiteral("TqFormList"), QStringLiteral("nFlag=7")), 0);
    EXPECT_EQ(count(QStringLiteral("TQFONT"), QStringLiteral("nFlag=7")), 0) << "the next statements still run";
}

} // namespace
