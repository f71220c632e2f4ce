// The fee check and the summary upload as the operator runs them from the
// menu "设置" of the started program: a check that could not read the
// fee records says so and passes nothing, a check without its server tells
// that alone, a record of a card book the set does not hold is checked all
// the same, a repair tells how many records it mended, and an upload over
// records the repair could not mend asks first, naming them, and writes
// nothing when the operator declines.
#include "DatabaseOutage.h"
#include "DialogDriver.h"
#include "LastLogin.h"
#include "MessageBoxPicture.h"
#include "MessageRecorder.h"
#include "ScopedModalRunner.h"
#include "ScopedProgramFolder.h"
#include "TestText.h"

#include "db/CCsRecord.h"
#include "db/SqlHelpers.h"
#include "electricity/billing/CDlDfJobs.h"
#include "electricity/billing/DlSummaryUploadCommands.h"
#include "electricity/billing/CDlSumFileBox.h"
#include "electricity/master/module/CDlReportApp.h"
#include "res/CommandIds.h"
#include "shell/frame/CTqMainFrm.h"
#include "ui/MenuBuilder.h"
#include "ui/QtMessageBoxService.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {


// The notice of a repair that mended every record it was given.
QString AllMended(int records)
{
    return QStringLiteral("已重算并修正了%1条电量电费记录，电量电费记录和电量电费分类记录无误差！").arg(records);
}

// The program started as the administrator holding the right of the fee
// check and the upload; the year holds a customer's fee record of February
// whose energy fee (80.00) its per-category row does not give (70.00), in
// a month without tariffs, so that no recalculation can mend it.
class FeeCheckCommandsDb : public testing::Test
{
protected:
    explicit FeeCheckCommandsDb(TestDataSource::Engine engine = TestDataSource::Engine::UnderTest) : source(engine) {}

    void SetUp() override
    {
        DlFeeJobs::install(&feeJobs);
        DlSummaryUpload::install(&commands);
        ASSERT_TRUE(PrepareLastLogin(source, {QStringLiteral("Insert Into PWR Values ('101', '0062')")}));
        runner.Answer<CTqDlg>(PressOkToEveryDialog);
        runner.Answer<CDlSumFileBox>([this](CDlSumFileBox &box) {
            box.selectFile(upload);
            return int(QDialog::Accepted);
        });
        ASSERT_TRUE(app.InitInstance());
        frame = app.MainFrame();
        // The electricity tables are made at the login.
        for (const char *sql : {
                 "Insert Into KBook(KNO,NA) Values('0101001','一本')",
                 "Insert Into UserInfo(BCl,HO,KO,UO,WO,CCI,T0,T1,BState,DJCL0) "
                 "Values(0,'00000001','0101001','01','010101','0','202401','','1','01')",
                 "Insert Into DLDF(HO,KO,WO,UO,MT,T1,T2,CCI,JFDL,JBDF,DLDF,LLDF,DJDF,DYDL,QTDF,BC1,BC2) "
                 "Values('00000001','0101001','010101','01','202402','29','','0',160,0,80,0,0,0,0,0,0)",
                 "Insert Into DLDFPer(HO,KO,WO,UO,MT,DJCL,DL,DF,DJDL,DJDF,CCI,T2,LLDF,JBDF,DYDL,QTDF,BhDL,BhDF,SZN,"
                 "ZN,YE,BC1,BC2) Values('00000001','0101001','010101','01','202402','01',140,70,0,0,'0','',"
                 "0,0,0,0,0,0,0,0,0,0,0)",
             })
            ASSERT_TRUE(ExecSql(GetAppDatabase(), u8(sql))) << sql;
        upload = files.filePath(QStringLiteral("上报.wxprpt"));
        messages.clear();
    }
    void TearDown() override
    {
        if (frame) {
            frame->close();
            app.ExitInstance();
        }
        DlSummaryUpload::install(nullptr);
        DlFeeJobs::install(nullptr);
    }

    // Chooses the command in the menu "设置(&S)" of the menu bar, as the
    // operator clicks it.
    void Choose(int command)
    {
        QCoreApplication::processEvents();
        QMenu *settings = nullptr;
        for (QAction *action : frame->menuBar()->actions()) {
            if (action->text() == QStringLiteral("设置(&S)"))
                settings = action->menu();
        }
        ASSERT_TRUE(settings) << "the settings menu of the electricity tab";
        QAction *item = nullptr;
        for (QAction *action : settings->actions()) {
            if (MenuBuilder::commandOf(action) == command)
                item = action;
        }
        ASSERT_TRUE(item) << command;
        settings->popup(frame->menuBar()->mapToGlobal(QPoint(0, frame->menuBar()->height())));
        QCoreApplication::processEvents();
        if (command == Cmd::GenerateUpload)
            SaveWithMenuOpen(settings);
        const bool enabled = item->isEnabled();
        settings->hide();
        ASSERT_TRUE(enabled) << command;
        item->trigger();
        QCoreApplication::processEvents();
    }
    void SaveWithMenuOpen(QMenu *settings) const
    {
        QImage picture = frame->grab().toImage();
        QPainter painter(&picture);
        painter.drawPixmap(settings->pos() - frame->mapToGlobal(QPoint(0, 0)), settings->grab());
        picture.save(QCoreApplication::applicationDirPath() + QStringLiteral("/FeeCheckSettingsMenu.png"));
    }
    // Chooses the command with the program's own message boxes, each
    // answered "是" (or "确定") and its picture saved beside the test
    // binary as `png` with its number; the texts the boxes were given (a
    // box breaks a line too wide for it). Every box shows its texts whole;
    // those whose lines the box let Qt break anywhere are kept in
    // `wrapped`.
    QStringList ChooseInBoxes(int command, const QString &png)
    {
        RecordedBoxes boxes;
        MessageBoxService::install(&boxes);
        QTimer answering;
        QObject::connect(&answering, &QTimer::timeout, [this, &boxes, &png] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            EXPECT_EQ(CutTexts(box), QStringList{}) << box->text().toStdString();
            if (BoxBrokeLines(box))
                wrapped << boxes.texts.last();
            SaveWindowPng(box, QStringLiteral("%1-%2").arg(png).arg(boxes.texts.size()));
            QAbstractButton *yes = box->button(QMessageBox::Yes);
            (yes ? yes : box->button(QMessageBox::Ok))->click();
        });
        answering.start(20);
        Choose(command);
        answering.stop();
        MessageBoxService::install(&messages);
        return boxes.texts;
    }
    // The program's own boxes, each text kept as the program gave it.
    class RecordedBoxes final : public MessageBoxService
    {
    public:
        int show(const MessageRequest &request) override
        {
            texts << request.text;
            return boxes.show(request);
        }
        QStringList texts;

    private:
        QtMessageBoxService boxes;
    };
    QString StoredRows() const
    {
        return ReadString(GetAppDatabase(),
                            QStringLiteral("Select DJCL||':'||CAST(round(DF*100) AS INT) From DLDFPer Where HO='00000001'")).value();
    }

    QStringList wrapped;
    ScopedProgramFolder folder;
    TestDataSource source;
    MessageRecorder messages;
    ScopedModalRunner runner;
    CDlDfJobs feeJobs;
    DlSummaryUploadCommands commands;
    QTemporaryDir files;
    QString upload;
    CDlReportApp app;
    CTqMainFrm *frame = nullptr;
};

// A table the check reads that cannot be read (gone under another name):
// the statement box alone ends the check; no notice that all agree, and
// no upload file.
TEST_F(FeeCheckCommandsDb, ACheckThatCouldNotReadTheRecordsIsNoPass)
{
    for (const char *table : {"KBook", "DLDFPer"}) {
        SCOPED_TRACE(table);
        const QString name = QLatin1String(table);
        ASSERT_TRUE(ExecSql(GetAppDatabase(), QStringLiteral("Alter Table %1 Rename To %1Away").arg(name)));
        for (int command : {Cmd::FeeCheck, Cmd::GenerateUpload}) {
            messages.clear();
            Choose(command);
            const QStringList shown = messages.texts();
            ASSERT_EQ(shown.size(), 1) << command << ' ' << shown.join(u'\n').toStdString();
            EXPECT_TRUE(shown[0].contains(name)) << "the statement box: " << shown[0].toStdString();
        }
        EXPECT_FALSE(QFile::exists(upload));
        EXPECT_TRUE(CCsRecord(GetLocalDatabase()).GetValue(9009, 1).isEmpty()) << "no file chosen for good";
        ASSERT_TRUE(ExecSql(GetAppDatabase(), QStringLiteral("Alter Table %1Away Rename To %1").arg(name)));
    }
}

// A customer whose card book 11002 is not (yet) in the card-book table,
// which holds 11001, with a row 6.00 short of its record: the check lists
// him with his card-book number and the card book it names in the
// program's own box and mends him on "是", saying so; the next check finds
// every record in order.
TEST_F(FeeCheckCommandsDb, ARecordOfACardBookNotHeldIsCheckedAndNamed)
{
    for (const char *sql : {
             // The fixture's record in order: only the new one disagrees.
             "Update DLDFPer Set DF=80 Where HO='00000001'",
             "Insert Into KBook(KNO,NA) Values('11001','城关一本')",
             "Insert Into DirSheet(Cl,T,OPNO) Values('2','202401','101')",
             "Insert Into ElPrice(T,KNO,CL,PRI) Values('202401','01','0','0.5')",
             "Insert Into UserInfo(BCl,HO,KO,UO,WO,CCI,T0,T1,BState,DJCL0,DLPer0) "
             "Values(0,'00000002','1100201','01','010101','0','202401','','1','01',100)",
             "Insert Into DLDF(HO,KO,WO,UO,MT,T1,T2,CCI,DL000,DL001,BJDL0,JFDL,JBDF,DLDF,LLDF,DJDF,DYDL,QTDF,BC1,BC2) "
             "Values('00000002','1100201','010101','01','202402','29','','0',0,100,100,100,0,50,0,0,0,0,0,0)",
             "Insert Into DLDFPer(HO,KO,WO,UO,MT,DJCL,DL,DF,DJDL,DJDF,CCI,T2,LLDF,JBDF,DYDL,QTDF,BhDL,BhDF,SZN,"
             "ZN,YE,BC1,BC2) Values('00000002','1100201','010101','01','202402','01',100,44,0,0,'0','',"
             "0,0,0,0,0,0,0,0,0,0,0)",
         })
        ASSERT_TRUE(ExecSql(GetAppDatabase(), u8(sql))) << sql;

    EXPECT_EQ(ChooseInBoxes(Cmd::FeeCheck, QStringLiteral("FeeCheckCardBookNotHeld")),
              QStringList({u8("下列用户的电量电费记录和电量电费分类记录有误差：\n"
                              "00000002-202402（卡本号“1100201”所在的卡本“11002”不在卡本表中）\n要修正吗？"),
                           AllMended(1)}));
    EXPECT_EQ(ReadString(GetAppDatabase(),
                           QStringLiteral("Select DJCL||':'||CAST(round(DF*100) AS INT) From DLDFPer Where HO='00000002'")),
              QStringLiteral("01:5000"));
    EXPECT_EQ(ChooseInBoxes(Cmd::FeeCheck, QStringLiteral("FeeCheckCardBookNotHeld-after")),
              QStringList{u8("电量电费记录和电量电费分类记录无误差！")});
}

// The fixture's record (160 kWh, 80.00, its row 70.00) mended step by step
// as the repair's reasons lead: the tariff typed in without its period's
// row, the period without the meter readings, the readings without the
// customer's share of the energy in his tariff category, and that share.
TEST_F(FeeCheckCommandsDb, TheRepairsReasonsLeadToTheInputTheRecalculationLacks)
{
    const QString offered = u8("下列用户的电量电费记录和电量电费分类记录有误差：\n00000001-202402\n要修正吗？");
    const QString unmended = u8("下列用户的电量电费记录未能修正：\n00000001-202402：");
    const struct
    {
        const char *statement;
        const char *reason;
    } steps[] = {
        {"Insert Into ElPrice(T,KNO,CL,PRI) Values('202401','01','0','0.5')",
         "202402月没有电价表：作用期目录（DirSheet）中没有202402月或以前开始的电价表作用期（Cl='2'），"
         "电价表（ElPrice）中T='202401'的电价缺少其作用期行（Cl='2'，T='202401'）"},
        {"Insert Into DirSheet(Cl,T,OPNO) Values('2','202401','101')",
         "重新计算的电量电费与记录不符（重算/记录）：计费电量0/160，电量电费0.00/80.00；"
         "电量电费记录（DLDF）中没有抄表读数（DL000至DL121）"},
        {"Update DLDF Set DL000=1000,DL001=1160 Where HO='00000001'",
         "用户信息表（UserInfo）中户号“00000001”的用户没有分得电量的电价类别（DJCL0…与DLPer0…）"},
    };
    int shown = 0;
    for (const auto &step : steps) {
        ASSERT_TRUE(ExecSql(GetAppDatabase(), u8(step.statement))) << step.statement;
        EXPECT_EQ(ChooseInBoxes(Cmd::FeeCheck, QStringLiteral("FeeCheckReason%1").arg(++shown)),
                  QStringList({offered, unmended + u8(step.reason) + u'\n'}))
            << step.statement;
        EXPECT_EQ(StoredRows(), QStringLiteral("01:7000")) << step.statement;
    }
    ASSERT_TRUE(ExecSql(GetAppDatabase(), QStringLiteral("Update UserInfo Set DLPer0=100 Where HO='00000001'")));
    EXPECT_EQ(ChooseInBoxes(Cmd::FeeCheck, QStringLiteral("FeeCheckReason-mended")),
              QStringList({offered, AllMended(1)}));
    EXPECT_EQ(StoredRows(), QStringLiteral("01:8000"));
}

// Two records of a customer the repair mends, and the fixture's, which it
// cannot: the check counts the mended ones above the one left. Once the
// fixture's is in order, a repair of the two says so in one line; the
// upload, whose check reports nothing, goes from its question on to its
// file without it.
TEST_F(FeeCheckCommandsDb, TheRepairCountsTheRecordsItMended)
{
    for (const char *sql : {"Insert Into DirSheet(Cl,T,OPNO) Values('2','202401','101')",
                            "Insert Into ElPrice(T,KNO,CL,PRI) Values('202401','01','0','0.5')",
                            "Insert Into UserInfo(BCl,HO,KO,UO,WO,CCI,T0,T1,BState,DJCL0,DLPer0) "
                            "Values(0,'00000002','0101001','01','010101','0','202401','','1','01',100)"})
        ASSERT_TRUE(ExecSql(GetAppDatabase(), u8(sql))) << sql;
    for (const char *month : {"202402", "202403"}) {
        ASSERT_TRUE(ExecSql(GetAppDatabase(),
                            QStringLiteral("Insert Into DLDF(HO,KO,WO,UO,MT,T1,T2,CCI,DL000,DL001,BJDL0,JFDL,JBDF,DLDF,"
                                           "LLDF,DJDF,DYDL,QTDF,BC1,BC2) Values('00000002','0101001','010101','01',?,"
                                           "'28','','0',0,100,100,100,0,50,0,0,0,0,0,0)"),
                            {QLatin1String(month)}));
        ASSERT_TRUE(ExecSql(GetAppDatabase(),
                            QStringLiteral("Insert Into DLDFPer(HO,KO,WO,UO,MT,DJCL,DL,DF,DJDL,DJDF,CCI,T2,LLDF,JBDF,"
                                           "DYDL,QTDF,BhDL,BhDF,SZN,ZN,YE,BC1,BC2) Values('00000002','0101001',"
                                           "'010101','01',?,'01',100,44,0,0,'0','',0,0,0,0,0,0,0,0,0,0,0)"),
                            {QLatin1String(month)}));
    }
    const QString question = u8("下列用户的电量电费记录和电量电费分类记录有误差：\n");
    const QString two = u8("00000002-202402\n00000002-202403\n要修正吗？");
    EXPECT_EQ(ChooseInBoxes(Cmd::FeeCheck, QStringLiteral("FeeRepairCounted")),
              QStringList({question + u8("00000001-202402\n") + two,
                           u8("已重算并修正了2条电量电费记录。\n下列用户的电量电费记录未能修正：\n00000001-202402："
                              "重新计算的电量电费与记录不符（重算/记录）：计费电量0/160，电量电费0.00/80.00；"
                              "电量电费记录（DLDF）中没有抄表读数（DL000至DL121）\n")}));

    const auto spoil = [] {
        return ExecSql(GetAppDatabase(), QStringLiteral("Update DLDFPer Set DF=44 Where HO='00000002'"));
    };
    ASSERT_TRUE(ExecSql(GetAppDatabase(), QStringLiteral("Update DLDFPer Set DF=80 Where HO='00000001'")));
    ASSERT_TRUE(spoil());
    EXPECT_EQ(ChooseInBoxes(Cmd::FeeCheck, QStringLiteral("FeeRepairAllMended")),
              QStringList({question + two, AllMended(2)}));
    EXPECT_FALSE(wrapped.contains(AllMended(2))) << "the notice in one line, not its last characters on a line of their own";

    ASSERT_TRUE(spoil());
    messages.queueAnswer(IDYES);
    Choose(Cmd::GenerateUpload);
    EXPECT_EQ(messages.texts(), QStringList({question + two, u8("已成功地生成上报数据文件：") + upload + u8("！")}));
    EXPECT_EQ(ReadString(GetAppDatabase(),
                           QStringLiteral("Select Count(*) From DLDFPer Where HO='00000002' And round(DF*100)=5000")),
              QStringLiteral("2"))
        << "mended on the way";
}

TEST_F(FeeCheckCommandsDb, AnUploadOverRecordsTheRepairLeftWrongAsksFirst)
{
    const QString unmended = u8("下列用户的电量电费记录未能修正：\n00000001-202402：202402月没有电价表："
                                    "作用期目录（DirSheet）中没有202402月或以前开始的电价表作用期（Cl='2'）\n");
    const QString offered = u8("下列用户的电量电费记录和电量电费分类记录有误差：\n00000001-202402\n要修正吗？");

    // The check alone: repaired as far as it goes, and what is left told.
    messages.queueAnswer(IDYES);
    Choose(Cmd::FeeCheck);
    EXPECT_EQ(messages.texts(), QStringList({offered, unmended}));
    EXPECT_EQ(StoredRows(), QStringLiteral("01:7000"));

    // The upload asks before it writes the records as they are; declined,
    // nothing is written.
    const QString question = unmended + u8("这些用户的汇总数据按营业机构与按电价类别将不一致。\n仍要生成上报数据文件吗？");
    messages.clear();
    messages.queueAnswer(IDYES);
    messages.queueAnswer(IDNO);
    Choose(Cmd::GenerateUpload);
    EXPECT_EQ(messages.texts(), QStringList({offered, question}));
    EXPECT_EQ(messages.requests().value(1).buttons, MsgButtons::YesNo);
    EXPECT_FALSE(QFile::exists(upload));
    EXPECT_TRUE(CCsRecord(GetLocalDatabase()).GetValue(9009, 1).isEmpty());

    // Told and confirmed, the file is written.
    messages.clear();
    messages.queueAnswer(IDYES);
    messages.queueAnswer(IDYES);
    Choose(Cmd::GenerateUpload);
    EXPECT_EQ(messages.texts(),
              QStringList({offered, question, u8("已成功地生成上报数据文件：") + upload + u8("！")}));
    EXPECT_TRUE(QFile::exists(upload));
    EXPECT_EQ(CCsRecord(GetLocalDatabase()).GetValue(9009, 1), upload);
}

// On a server of its own, which the test stops.
class FeeCheckServerDb : public FeeCheckCommandsDb, public testing::WithParamInterface<DatabaseOutage::Kind>
{
protected:
    FeeCheckServerDb() : FeeCheckCommandsDb(TestDataSource::Engine::OwnServer) {}
};

// The check with its server ended or stopped: the loss alone, once, in the
// operator's words; the next action checks.
TEST_P(FeeCheckServerDb, ACheckWithoutItsServerTellsTheLossAlone)
{
    if (!TestDataSource::usesPostgres())
        GTEST_SKIP() << "an embedded database has no server to lose";
    {
        DatabaseOutage outage(source, GetAppDatabase()->engine(), kYear, GetParam());
        outage.Start();
        Choose(Cmd::FeeCheck);
        EXPECT_EQ(messages.texts(), QStringList{DatabaseOutage::Notice()})
            << messages.texts().join(u'|').toStdString();
    }
    EndOfAction();
    messages.clear();
    messages.queueAnswer(IDNO);
    Choose(Cmd::FeeCheck);
    EXPECT_EQ(messages.texts(),
              QStringList{u8("下列用户的电量电费记录和电量电费分类记录有误差：\n00000001-202402\n要修正吗？")})
        << messages.texts().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryKind, FeeCheckServerDb, testing::ValuesIn(DatabaseOutage::Kinds()), OutageKindName);

} // namespace
