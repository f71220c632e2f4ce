// The program's writing commands swept over their reads: each command runs
// once for every read it makes, that read failing as a workstation meets
// it (SQLite: another workstation holds the year's file and the wait gives
// up; PostgreSQL: the server cancels the statement). Every run stores
// exactly what the command stores, or nothing after one message
// (ReadSweep). The fixture is small: one office, a few codes, a short
// network, two customers with a month of fees.
#include "DialogDriver.h"
#include "ElectricityFixture.h"
#include "KeyPress.h"
#include "ReadSweep.h"

#include "electricity/master/cardbooks/CCardBookEditDlg.h"
#include "electricity/master/cardbooks/CCardBookList.h"
#include "electricity/master/cardbooks/CCardBookListDlg.h"
#include "electricity/master/codes/CCodeTableEditDlg.h"
#include "electricity/master/codes/CCodeTableList.h"
#include "electricity/master/codes/CDepartDlg.h"
#include "electricity/master/codes/CPriceClassDlg.h"
#include "electricity/master/codes/CUserClassDlg.h"
#include "electricity/master/network/CNetNodeEditDlg.h"
#include "electricity/master/network/CPowerNetworkDlg.h"
#include "electricity/master/network/CTablePeriodDlg.h"
#include "electricity/master/network/CTablePeriodList.h"
#include "res/DialogIds.h"
#include "toolkit/dialogs/CCheckEdit.h"
#include "toolkit/lists/ControlClipboardText.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace {

const QString kOtherSet = QStringLiteral("wxp00022024");

class ReadSweepDb;

// A writing command of the program: what it needs besides the fixture,
// how the operator runs it, and the tables it writes.
struct SweptCommand
{
    const char *name;
    std::function<void(ReadSweepDb &)> prepare;
    std::function<void(ReadSweepDb &)> run;
    QStringList tables;
};

// Operator 101 holds the rights of the code tables, the card books, the
// network and the tariffs. Office 11 of branch company 1; industries 01
// and 02; tariff categories 01 and 02 with the tariffs of period 202401;
// card book 11001 with customers 000001 and 000002 (industry 01, tariff
// category 01, transformer 010101) and their fees of 202402; network
// period 202401: 01 ─ 0101 ─ 010101, 010102.
class ReadSweepDb : public ElectricityFixture, public testing::WithParamInterface<SweptCommand>
{
protected:
    void SetUp() override
    {
        ElectricityFixture::SetUp();
        grant(QStringLiteral("101"), {QStringLiteral("0051"), QStringLiteral("0052"), QStringLiteral("0053"),
                                      QStringLiteral("0054"), QStringLiteral("0056"), QStringLiteral("0061"),
                                      QStringLiteral("0065"), QStringLiteral("1002")});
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

public:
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

    ScopedModalRunner runner;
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
};

TEST_P(ReadSweepDb, StoresWholeOrNothingAfterOneMessage)
{
    ReadSweep sweep(source, kYear, messages);
    const ReadSweep::Outcome outcome = sweep.Sweep(GetParam().tables, [this] { GetParam().run(*this); });
    EXPECT_GT(outcome.failed, 0);
    RecordProperty("reads", outcome.reads);
    RecordProperty("failed", outcome.failed);
    RecordProperty("whole", outcome.whole);
}

INSTANTIATE_TEST_SUITE_P(Commands, ReadSweepDb, testing::ValuesIn(kCommands),
                         [](const testing::TestParamInfo<SweptCommand> &info) { return info.param.name; });

} // namespace
