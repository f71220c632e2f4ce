// The program's writing commands swept over their reads: each command runs
// once for every read it makes, that read failing as a workstation meets
// it (SQLite: another workstation holds the year's file and the wait gives
// up; PostgreSQL: the server cancels the statement). Every run stores
// exactly what the command stores, or nothing after one message
// (ReadSweep). The fixture is small: one office, a few codes, a short
// network, two customers with a month of fees.
#include "DialogDriver.h"
#include "KeyPress.h"
#include "ReadSweep.h"
#include "SummaryFixture.h"

#include "core/JobProgress.h"
#include "db/ArchiveReader.h"
#include "db/ArchiveSection.h"
#include "electricity/billing/CDlSumFileBox.h"
#include "forms/document/CTqDoc.h"
#include "forms/document/CTqDocTemplate.h"
#include "forms/properties/CTqPublicPage1.h"
#include "forms/properties/CTqPublicSheet.h"
#include "shell/admin/CTransferItemList.h"
#include "shell/admin/CYearEndTransferDlg.h"
#include "toolkit/printing/CFormPageSet.h"
#include "ui/MdiChildFrame.h"
#include "ui/View.h"

#include "electricity/master/cardbooks/CCardBookEditDlg.h"
#include "electricity/master/cardbooks/CCardBookList.h"
#include "electricity/master/cardbooks/CCardBookListDlg.h"
#include "electricity/master/codes/CCodeTableEditDlg.h"
#include "electricity/master/codes/CCodeTableList.h"
#include "electricity/master/codes/CDepartDlg.h"
#include "electricity/master/codes/CPriceClassDlg.h"
#include "electricity/master/codes/CUserClassDlg.h"
#include "electricity/master/network/CElnetQueryDlg.h"
#include "electricity/master/network/CNetNodeEditDlg.h"
#include "electricity/master/network/CPowerNetworkDlg.h"
#include "electricity/master/network/CTablePeriodDlg.h"
#include "electricity/master/network/CTablePeriodList.h"
#include "res/DialogIds.h"
#include "toolkit/dialogs/CCheckEdit.h"
#include "toolkit/lists/ControlClipboardText.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>

namespace {

const QString kOtherSet = QStringLiteral("wxp00022024");

class ReadSweepDb;

// A writing command of the program: what it needs besides the fixture,
// how the operator runs it, the tables it writes, and whether it writes a
// file besides.
struct SweptCommand
{
    const char *name;
    std::function<void(ReadSweepDb &)> prepare;
    std::function<void(ReadSweepDb &)> run;
    QStringList tables;
    bool writesFile = false;
};

// Operator 101 holds the rights of the code tables, the card books, the
// network and the tariffs. Office 11 of branch company 1; industries 01
// and 02; tariff categories 01 and 02 with the tariffs of period 202401;
// card book 11001 with customers 000001 and 000002 (industry 01, tariff
// category 01, transformer 010101) and their fees of 202402; network
// period 202401: 01 ─ 0101 ─ 010101, 010102.
class ReadSweepDb : public SummaryFixture, public testing::WithParamInterface<SweptCommand>
{
protected:
    void SetUp() override
    {
        SummaryFixture::SetUp();
        grantAll();
        execAll({"Insert Into Dlco(KNO,NA) Values('1','一分公司')",
                 "Insert Into Depart(KNO,NA,ADR) Values('11','城区所','解放路1号')",
                 "Insert Into UserClass(KNO,NA) Values('01','工业')",
                 "Insert Into UserClass(KNO,NA) Values('02','商业')",
                 "Insert Into ElPriceCl(KNO,NA) Values('01','居民')",
                 "Insert Into ElPriceCl(KNO,NA) Values('02','非居民')",
                 "Insert Into DirSheet Values('2','202401','101')",
                 "Insert Into ElPrice(T,KNO,CL,PRI) Values('202401','01','0','0.5')",
                 "Insert Into KBook(KNO,NA) Values('11001','一本')",
                 "Insert Into Byq(KNO,NA) Values('01','S9')",
                 "Insert Into DirSheet Values('0','202401','101')",
                 "Insert Into Elnet(T,KNO,NA) Values('202401','01','城北变')",
                 "Insert Into Elnet(T,KNO,NA) Values('202401','0101','北一线')",
                 "Insert Into Elnet(T,KNO,NA) Values('202401','010101','一号变')",
                 "Insert Into Elnet(T,KNO,NA) Values('202401','010102','二号变')",
                 "Insert Into UserInfo(BCl,HO,KO,JO,WO,UO,BState,T0,T1) "
                 "Values(0,'000001','1100101','000001','010101','01','1','202401','')",
                 "Insert Into UserInfo(BCl,HO,KO,JO,WO,UO,BState,T0,T1) "
                 "Values(0,'000002','1100102','000002','010101','01','1','202401','')",
                 "Insert Into DLDF(HO,KO,JO,WO,UO,MT) Values('000001','1100101','000001','010101','01','202402')",
                 "Insert Into DLDF(HO,KO,JO,WO,UO,MT) Values('000002','1100102','000002','010101','01','202402')"});
        if (GetParam().prepare)
            GetParam().prepare(*this);
        messages.clear();
    }
    void TearDown() override
    {
        delete frameOf(document);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SummaryFixture::TearDown();
    }

public:
    using ElectricityFixture::app;
    using ElectricityFixture::db;
    using ElectricityFixture::exec;

    // Answers each code-table edit with the code and name given, once; the
    // next edit is cancelled.
    void typeCode(const char *code, const char *name)
    {
        runner.Answer<CCodeTableEditDlg>([code, name, typed = false](CCodeTableEditDlg &edit) mutable {
            if (std::exchange(typed, true))
                return int(QDialog::Rejected);
            const bool three = edit.DialogId() == 956;
            FindControlAs<QLineEdit>(&edit, three ? 1057 : 1059)->setText(QString::fromUtf8(code));
            FindControlAs<QLineEdit>(&edit, three ? 1058 : 1060)->setText(QString::fromUtf8(name));
            edit.OnOK();
            return edit.result();
        });
    }
    // A key in the code table's list, the row of the code selected first
    // as the operator sees it, in the list opened from its menu.
    template<class Dialog>
    void pressInCodeTable(const char *code, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        runner.Answer<Dialog>([code, key, modifiers](Dialog &dialog) {
            if (!*code || dialog.List()->SelectItemByText(QString::fromUtf8(code), false) >= 0)
                PressKey(dialog.List()->CurrentView(), key, QString(), modifiers);
            return int(QDialog::Rejected);
        });
        Dialog().DoModal();
    }
    // Answers each card-book edit with the number and name given, once.
    void typeCardBook(const char *number, const char *name)
    {
        runner.Answer<CCardBookEditDlg>([number, name, typed = false](CCardBookEditDlg &edit) mutable {
            if (std::exchange(typed, true))
                return int(QDialog::Rejected);
            FindControlAs<CCheckEdit>(&edit, CCardBookEditDlg::IdNumber)->setText(QString::fromUtf8(number));
            FindControlAs<CCheckEdit>(&edit, CCardBookEditDlg::IdName)->setText(QString::fromUtf8(name));
            edit.OnOK();
            return edit.result();
        });
    }
    // A key in the card-book list, the card book selected first; Ctrl+V
    // pastes what the clipboard holds.
    void pressInCardBooks(const char *code, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        runner.Answer<CCardBookListDlg>([code, key, modifiers](CCardBookListDlg &dialog) {
            if (!*code || dialog.List()->SelectItemsByText({QString::fromUtf8(code)}) == 1)
                PressKey(dialog.List()->CurrentView(), key, QString(), modifiers);
            return int(QDialog::Rejected);
        });
        CCardBookListDlg(Idd::CardBookList, CCardBookListDlg::Maintain).DoModal();
    }
    // Answers each node edit with the segment, name and model given, once.
    void typeNode(const char *segment, const char *name, const char *model = "")
    {
        runner.Answer<CNetNodeEditDlg>([segment, name, model, typed = false](CNetNodeEditDlg &edit) mutable {
            if (std::exchange(typed, true))
                return int(QDialog::Rejected);
            FindControlAs<QLineEdit>(&edit, 1012)->setText(QString::fromUtf8(segment));
            FindControlAs<QLineEdit>(&edit, 1013)->setText(QString::fromUtf8(name));
            if (*model) {
                auto *models = FindControlAs<QComboBox>(&edit, 1017);
                models->setCurrentIndex(models->findText(QString::fromUtf8(model)));
                FindControlAs<QLineEdit>(&edit, 1015)->setText(QStringLiteral("20230101"));
            }
            edit.OnOK();
            return edit.result();
        });
    }
    // A button of the network window opened at the node, the node selected
    // as the operator sees it.
    void clickInNetwork(const char *node, int button)
    {
        runner.Answer<CPowerNetworkDlg>([node, button](CPowerNetworkDlg &dialog) {
            if (dialog.List()->SelectItemByText(QString::fromUtf8(node), false) >= 0)
                FindControlAs<QPushButton>(&dialog, button)->click();
            return int(QDialog::Rejected);
        });
        CPowerNetworkDlg(db(), CPowerNetworkDlg::Maintain, QString::fromUtf8(node)).DoModal();
    }
    // A new period of the kind typed in its directory.
    void addPeriod(int kind, const char *month)
    {
        runner.Answer<CTablePeriodDlg>([month](CTablePeriodDlg &dialog) {
            dialog.List()->OnAdd();
            if (QLineEdit *editor = dialog.List()->LabelEditor()) {
                editor->setText(QString::fromUtf8(month));
                dialog.List()->EndLabelEdit(true);
            }
            return int(QDialog::Rejected);
        });
        CTablePeriodDlg(kind, 0, QString()).DoModal();
    }
    // Another account set of the data source with card book 12003 of
    // office 12 and its customer, cut in its card-book list.
    void cutInOtherSet()
    {
        CDatabase other;
        openOtherYear(other, kOtherSet, 2024);
        for (const char *sql : {"Insert Into Depart(KNO,NA) Values('12','二所')",
                                "Insert Into KBook(KNO,NA) Values('12003','二所三本')",
                                "Insert Into UserInfo(BCl,HO,KO,JO,WO,UO,BState,T0,T1) "
                                "Values(0,'000101','1200301','000101','010101','01','1','202401','')",
                                "Insert Into DLDF(HO,KO,JO,MT) Values('000101','1200301','000101','202402')"})
            ASSERT_TRUE(ExecSql(&other, QString::fromUtf8(sql))) << sql;
        exec(QStringLiteral("Insert Into Depart(KNO,NA) Values('12','二所')"));
    }
    void putCut()
    {
        ControlClipboardText text{true, kOtherSet, {QStringLiteral("12003")}};
        ASSERT_TRUE(text.Put(ControlClipboardText::Format(CCardBookList::kClipboardFormat), nullptr));
    }

    // The year before with a customer whose fees of December are settled,
    // his balance, a prepayment and two tariff periods, the later one in
    // force in December.
    void fillYearBefore()
    {
        openOtherYear(previous, kOtherYear, 2023);
        for (const char *sql :
             {"Insert Into UserInfo(BCl,HO,KO,JO,BState,T0,T1) Values(0,'000001','1100101','000001','1','202301','')",
              "Insert Into DLDF(HO,KO,JO,MT,OPNO1,OPNO2,CCI,T2,DLDF,BC1) "
              "Values('000001','1100101','000001','202312','101','101','1','20231205',50,50)",
              "Insert Into UserRest(JO,DfRest) Values('000001',5)",
              "Insert Into YSBook(JO,T,FPO,HO,MT,Rn,F,MY,OPNO0,OPNO1) "
              "Values('000001','1','F1','000001','202303',1,1,30,'101','101')",
              "Insert Into DirSheet(Cl,T) Values('2','202301')", "Insert Into DirSheet(Cl,T) Values('2','202307')",
              "Insert Into ElPrice(T,KNO,CL,PRI) Values('202301','01','0','0.4')",
              "Insert Into ElPrice(T,KNO,CL,PRI) Values('202307','01','0','0.45')"})
            ASSERT_TRUE(ExecSql(&previous, QString::fromUtf8(sql))) << sql;
        // The open year starts empty of customers.
        execAll({"Delete From UserInfo", "Delete From DLDF"});
    }
    // 系统 → 年末转账: "用户信息" chosen and carried.
    void carryOver()
    {
        runner.Answer<CYearEndTransferDlg>([](CYearEndTransferDlg &dialog) {
            CTransferItemList *list = dialog.List();
            for (int row = 0; row < list->GetItemCount(); ++row)
                list->SetItemSelected(row, list->GetItemText(row, 0) == QStringLiteral("用户信息"));
            dialog.OnOK();
            return int(QDialog::Rejected);
        });
        CYearEndTransferDlg(&app.m_accountDb).DoModal();
    }
    // Customer 000003 with a tariff of 0.50: the energy fee of his March
    // record (100 kWh, 50.00) is not what its per-category row gives.
    void spoilAFee()
    {
        execAll({"Update UserInfo Set DJCL0='01',DLPer0=100,CCI='0' Where HO='000001'",
                 "Delete From DLDF",
                 "Insert Into DLDF(HO,KO,JO,WO,UO,MT,T1,T2,CCI,DL000,DL001,BJDL0,JFDL,JBDF,DLDF,LLDF,DJDF,DYDL,QTDF,"
                 "BC1,BC2) Values('000001','1100101','000001','010101','01','202403','28','','0',0,100,100,100,0,50,0,"
                 "0,0,0,0,0)",
                 "Insert Into DLDFPer(HO,KO,JO,WO,UO,MT,DJCL,DL,DF,DJDL,DJDF,CCI,T2,LLDF,JBDF,DYDL,QTDF,BhDL,BhDF,"
                 "SZN,ZN,YE,BC1,BC2) Values('000001','1100101','000001','010101','01','202403','01',100,44,0,0,'0',"
                 "'',0,0,0,0,0,0,0,0,0,0,0)"});
    }
    // The open year holds the business office's year of the summary tests
    // in place of the fixture's rows, whose summaries have rows to sum.
    void becomeBusinessOffice()
    {
        execAll({"Delete From Dlco", "Delete From Depart", "Delete From UserClass", "Delete From ElPriceCl",
                 "Delete From DirSheet", "Delete From Elnet", "Delete From UserInfo", "Delete From DLDF"});
        FillBusinessYear(db());
    }
    // Answers the file box of the summary files with the file.
    void chooseFile(const QString &path)
    {
        runner.Answer<CDlSumFileBox>([path](CDlSumFileBox &box) {
            box.selectFile(path);
            return int(QDialog::Accepted);
        });
    }
    // An office's upload file, written from a year of its own.
    void writeOfficeFile()
    {
        FillBusinessYear(OpenYearDatabase(QStringLiteral("wxp00032024")).get());
        OpenAccountSet(source, QStringLiteral("wxp00032024"));
        bool checked = false;
        ASSERT_TRUE(exchange.GenerateUploadFile(account(), upload(), checked));
        OpenAccountSet(source, kYear);
        grantAll();
    }
    QString upload() const { return files.filePath(QStringLiteral("上报.wxprpt")); }
    // The summary file written, as its tables' rows in any order and the
    // header without the time of writing.
    QString writtenFile() const
    {
        QFile file(upload());
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("no file");
        ArchiveReader reader(&file);
        QStringList header;
        QString text;
        qint32 number = 0;
        for (int field = 0; field < 7; ++field) {
            const bool integer = field == 2 || field == 3;
            if (!(integer ? reader.readInt32(number) : reader.readText(text)))
                return QStringLiteral("damaged");
            if (field != 6)
                header << (integer ? QString::number(number) : text);
        }
        qint32 sections = 0;
        QStringList tables;
        for (reader.readInt32(sections); reader.ok() && sections-- > 0;) {
            ArchiveSection section;
            if (!section.ReadHeader(reader))
                return QStringLiteral("damaged");
            QStringList rows;
            for (qint32 row = 0; row < section.nRows; ++row) {
                QStringList values;
                double real = 0;
                for (qint32 i = 0; i < section.ColumnCount(); ++i) {
                    const bool read = i < section.nLongs                     ? reader.readInt32(number)
                                      : i < section.nLongs + section.nDoubles ? reader.readDouble(real)
                                                                              : reader.readText(text);
                    if (!read)
                        return QStringLiteral("damaged");
                    values << (i < section.nLongs                     ? QString::number(number)
                               : i < section.nLongs + section.nDoubles ? QString::number(real)
                                                                       : text);
                }
                rows << values.join(u'|');
            }
            rows.sort();
            tables << section.TableText() + u'\n' + rows.join(u'\n');
        }
        tables.sort();
        return header.join(u'|') + u'\n' + tables.join(u'\n');
    }

    // The forms' page settings, the local parameter file and the rights
    // of the network table.
    void prepareForms()
    {
        CFormPageSet::CreatePageSetTable(db());
        CFormPageSet::CreateFontTable(db());
        ASSERT_TRUE(app.OpenLocalDatabase());
        grant(QStringLiteral("101"), {QStringLiteral("1401")});
    }
    // 供电网络表 opened from its template for the network period, or null;
    // the document shown before is closed first.
    CTqDoc *openNetworkTable()
    {
        delete frameOf(std::exchange(document, nullptr));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        runner.Answer<CElnetQueryDlg>([](CElnetQueryDlg &query) {
            FindControlAs<QComboBox>(&query, 1189)->setCurrentIndex(0);
            query.OnOK();
            return query.result();
        });
        for (const auto &docTemplate : app.DocTemplates()) {
            auto *form = dynamic_cast<CTqDocTemplate *>(docTemplate.get());
            if (form && !form->m_entries.isEmpty() && form->m_entries.first().sName == QStringLiteral("供电网络表"))
                document = form->OpenForm(form->m_entries.first(), true, false, false);
        }
        return document;
    }
    // The title of the open table changed in its properties sheet.
    void retitleNetworkTable()
    {
        CTqDoc *doc = openNetworkTable();
        if (!doc)
            return;
        runner.Answer<CTqPublicSheet>([](CTqPublicSheet &sheet) {
            FindControlAs<QLineEdit>(&sheet, CTqPublicPage1::IdTitle)->setText(QStringLiteral("本所供电网络"));
            sheet.OnOK();
            return sheet.result();
        });
        doc->RunPropertiesSheet();
    }

    void grantAll()
    {
        grant(QStringLiteral("101"), {QStringLiteral("0051"), QStringLiteral("0052"), QStringLiteral("0053"),
                                      QStringLiteral("0054"), QStringLiteral("0056"), QStringLiteral("0061"),
                                      QStringLiteral("0065"), QStringLiteral("1002")});
    }

    static MdiChildFrame *frameOf(const CTqDoc *doc)
    {
        QWidget *frame = doc ? doc->views().value(0) : nullptr;
        while (frame && !qobject_cast<MdiChildFrame *>(frame))
            frame = frame->parentWidget();
        return qobject_cast<MdiChildFrame *>(frame);
    }

    ScopedModalRunner runner;
    CDatabase previous;
    QTemporaryDir files;
    CTqDoc *document = nullptr;
};

void PrintTo(const SweptCommand &command, std::ostream *os)
{
    *os << command.name;
}

const SweptCommand kCommands[] = {
    {"CodeTableNew", nullptr,
     [](ReadSweepDb &t) {
         t.typeCode("12", "郊区所");
         t.pressInCodeTable<CDepartDlg>("11", Qt::Key_N, Qt::ControlModifier);
     },
     {"Depart"}},
    {"CodeTableChange", nullptr,
     [](ReadSweepDb &t) {
         t.typeCode("05", "重工业");
         t.pressInCodeTable<CUserClassDlg>("01", Qt::Key_M, Qt::ControlModifier);
     },
     {"UserClass", "UserInfo", "DLDF"}},
    {"CodeTableDelete", nullptr,
     [](ReadSweepDb &t) { t.pressInCodeTable<CPriceClassDlg>("02", Qt::Key_Delete); }, {"ElPriceCl"}},
    {"CardBookNew", nullptr,
     [](ReadSweepDb &t) {
         t.typeCardBook("7", "七本");
         t.pressInCardBooks("11001", Qt::Key_N, Qt::ControlModifier);
     },
     {"KBook"}},
    {"CardBookChange", nullptr,
     [](ReadSweepDb &t) {
         t.typeCardBook("9", "九本");
         t.pressInCardBooks("11001", Qt::Key_M, Qt::ControlModifier);
     },
     {"KBook", "UserInfo", "DLDF"}},
    {"CardBookDelete", [](ReadSweepDb &t) { t.exec(QStringLiteral("Insert Into KBook(KNO,NA) Values('11002','二本')")); },
     [](ReadSweepDb &t) { t.pressInCardBooks("11002", Qt::Key_Delete); }, {"KBook"}},
    {"CardBookMove", [](ReadSweepDb &t) { t.cutInOtherSet(); },
     [](ReadSweepDb &t) {
         t.putCut();
         t.pressInCardBooks("", Qt::Key_V, Qt::ControlModifier);
     },
     {"KBook", "UserInfo", "DLDF", "DLDFPer", kOtherSet + "/KBook", kOtherSet + "/UserInfo", kOtherSet + "/DLDF"}},
    {"NetworkNodeAdd", nullptr,
     [](ReadSweepDb &t) {
         t.typeNode("3", "三号变", "01 S9");
         t.clickInNetwork("010102", 1006);
     },
     {"Elnet", "UserInfo", "DLDF"}},
    {"NetworkNodeRename", nullptr,
     [](ReadSweepDb &t) {
         t.typeNode("5", "北五线");
         t.clickInNetwork("0101", 1007);
     },
     {"Elnet", "UserInfo", "DLDF"}},
    {"NetworkNodeDelete", nullptr, [](ReadSweepDb &t) { t.clickInNetwork("010102", 1008); },
     {"Elnet", "UserInfo", "DLDF"}},
    {"NetworkNodeDeleteMerging",
     [](ReadSweepDb &t) { t.exec(QStringLiteral("Delete From Elnet Where KNO='010102'")); },
     [](ReadSweepDb &t) { t.clickInNetwork("010101", 1008); }, {"Elnet", "UserInfo", "DLDF"}},
    {"PeriodAdd", nullptr, [](ReadSweepDb &t) { t.addPeriod(2, "202406"); }, {"DirSheet", "ElPrice"}},
    {"NetworkPeriodAdd", nullptr, [](ReadSweepDb &t) { t.addPeriod(0, "202406"); },
     {"DirSheet", "Elnet", "UserInfo"}},
    {"FormOpen", [](ReadSweepDb &t) { t.prepareForms(); }, [](ReadSweepDb &t) { t.openNetworkTable(); },
     {"TqFormList", "TqFormFormula", "TqFormTopWord", "TqFormHeadNote", "TQPAGESET", "TQFONT", "FIELDWIDTH"}},
    {"FormSave",
     [](ReadSweepDb &t) {
         t.prepareForms();
         t.openNetworkTable();
     },
     [](ReadSweepDb &t) { t.retitleNetworkTable(); },
     {"TqFormList", "TqFormFormula", "TqFormTopWord", "TqFormHeadNote", "TQPAGESET", "TQFONT", "FIELDWIDTH"}},
    {"YearEndCarryOver", [](ReadSweepDb &t) { t.fillYearBefore(); }, [](ReadSweepDb &t) { t.carryOver(); },
     {"UserInfo", "TXInfo", "DLDF", "DLDFPer", "BJDL", "UserRest", "YSBook", "UserPsd", "CarriedRest", "KBook",
      "Depart", "Dlco", "UserClass", "ElPriceCl", "DirSheet", "Elnet", "ElPrice", "SysCsTab"}},
    {"FeeCheckAndRepair", [](ReadSweepDb &t) { t.spoilAFee(); },
     [](ReadSweepDb &t) { DlFeeJobs::current()->CheckConsistency(t.db(), true); }, {"DLDF", "DLDFPer"}},
    {"SummaryGeneration", [](ReadSweepDb &t) { t.becomeBusinessOffice(); },
     [](ReadSweepDb &t) {
         t.chooseFile(t.upload());
         DlSummaryUpload::current()->GenerateUploadFile(t.app);
     },
     {"DLDF", "DLDFPer"}, true},
    {"SummaryAcceptance", [](ReadSweepDb &t) { t.writeOfficeFile(); },
     [](ReadSweepDb &t) {
         t.chooseFile(t.upload());
         DlSummaryUpload::current()->AcceptUploadFiles(t.app);
     },
     {"UserClass", "ElPriceCl", "DirSheet", "Elnet", "Dlco", "Depart", "Dlrpt0", "Dlrpt1", "Dlrpt2", "Dlrpt3"}},
};

TEST_P(ReadSweepDb, StoresWholeOrNothingAfterOneMessage)
{
    ReadSweep sweep(source, kYear, messages);
    ReadSweep::Outside file;
    if (GetParam().writesFile)
        file = {[this] { return writtenFile(); }, [this] { QFile::remove(upload()); }};
    ReadSweep::Record(sweep.Sweep(GetParam().tables, [this] { GetParam().run(*this); }, file));
}

INSTANTIATE_TEST_SUITE_P(Commands, ReadSweepDb, testing::ValuesIn(kCommands),
                         [](const testing::TestParamInfo<SweptCommand> &info) { return info.param.name; });

} // namespace
