// Remembered dialog positions: the rows of group 9001 in the local parameter
// file, placing windows, and the dialogs that remember where they were left.
#include "db/CCsRecord.h"
#include "db/SqlHelpers.h"
#include "store/LocalParameterFile.h"
#include "toolkit/dialogs/CPosSaveDlg.h"
#include "toolkit/dialogs/CWinPosStore.h"

#include "ScopedProgramFolder.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks how window places are kept as numbered rows of text in a database file and put back on
// windows. The store tests fill its two parallel lists, ids and rectangles, directly or through
// Remember, then follow them through Save, Load, Find and the Restore calls. The file fixture
// gives a test its own temporary database, so rows can be seeded and read back past the store. The
// dialog tests use the one shared instance, emptied around each test, and follow a dialog from its
// stored place at opening to what OK or Cancel leaves there.
constexpr int kGroup = 9001;

class CWinPosStoreFile : public testing::Test
{
protected:
    // A fatal failure here makes googletest skip the test body, so no test runs on a database that
    // did not open.
    void SetUp() override
    {
        QString error;
        const QString file = dir.filePath(QStringLiteral("Wexdol.PST"));
        ASSERT_TRUE(LocalParameterFile::ensure(file, &error)) << error.toStdString();
        ASSERT_TRUE(dao.Open(file));
    }

    // The assertion returns from this helper only; after a failed insert the calling test goes on.
    void insert(int csn, const QString &value, int cs = kGroup)
    {
        CCsRecord row;
        row.Set(cs, csn, QString(), value);
        ASSERT_TRUE(CCsRecord(&dao).Insert(row));
    }
    // Reads the table directly, so a check sees what Save wrote and not the entries in memory.
    QString stored(int csn) { return CCsRecord(&dao).GetValue(kGroup, csn); }

    // Members are destroyed in reverse order, so the database object is gone before the temporary
    // folder is removed.
    QTemporaryDir dir;
    CDaoDatabase dao;
    CWinPosStore store;
};

// The last two numbers are the right and bottom edges, left + width and top + height: 10 + 100 =
// 110 and 20 + 200 = 220. Reading stops at the first thing that is not a number after white space,
// and the rest become 0, so "7 8 x 9" loses its 9 and a comma ends the reading after 7. A number
// too large for an int is held at 2147483647.
TEST(CWinPosStore, RectanglesAreWrittenAndReadAsFourIntegers)
{
    EXPECT_EQ(CWinPosStore::FormatRect(QRect(10, 20, 100, 200)), QStringLiteral("10 20 110 220"));
    const struct
    {
        const char *text;
        const char *reformatted;
    } cases[] = {
        {"10 20 110 220", "10 20 110 220"},  {" -5\t-6  7 8", "-5 -6 7 8"},
        {"7 8 x 9", "7 8 0 0"},              {"7,8,9,10", "7 0 0 0"},
        {"", "0 0 0 0"},                     {"abc", "0 0 0 0"},
        {"99999999999 0 1 2", "2147483647 0 1 2"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CWinPosStore::FormatRect(CWinPosStore::ParseRect(QString::fromUtf8(c.text))),
                  QString::fromUtf8(c.reformatted))
            << c.text;
}

TEST_F(CWinPosStoreFile, LoadReadsTheRowsOfItsGroup)
{
    // Inserted out of order, with a row of another group under the same number 800: the load has
    // to sort by number and keep to its own group.
    insert(801, QStringLiteral("5 6"));
    insert(800, QStringLiteral("10 20 110 220"));
    insert(802, QStringLiteral("abc"));
    insert(800, QStringLiteral("1 2 3 4"), 1202);
    // An entry from before the load, which a successful load must replace and not add to.
    store.m_ids = {999};
    store.m_rects = {QRect()};

    ASSERT_TRUE(store.Load(&dao));
    EXPECT_EQ(store.m_ids, (QList<int>{800, 801, 802}));
    QRect rect;
    EXPECT_EQ(store.Find(800, &rect), 0);
    EXPECT_EQ(rect, QRect(10, 20, 100, 200));
    EXPECT_EQ(store.Find(801, &rect), 1);
    // Compared as text because the missing edges read as 0 give a rectangle of negative size: its
    // width is 0 - 5.
    EXPECT_EQ(CWinPosStore::FormatRect(rect), QStringLiteral("5 6 0 0"));
    EXPECT_EQ(store.Find(999), -1);

    CDaoDatabase closed;
    EXPECT_FALSE(store.Load(&closed));
    EXPECT_FALSE(store.Load(nullptr));
    EXPECT_EQ(store.m_ids.size(), 3) << "a store that is not open leaves the entries";
}

// Stored rows that could not be read are not taken for none: the save
// writes nothing, where each entry would have gone in again beside its row.
TEST_F(CWinPosStoreFile, NothingIsSavedWhereTheStoredRowsCouldNotBeRead)
{
    insert(800, QStringLiteral("10 20 110 220"));
    // Reading the group fails (an integer overflow); writing goes through
    // to the table.
    for (const char *sql :
         {"Alter Table SysCsTab Rename To Kept",
          "Create View SysCsTab As Select * From Kept Where abs(-9223372036854775807 - 1) > 0",
          "Create Trigger KeptInsert Instead Of Insert On SysCsTab Begin "
          "Insert Into Kept(Cs,CsN,CsNa,CsVal) Values(new.Cs,new.CsN,new.CsNa,new.CsVal); End"})
        ASSERT_TRUE(dao.Execute(QString::fromLatin1(sql))) << sql;
    // Entry 800 has moved and 801 has no row, so a save that took the failed read for an empty
    // table would insert both, and the count would be 3 instead of 1.
    store.m_ids = {800, 801};
    store.m_rects = {QRect(15, 20, 100, 200), QRect(0, 0, 50, 60)};

    EXPECT_FALSE(store.Load(&dao));
    EXPECT_EQ(store.m_ids.size(), 2);
    store.Save(&dao);
    EXPECT_EQ(DaoSelectString(&dao, QStringLiteral("Select Count(*) From Kept")), QStringLiteral("1"));
}

// Only the top-left corner decides whether a stored row is rewritten. Entry 800 has a new size at
// the same corner and keeps its old text; 801 moved from 30 to 35 and is written whole, with its
// right edge at 35 + 100 = 135. Entry 802 has no row and is inserted, which makes four rows with
// the untouched 900.
TEST_F(CWinPosStoreFile, SaveRewritesMovedRowsOnlyAndInsertsNewOnes)
{
    insert(800, QStringLiteral("10 20 110 220"));
    insert(801, QStringLiteral("30 40 130 140"));
    insert(900, QStringLiteral("1 1 2 2"));
    store.m_ids = {800, 801, 802};
    store.m_rects = {QRect(10, 20, 300, 300), QRect(35, 40, 100, 100), QRect(0, 0, 50, 60)};

    store.Save(&dao);
    EXPECT_EQ(stored(800), QStringLiteral("10 20 110 220")) << "same top-left: the stored size stays";
    EXPECT_EQ(stored(801), QStringLiteral("35 40 135 140"));
    EXPECT_EQ(stored(802), QStringLiteral("0 0 50 60"));
    EXPECT_EQ(CCsRecord(&dao).GetValueByName(kGroup, 802, QString()), QStringLiteral("0 0 50 60"));
    EXPECT_EQ(stored(900), QStringLiteral("1 1 2 2")) << "rows of dialogs not shown are kept";
    QList<CCsRecord> rows;
    EXPECT_EQ(CCsRecord(&dao).ReadGroup(kGroup, rows), 4);
    EXPECT_EQ(store.m_ids.size(), 3) << "the entries stay as they were";

    CDaoDatabase closed;
    store.Save(&closed);
    store.Save(nullptr);
}

TEST_F(CWinPosStoreFile, PositionsSurviveASaveAndALoad)
{
    // Goes into the file as "120 80 320 180"; the second window has another size to show that the
    // stored one is not applied.
    QWidget window;
    window.setGeometry(120, 80, 200, 100);
    store.Remember(815, &window);
    store.Save(&dao);

    CWinPosStore next;
    ASSERT_TRUE(next.Load(&dao));
    ASSERT_EQ(next.m_ids.size(), 1);
    QWidget again;
    again.resize(50, 40);
    ASSERT_TRUE(next.Restore(815, &again));
    EXPECT_EQ(again.pos(), QPoint(120, 80));
    EXPECT_EQ(again.size(), QSize(50, 40)) << "only the place is restored";
}

TEST(CWinPosStore, RememberReplacesAndRestoreMovesOnly)
{
    CWinPosStore store;
    QWidget window;
    window.setGeometry(100, 120, 200, 100);
    store.Remember(5, &window);
    // Without a window nothing is remembered, so the Restore of 6 below finds no entry.
    store.Remember(6, nullptr);
    window.move(150, 160);
    store.Remember(5, &window);
    ASSERT_EQ(store.m_ids, QList<int>{5});
    EXPECT_EQ(store.m_rects.first(), window.frameGeometry());

    QWidget other;
    other.setGeometry(0, 0, 40, 30);
    EXPECT_FALSE(store.Restore(6, &other));
    EXPECT_FALSE(store.Restore(5, nullptr));
    EXPECT_EQ(other.pos(), QPoint(0, 0));
    EXPECT_TRUE(store.Restore(5, &other));
    EXPECT_EQ(other.geometry(), QRect(150, 160, 40, 30));
}

TEST(CWinPosStore, RestoreNearPlacesRelativeToTheReference)
{
    // The gap under the reference includes the style's title bar height, so the expected place is
    // worked out from the running style and screen.
    const int caption = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    QWidget reference;
    QWidget low;
    reference.setGeometry(100, 100, 400, 300);
    low.setGeometry(100, screenHeight - 100, 400, 80);
    struct Case
    {
        const char *name;
        int place;
        const QWidget *near;
        QPoint expected;
    };
    // The reference spans 100 to 500 across and 100 to 400 down. In its corner the 100 x 50 window
    // lands at 397, 347, a margin of 3 inside. Below it, the window is centred at 100 + (400 -
    // 100) / 2 = 250. The low reference ends 20 above the screen's bottom, so the window is pushed
    // up until its own bottom meets the edge. A place that moves nothing still returns true.
    const Case cases[] = {
        {"stored only", CWinPosStore::PlaceStoredOnly, &reference, QPoint(7, 9)},
        {"bottom-right corner", CWinPosStore::PlaceBottomRight, &reference, QPoint(500 - 3 - 100, 400 - 3 - 50)},
        {"below", CWinPosStore::PlaceBelow, &reference, QPoint(250, 400 + 6 + caption)},
        {"below, kept on the screen", CWinPosStore::PlaceBelow, &low, QPoint(250, screenHeight - 50)},
        {"unknown place", 12, &reference, QPoint(7, 9)},
    };
    CWinPosStore store;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.setGeometry(7, 9, 100, 50);
        EXPECT_TRUE(store.RestoreNear(1, &window, c.place, true, c.near));
        EXPECT_EQ(window.pos(), c.expected);
        EXPECT_EQ(window.size(), QSize(100, 50));
    }

    QWidget window;
    window.setGeometry(7, 9, 100, 50);
    store.Remember(1, &reference);
    EXPECT_TRUE(store.RestoreNear(1, &window, CWinPosStore::PlaceBottomRight, true, &low));
    EXPECT_EQ(window.pos(), QPoint(100, 100)) << "a stored position comes first";
}

// With no reference given the parent serves as one; without either, or without a window to move,
// the call returns false.
TEST(CWinPosStore, RestoreNearFallsBackToTheParentWindow)
{
    CWinPosStore store;
    QWidget orphan;
    orphan.setGeometry(7, 9, 100, 50);
    EXPECT_FALSE(store.RestoreNear(1, &orphan, CWinPosStore::PlaceBottomRight, true, nullptr));
    EXPECT_FALSE(store.RestoreNear(1, nullptr, CWinPosStore::PlaceBottomRight, true, nullptr));

    QWidget parent;
    parent.setGeometry(0, 0, 300, 200);
    // Qt::Window makes the child a top-level window of its own, so its position is in screen
    // coordinates like its parent's.
    QWidget child(&parent, Qt::Window);
    child.setGeometry(7, 9, 100, 50);
    EXPECT_TRUE(store.RestoreNear(1, &child, CWinPosStore::PlaceBottomRight, true, nullptr));
    EXPECT_EQ(child.pos(), QPoint(300 - 3 - 100, 200 - 3 - 50));
}

// A dialog that remembers its place, with a data check the test controls.
class PlacedDlg : public CPosSaveDlg
{
public:
    explicit PlacedDlg(int placement = 0, bool rememberOnCancel = true, QWidget *parent = nullptr)
        : CPosSaveDlg(kDialogId, parent)
    {
        m_nPlacement = placement;
        m_bRememberOnCancel = rememberOnCancel;
        resize(200, 100);
    }
    bool allow = true;

    static constexpr int kDialogId = 820;

protected:
    // OnOK asks this before it remembers the place and accepts.
    bool CheckData() override { return allow; }
};

class CPosSaveDlgTest : public testing::Test
{
protected:
    void SetUp() override
    {
        clearStore();
        main.setGeometry(0, 0, 600, 400);
    }
    void TearDown() override { clearStore(); }
    // The two lists are paired by index, so they are emptied together.
    static void clearStore()
    {
        CWinPosStore::Instance().m_ids.clear();
        CWinPosStore::Instance().m_rects.clear();
    }
    static void storePosition(const QRect &rect)
    {
        CWinPosStore::Instance().m_ids = {PlacedDlg::kDialogId};
        CWinPosStore::Instance().m_rects = {rect};
    }
    // Gives a null rectangle when there is no entry for the dialog.
    static QRect remembered()
    {
        QRect rect;
        return CWinPosStore::Instance().Find(PlacedDlg::kDialogId, &rect) >= 0 ? rect : QRect();
    }

    ScopedProgramFolder folder;
    QMainWindow main;
};

TEST_F(CPosSaveDlgTest, StoredPlaceInsideTheMainWindowIsRestored)
{
    // The stored size differs from the dialog's 200 x 100 to show that only the corner is used.
    storePosition(QRect(50, 60, 400, 400));
    PlacedDlg dlg;
    dlg.InitDialog();
    EXPECT_EQ(dlg.pos(), QPoint(50, 60));
    EXPECT_EQ(dlg.size(), QSize(200, 100));
}

// The main window covers 100 to 700 across and 100 to 500 down, far from the stored place. The
// dialog goes to half its width and height, 300, 200, and not to 400, 300.
TEST_F(CPosSaveDlgTest, PlaceOutsideTheMainWindowIsReplacedByHalfItsSize)
{
    main.move(100, 100);
    storePosition(QRect(2000, 1500, 200, 100));
    PlacedDlg dlg;
    dlg.InitDialog();
    const QRect area = main.frameGeometry();
    EXPECT_EQ(dlg.pos(), QPoint(area.width() / 2, area.height() / 2)) << "not offset by the main window's place";
}

TEST_F(CPosSaveDlgTest, NothingStoredLeavesThePlaceToQtOrPlacesNearTheMainWindow)
{
    main.move(100, 100);
    PlacedDlg unplaced;
    unplaced.InitDialog();
    // Qt sets WA_Moved once a widget is moved, so its absence shows that InitDialog chose no
    // place.
    EXPECT_FALSE(unplaced.testAttribute(Qt::WA_Moved)) << "shown centred over its parent";

    PlacedDlg dlg(CWinPosStore::PlaceBottomRight);
    dlg.InitDialog();
    const QRect area = main.frameGeometry();
    EXPECT_EQ(dlg.frameGeometry().bottomRight(), area.bottomRight() - QPoint(3, 3));
}

// Opened from another dialog it comes up over that dialog: a place left
// where that dialog stood another time is not taken (Qt centres it over
// that dialog), a place over it is. Nor does it come up past the screen's
// edge.
TEST_F(CPosSaveDlgTest, ItComesUpOverTheDialogItWasOpenedFromAndOnTheScreen)
{
    // Large enough to hold both stored places, so that only their relation to the login dialog
    // tells them apart: the first ends where the login begins, the second lies inside it.
    main.setGeometry(0, 0, 1000, 1000);
    QDialog login(&main);
    login.setGeometry(300, 300, 460, 300);
    login.show();
    const struct
    {
        QRect stored;
        bool taken;
    } cases[] = {{QRect(100, 150, 200, 100), false}, {QRect(350, 350, 200, 100), true}};
    for (const auto &c : cases) {
        storePosition(c.stored);
        PlacedDlg dlg(0, true, &login);
        dlg.show();
        if (c.taken)
            EXPECT_LE((dlg.geometry().topLeft() - c.stored.topLeft()).manhattanLength(), 4) << "its frame's width";
        else
            EXPECT_LE((dlg.geometry().center() - login.geometry().center()).manhattanLength(), 2);
    }

    const QRect screen = main.screen()->availableGeometry();
    // Starts 50 and 20 short of the screen's edges, so a 200 x 100 dialog would run off both. Only
    // its being wholly on the screen is checked, not where.
    storePosition(QRect(screen.right() - 50, screen.bottom() - 20, 200, 100));
    PlacedDlg low;
    low.show();
    EXPECT_TRUE(screen.contains(low.frameGeometry())) << "past the screen's edge";
}

// A refused check leaves the dialog unaccepted and the store without an entry; the same dialog can
// then be accepted once the check allows it.
TEST_F(CPosSaveDlgTest, OkRemembersOnlyWhenTheCheckAllows)
{
    PlacedDlg dlg;
    dlg.InitDialog();
    dlg.move(30, 40);
    dlg.allow = false;
    dlg.OnOK();
    EXPECT_EQ(CWinPosStore::Instance().Find(PlacedDlg::kDialogId), -1);
    EXPECT_NE(dlg.result(), QDialog::Accepted);

    dlg.allow = true;
    dlg.OnOK();
    EXPECT_EQ(remembered().topLeft(), QPoint(30, 40));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(CPosSaveDlgTest, CancelRemembersUnlessSwitchedOff)
{
    for (const bool rememberOnCancel : {true, false}) {
        // Without this the entry left by the first pass would be found in the second, which
        // expects none.
        clearStore();
        PlacedDlg dlg(0, rememberOnCancel);
        dlg.InitDialog();
        dlg.move(70, 80);
        dlg.reject();
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        EXPECT_EQ(CWinPosStore::Instance().Find(PlacedDlg::kDialogId) >= 0, rememberOnCancel);
    }
}

} // namespace
