// The program of ReportDeskFixture, operator 103 (no rights, so every
// report command is his) logged in. Report windows open as the tree opens
// them, and the operator's commands go through the frame's menu bar and
// keys; windows still open at the end close without saving.
#pragma once

#include "ReportDeskFixture.h"
#include "WindowTextFit.h"

#include "report/model/CTqbbDoc.h"
#include "report/module/CBbDataType.h"
#include "report/view/CRowColumnOpDlg.h"
#include "res/CommandIds.h"
#include "ui/ControlIds.h"
#include "ui/MenuBuilder.h"
#include "ui/View.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

class ReportFrameFixture : public ReportDeskFixture
{
protected:
    ReportFrameFixture() : ReportDeskFixture(QStringLiteral("103")) {}

    void TearDown() override
    {
        if (frame) {
            for (int i = 0; i < 8; ++i)
                messages.queueAnswer(IDNO);
            frame->mdiArea()->closeAllSubWindows();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        ReportDeskFixture::TearDown();
    }

    // A report table of the year database in a window of its own, as the
    // report tree opens it.
    CTqbbDoc *Open(int number, const QString &subNumber = QString())
    {
        return CBbDataType::OpenReport(QString(), true, number, subNumber, false);
    }
    QMdiSubWindow *WindowOf(const CTqbbDoc *doc) const
    {
        for (QMdiSubWindow *window : frame->mdiArea()->subWindowList()) {
            const auto *view = window->findChild<View *>();
            if (view && view->document() == doc)
                return window;
        }
        return nullptr;
    }
    // The window of `doc` in front, as a click on it brings it.
    void Activate(const CTqbbDoc *doc) const
    {
        frame->mdiArea()->setActiveSubWindow(WindowOf(doc));
        QCoreApplication::processEvents();
    }
    // Chooses the item of `command` in the menu bar as the operator does:
    // its popup shows first; false when it is greyed or not there.
    bool Choose(int command) const
    {
        for (QAction *top : frame->menuBar()->actions()) {
            QMenu *menu = top->menu();
            if (!menu || !top->isVisible())
                continue;
            emit menu->aboutToShow();
            for (QAction *item : menu->actions()) {
                if (MenuBuilder::commandOf(item) != command)
                    continue;
                if (!item->isEnabled())
                    return false;
                item->trigger();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return true;
            }
        }
        return false;
    }
    int Windows() const { return int(frame->mdiArea()->subWindowList().size()); }
    // "插入行栏" in the window of `doc` with the current cell where it is:
    // `rows` rows there, no column.
    bool InsertRows(const CTqbbDoc *doc, int rows)
    {
        runner.Answer<CRowColumnOpDlg>([rows](CRowColumnOpDlg &dialog) {
            FindControlAs<QLineEdit>(&dialog, CRowColumnOpDlg::IdRowCount)->setText(QString::number(rows));
            FindControlAs<QLineEdit>(&dialog, CRowColumnOpDlg::IdColumnCount)->setText(QStringLiteral("0"));
            FindControlAs<QAbstractButton>(&dialog, DlgId::Ok)->click();
            return dialog.result();
        });
        Activate(doc);
        return Choose(Cmd::InsertRowsColumns);
    }
};
