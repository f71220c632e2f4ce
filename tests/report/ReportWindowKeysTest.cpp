// The keys of report windows in the program's frame: a list of the format
// bar closed, by a choice or without one, by the mouse or the keys, leaves
// the keys to the report, so that what is typed next lands in its current
// cell; Ctrl+F4 closes the active report window as its close box does,
// asking first for a report that was changed, wherever the focus is.
#include "GridImage.h"
#include "ReportFrameFixture.h"

#include "report/view/CTqbbFormatBar.h"
#include "report/view/CTqbbView.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

class ReportWindowKeys : public ReportFrameFixture
{
protected:
    // A report file of 3 x 3 empty cells in a window of its own.
    CTqbbChildFrm *OpenFile(const QString &name)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(GridImage(3, 3).SaveFile(path));
        EXPECT_TRUE(CBbDataType::OpenReport(path, false, -1, QString(), false));
        return qobject_cast<CTqbbChildFrm *>(frame->activeChild());
    }
    static CTqbbDoc *DocOf(const CTqbbChildFrm *window) { return qobject_cast<CTqbbDoc *>(window->view()->document()); }
    // The current cell's text as it shows, or with its codes.
    static QString CurrentText(const CTqbbDoc *doc, bool withCodes = false)
    {
        return doc->GetCellShowText(doc->Cursor().column, doc->Cursor().row, withCodes, false);
    }
    // The box's list dropped down by a click on its arrow, or by Alt+Down
    // in the box, and shown.
    static void ClickArrow(QComboBox *box)
    {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 6, box->height() / 2));
        QCoreApplication::processEvents();
    }
    static void PressAltDown(QComboBox *box)
    {
        box->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
        QCoreApplication::processEvents();
    }
    static QWidget *OpenList() { return QApplication::activePopupWidget(); }

    QTemporaryDir dir;
};

TEST_F(ReportWindowKeys, AFormatListClosedLeavesTheKeysToTheReport)
{
    CTqbbChildFrm *window = OpenFile(QStringLiteral("甲.KRZ"));
    ASSERT_TRUE(window);
    CTqbbDoc *doc = DocOf(window);
    CTqbbFormatBar *bar = window->FormatBar();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    const struct
    {
        const char *route;
        // The list dropped down and closed; whether it chose the next item.
        std::function<void(QComboBox *)> openAndClose;
        bool chooses;
    } routes[] = {
        {"clicked open, Esc",
         [](QComboBox *box) {
             ClickArrow(box);
             QTest::keyClick(box->view(), Qt::Key_Escape);
         },
         false},
        {"clicked open, a click on the report",
         [window](QComboBox *box) {
             ClickArrow(box);
             QWidget *list = OpenList();
             const QWidget *report = window->view();
             const QPoint spot = report->mapToGlobal(report->rect().bottomRight() - QPoint(20, 20));
             QTest::mouseClick(list, Qt::LeftButton, {}, list->mapFromGlobal(spot));
         },
         false},
        {"Alt+Down in the box, Esc",
         [](QComboBox *box) {
             PressAltDown(box);
             QTest::keyClick(box->view(), Qt::Key_Escape);
         },
         false},
        {"Alt+Down in the box, Down and Return",
         [](QComboBox *box) {
             PressAltDown(box);
             QTest::keyClick(box->view(), Qt::Key_Down);
             QTest::keyClick(box->view(), Qt::Key_Return);
         },
         true},
    };
    for (const auto &[name, box] : {std::pair{"size", bar->FontSizeBox()}, std::pair{"face", bar->FontNameBox()},
                                    std::pair{"zoom", bar->ZoomBox()}}) {
        for (const auto &route : routes) {
            SCOPED_TRACE(std::string(name) + ": " + route.route);
            const QString next = box->itemText(box->currentIndex() + 1);
            const int zoom = doc->Image().nScrFact;
            route.openAndClose(box);
            QCoreApplication::processEvents();
            ASSERT_EQ(OpenList(), nullptr);
            EXPECT_EQ(QApplication::focusWidget(), window->view());
            // A face or a size chosen goes into the cell text as its code.
            const QString cell = CurrentText(doc, true);
            EXPECT_EQ(cell.contains(QStringLiteral("\x1bO") + next), route.chooses && box == bar->FontNameBox());
            EXPECT_EQ(cell.contains(QStringLiteral("\x1bP") + next), route.chooses && box == bar->FontSizeBox());
            EXPECT_EQ(doc->Image().nScrFact, route.chooses && box == bar->ZoomBox() ? zoom + 25 : zoom);

            const QString before = CurrentText(doc);
            ASSERT_TRUE(PressKeyInWindow(frame, Qt::Key_3));
            EXPECT_EQ(CurrentText(doc), before + u'3');
        }
    }
    // The size list open over the window, as the operator sees it.
    ClickArrow(bar->FontSizeBox());
    QWidget *list = OpenList();
    ASSERT_TRUE(list);
    QImage shot = frame->grab().toImage();
    QPainter(&shot).drawPixmap(frame->mapFromGlobal(list->mapToGlobal(QPoint())), list->grab());
    shot.save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ReportWindowKeys-size-list.png")));
    QTest::keyClick(bar->FontSizeBox()->view(), Qt::Key_Escape);
}

// Two reports, 乙 in front and changed: Ctrl+F4 asks for it, from the
// report tree (the template box shown again with Alt+2) as from the
// report; Cancel keeps it. Then 甲, untouched, goes without a question.
TEST_F(ReportWindowKeys, CtrlF4ClosesTheActiveReportWindowAskingForItsChanges)
{
    CTqbbChildFrm *first = OpenFile(QStringLiteral("甲.KRZ"));
    CTqbbChildFrm *second = OpenFile(QStringLiteral("乙.KRZ"));
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(Press(Qt::Key_7));
    ASSERT_TRUE(DocOf(second)->IsModified());

    ASSERT_TRUE(Press(Qt::Key_2, Qt::AltModifier));
    CTqbbTree *tree = ReportTree();
    ASSERT_TRUE(tree);
    ASSERT_EQ(QApplication::focusWidget(), tree);
    messages.queueAnswer(IDCANCEL);
    ASSERT_TRUE(Press(Qt::Key_F4, Qt::ControlModifier));
    ASSERT_EQ(messages.count(), 1) << "asked from the tree";
    EXPECT_TRUE(messages.texts().first().endsWith(QStringLiteral("已被改变，存盘吗？")));
    EXPECT_EQ(Windows(), 2);
    EXPECT_EQ(frame->activeChild(), second);
    SaveWindowPng(frame, QStringLiteral("ReportWindowKeys-ctrl-f4"));

    second->view()->setFocus();
    messages.queueAnswer(IDNO);
    ASSERT_TRUE(Press(Qt::Key_F4, Qt::ControlModifier));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(messages.count(), 2);
    ASSERT_EQ(Windows(), 1);
    EXPECT_EQ(frame->activeChild(), first);

    ASSERT_TRUE(Press(Qt::Key_F4, Qt::ControlModifier));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Windows(), 0);
    EXPECT_EQ(messages.count(), 2) << messages.texts().join(u'\n').toStdString();
}

} // namespace
