// The find dialog of lists and its history in the settings tree.
#include "MessageRecorder.h"
#include "ScopedProgramFolder.h"
#include "store/SettingsTree.h"
#include "toolkit/lists/CListFindDlg.h"
#include "ui/ControlIds.h"

#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

class ListFindDlgTest : public testing::Test
{
protected:
    // The window title is the last part of the settings key under which the history is kept.
    ListFindDlgTest() { owner.setWindowTitle(QStringLiteral("操作员管理")); }

    // Opens a find dialog of the owner, enters the text and presses OK;
    // true when the dialog closed.
    bool Find(const QString &text, QStringList *offered = nullptr)
    {
        // Allocated on the heap because the owner deletes its children; a dialog on the stack
        // would need to go before the owner does.
        auto *dialog = new CListFindDlg(1, &owner); // the owner deletes it
        dialog->InitDialog();
        auto *combo = FindControlAs<QComboBox>(dialog, CListFindDlg::IdTarget);
        if (offered) {
            // Taken before OnOK, so it holds the history offered to the user and not the text
            // about to be added.
            offered->clear();
            for (int i = 0; i < combo->count(); ++i)
                offered->append(combo->itemText(i));
        }
        combo->setEditText(text);
        dialog->OnOK();
        return dialog->result() == QDialog::Accepted && dialog->Target() == text;
    }

    QStringList Stored() const
    {
        // A new tree reads the file each time, so only what the dialog has really written shows
        // up.
        const SettingsTree tree(folder.filePath(QStringLiteral("settings.ini")));
        const QString key = QStringLiteral("Software\\ZuZuzav\\TqListCtrl\\操作员管理");
        QStringList texts;
        for (const QString &name : tree.valueNames(key))
            texts.append(tree.value(key, name).value_or(QString()));
        return texts;
    }

    ScopedProgramFolder folder;
    MessageRecorder messages;
    QWidget owner;
};

TEST_F(ListFindDlgTest, ShowsTheColumnAndKeepsAnEmptyTargetOpen)
{
    // Columns count from 0 inside and from 1 in the note, so column 2 is shown as 3.
    CListFindDlg dialog(2, &owner);
    dialog.InitDialog();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("在列表框中查找"));
    EXPECT_EQ(FindControlAs<QLabel>(&dialog, CListFindDlg::IdNote)->text(), QStringLiteral("注：在第 3 栏中查找"));
    dialog.OnOK();
    // An empty target is turned down without a message, and nothing enters the history.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_TRUE(Stored().isEmpty());
}

TEST_F(ListFindDlgTest, HistoryKeepsFiftyTargetsInTheirOrderAcrossARestart)
{
    QStringList entered;
    // One more than the history holds. A full history refuses new targets and does not push out
    // the oldest.
    for (int i = 1; i <= 51; ++i) {
        entered.append(QStringLiteral("目标%1").arg(i));
        ASSERT_TRUE(Find(entered.last()));
    }
    // Read back through a fresh settings object, as after a restart.
    EXPECT_EQ(Stored(), entered.mid(0, 50)) << "the 51st target is not kept";
    QStringList offered;
    // This target is already stored, so searching for it again adds nothing and does not move it
    // to another place.
    ASSERT_TRUE(Find(QStringLiteral("目标7"), &offered));
    EXPECT_EQ(offered, entered.mid(0, 50));
}

TEST_F(ListFindDlgTest, ATargetDifferingOnlyInCaseIsNotStoredAgain)
{
    ASSERT_TRUE(Find(QStringLiteral("abc")));
    // Matches abc without regard to case, and the spelling stored first stays.
    ASSERT_TRUE(Find(QStringLiteral("ABC")));
    ASSERT_TRUE(Find(QStringLiteral("abd")));
    EXPECT_EQ(Stored(), (QStringList{QStringLiteral("abc"), QStringLiteral("abd")}));
}

TEST_F(ListFindDlgTest, HistoryIsKeptPerCaption)
{
    CListFindDlg ofOwner(1, &owner);
    EXPECT_EQ(ofOwner.GetHistoryKey(), QStringLiteral("Software\\ZuZuzav\\TqListCtrl\\操作员管理"));
    QWidget untitled;
    // The caption comes from the window around the parent. That window has none, so the dialog
    // falls back to the fixed name, as does one with no parent at all.
    auto *inner = new QWidget(&untitled);
    CListFindDlg ofUntitled(1, inner);
    EXPECT_EQ(ofUntitled.GetHistoryKey(), QStringLiteral("Software\\ZuZuzav\\TqListCtrl\\Vorlan列表框"));
    CListFindDlg ofNone(1);
    EXPECT_EQ(ofNone.GetHistoryKey(), QStringLiteral("Software\\ZuZuzav\\TqListCtrl\\Vorlan列表框"));

    // Two dialogs without a caption share one history, so what one saves the other loads, while
    // the titled owner's stays empty.
    ofUntitled.SaveHistory(QStringLiteral("x"));
    EXPECT_EQ(ofNone.LoadHistory(), QStringList{QStringLiteral("x")});
    EXPECT_TRUE(ofOwner.LoadHistory().isEmpty());
}

} // namespace
