// A report window for the tests: the report template's window (frame and
// view panes) on a document that holds the given image, opened offscreen
// at a fixed size without a main frame.
#pragma once

#include "MessageRecorder.h"

#include "report/model/CTqbbDoc.h"
#include "report/view/CTqbbChildFrm.h"
#include "report/view/CTqbbView.h"
#include "report/view/ReportSplitter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class ReportWindowFixture : public testing::Test
{
protected:
    // A window of 900 x 600 pixels on the image.
    void Open(const CTqbbData &image, QSize size = QSize(900, 600))
    {
        auto *made = new CTqbbDoc;
        made->LoadImage(image);
        made->m_strParentPath = QStringLiteral("/tmp/sample.KRZ");
        made->TakeSavedImage();
        Show(made, size);
    }

    // A window on a document read already.
    void Show(CTqbbDoc *read, QSize size = QSize(900, 600))
    {
        doc = read;
        frame = new CTqbbChildFrm;
        frame->setView(new CTqbbView(doc));
        frame->resize(size);
        frame->show();
        View()->onInitialUpdate();
        View()->setFocus();
        Settle();
    }

    void TearDown() override { Close(); }

    // Closes the window; its document goes with its last view.
    void Close()
    {
        delete frame;
        frame = nullptr;
        doc = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    CTqbbView *View() const { return frame->Splitter()->Pane(0, 0); }

    static void Settle()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // The window as shown, saved beside the test program.
    QImage SaveShot(QWidget *widget, const QString &name) const
    {
        Settle();
        const QImage shot = widget->grab().toImage();
        shot.save(QDir(QCoreApplication::applicationDirPath()).filePath(name));
        return shot;
    }

    // The report as a report file holds it. The cursor travels in the file
    // too, and undo leaves it where each edit began: it is written where
    // the report was opened.
    QByteArray Krz() const
    {
        CTqbbData image = doc->Image();
        ReportCursor().StoreIn(image);
        const QString path = krzDir.filePath(QStringLiteral("image.KRZ"));
        EXPECT_TRUE(image.SaveFile(path));
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    MessageRecorder messages;
    QTemporaryDir krzDir;
    CTqbbDoc *doc = nullptr;
    CTqbbChildFrm *frame = nullptr;
};
