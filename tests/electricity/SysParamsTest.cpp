// The system parameters: defaults, stored values, the checks and prompts
// of a change, and the price-part count that adds or drops the customer
// table's columns together with the stored count.
#include "ElectricityFixture.h"

#include "electricity/master/settings/CSysParamEditDlg.h"
#include "electricity/master/settings/SysParamChange.h"
#include "toolkit/dialogs/CCheckEdit.h"

#include <QCoreApplication>

#include <QRegularExpression>

namespace {

// Compared in full, leading spaces and line breaks included. The text is not Latin-1, so it must
// go through QString::fromUtf8.
const char kWarning[] = "    系统参数值不要随意改动，确需改动时，\n应停止其他所有人的操作，否则，将会导致系\n"
                        "统混乱、修改失败或修改不完整！继续吗？";

class SysParamsDb : public ElectricityFixture
{
protected:
    // Item numbers are kind * 100 + index: 13 is integer 13, 101 is real 1, 202 is text 2. The
    // tests read an empty result as nothing stored.
    QString stored(int item) const
    {
        return text(QStringLiteral("Select CsVal From SysCsTab Where Cs=9130 And CsN=%1").arg(item));
    }
    QString priceColumns() const
    {
        QStringList names;
        EXPECT_TRUE(GetColumnNames(db(), QStringLiteral("UserInfo"), names));
        // Keeps the order of the table, so comparing the joined string checks both which columns
        // exist and where they stand.
        return names.filter(QRegularExpression(QStringLiteral("^(DJCL|DLPer|DJJPer)\\d"))).join(u' ');
    }
    // Customer A in card book 0101001, B in none.
    void addCustomers()
    {
        // The KO of A, 010100101, begins with the book number 0101001; that of B, 020200101, does
        // not. A also has a code in DJCL3, which puts the fourth part in use, since parts count
        // from 0, while DJCL4 is empty.
        execAll({QStringLiteral("Insert Into KBook(KNO,NA) Values('0101001','卡本')"),
                 QStringLiteral("Insert Into UserInfo(BCl,HO,KO,DJCL3,DJCL4,BState,T0,T1) "
                                "Values(0,'000001','010100101','01','','1','202401','')"),
                 QStringLiteral("Insert Into UserInfo(BCl,HO,KO,DJCL3,DJCL4,BState,T0,T1) "
                                "Values(0,'000002','020200101','','','1','202401','')")});
    }
};

TEST_F(SysParamsDb, StoredValuesReplaceTheDefaults)
{
    execAll({QStringLiteral("Insert Into SysCsTab Values(9130,6,'户号码长(位)','8')"),
             QStringLiteral("Insert Into SysCsTab Values(9130,101,'每KVA收基本电费(元)','12.500000')"),
             QStringLiteral("Insert Into SysCsTab Values(9130,202,'x','0')"),
             QStringLiteral("Insert Into SysCsTab Values(9130,999,'x','7')")});
    // The rows were written behind the module's back and take effect only once they are reloaded.
    CDlDataType::ReloadParams();
    EXPECT_EQ(module()->IntParam(DlSystemParams::CustomerNumberLength), 8);
    EXPECT_EQ(module()->RealParam(1), 12.5);
    EXPECT_EQ(module()->TextParam(2), QStringLiteral("0"));
    EXPECT_EQ(module()->IntParam(DlSystemParams::PricePartCount), 5) << "no row keeps the default";
    EXPECT_EQ(module()->RealParam(0), 0.02);
    EXPECT_EQ(module()->TextParam(1), QStringLiteral("014"));
    EXPECT_EQ(module()->Params().DisplayText(DlSystemParams::Real, 1), QStringLiteral("12.5"));

    QStringList ints;
    QStringList reals;
    QStringList texts;
    module()->GetParamNames(ints, reals, texts);
    // The counts of names do not grow with the stored row 999, which matches no parameter.
    EXPECT_EQ(ints.size(), 28);
    EXPECT_EQ(reals.size(), 3);
    EXPECT_EQ(texts.size(), 5);
}

TEST_F(SysParamsDb, AChangeIsCheckedAndConfirmedBeforeItIsStored)
{
    const QString range = QStringLiteral("电费结算精确度(0元 -1角 -2分)\n\n\t其值范围应在：-2～0之间！");
    // closes is what Apply returns: whether the dialog may close, not whether something was
    // stored. A declined integer returns true and stores nothing, a declined real returns false.
    // Range and sign are checked before the warning, so -3 brings the range message alone. The
    // real 0.0200005 differs from the default 0.02 by 0.0000005, counts as unchanged and asks
    // nothing.
    struct Case
    {
        const char *what;
        int kind;
        int index;
        const char *entered;
        int answer; // to the warning, 0 for none
        bool closes;
        const char *stored; // empty: nothing stored
        QString message;
    } cases[] = {
        {"the stored value again", 0, 14, "315", 0, true, "", QString()},
        {"an integer in range", 0, 13, "-2", IDYES, true, "-2", QString::fromUtf8(kWarning)},
        {"an integer below its range", 0, 13, "-3", 0, false, "", range},
        {"a declined integer", 0, 14, "400", IDNO, true, "", QString::fromUtf8(kWarning)},
        {"a declined code length", 0, 1, "3", IDNO, true, "", QString::fromUtf8(kWarning)},
        {"a real closer than a millionth", 1, 0, "0.0200005", 0, true, "", QString()},
        {"a negative real", 1, 1, "-1", 0, false, "", QStringLiteral("参数值不能负数！")},
        {"a declined real", 1, 1, "12", IDNO, false, "", QString::fromUtf8(kWarning)},
        {"a real", 1, 1, "12.5", IDYES, true, "12.500000", QString::fromUtf8(kWarning)},
        {"a text", 2, 1, "01", IDYES, true, "01", QString::fromUtf8(kWarning)},
    };
    for (const Case &c : cases) {
        // Removes what an earlier case stored, so that stored() sees the effect of this case
        // alone.
        exec(QStringLiteral("Delete From SysCsTab Where Cs=9130"));
        messages.clear();
        // A case with 0 expects no question, though it may still expect an error message.
        if (c.answer)
            messages.queueAnswer(c.answer);
        EXPECT_EQ(SysParamChange::Apply(c.kind, c.index, QLatin1String(c.entered)), c.closes) << c.what;
        EXPECT_EQ(stored(c.kind * 100 + c.index), QLatin1String(c.stored)) << c.what;
        EXPECT_EQ(messages.texts().join(u'\n'), c.message) << c.what;
    }
}

TEST_F(SysParamsDb, MorePricePartsAddTheirColumnsWithoutAPrompt)
{
    addCustomers();
    // From the default of 5 parts to 7: parts 5 and 6 are added with three columns each. Nothing
    // can be lost, so nothing is asked.
    EXPECT_TRUE(SysParamChange::Apply(0, 0, QStringLiteral("7")));
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(stored(0), QStringLiteral("7"));
    // Starting the comparison at DJJPer4 shows that the new columns follow directly after the last
    // old one.
    EXPECT_TRUE(priceColumns().endsWith(QStringLiteral("DJJPer4 DJCL5 DLPer5 DJJPer5 DJCL6 DLPer6 DJJPer6")))
        << priceColumns().toStdString();
    // The customer in a listed card book gets empty parts.
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From UserInfo Where DJCL6='' And DLPer6=0 And DJJPer6=0")), 1);
}

TEST_F(SysParamsDb, FewerPricePartsAskForPartsInUseOnly)
{
    addCustomers();
    const QString before = priceColumns();
    // Going from 5 to 3 would drop parts 3 and 4. Only part 3 holds a code, so a single question
    // is expected, and it calls that part the fourth. Declining still returns true, and both
    // columns and count stay.
    messages.queueAnswer(IDNO);
    EXPECT_TRUE(SysParamChange::Apply(0, 0, QStringLiteral("3")));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("    第4份已记录了用户的电量信息，若删除它，"
                                                           "将造成这些信息丢失！你真的要删除它吗？")});
    EXPECT_EQ(priceColumns(), before) << "declined: nothing dropped";
    EXPECT_EQ(stored(0), QString());

    messages.clear();
    // No answer is queued this time, and the recorder's default lets the deletion go ahead.
    EXPECT_TRUE(SysParamChange::Apply(0, 0, QStringLiteral("3")));
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(priceColumns(), QStringLiteral("DJCL0 DLPer0 DJJPer0 DJCL1 DLPer1 DJJPer1 DJCL2 DLPer2 DJJPer2"));
    EXPECT_EQ(stored(0), QStringLiteral("3"));
}

TEST_F(SysParamsDb, AFailedPricePartChangeLeavesColumnsAndCountAsTheyWere)
{
    addCustomers();
    // The last column the change would add is there already.
    exec(QStringLiteral("Alter Table UserInfo Add DJJPer6 INT"));
    // Taken after the extra column was added, so DJJPer6 belongs to the state that must survive.
    // The columns before it can be added and the last one cannot, which means the additions
    // already made have to be undone too.
    const QString before = priceColumns();
    EXPECT_TRUE(SysParamChange::Apply(0, 0, QStringLiteral("7")));
    // Only the last message is compared, as others may come before it.
    EXPECT_EQ(messages.texts().last(), QStringLiteral("处理用户信息表失败！"));
    EXPECT_EQ(priceColumns(), before);
    EXPECT_EQ(stored(0), QString());
    // Reads the count from the database again, so that the 5 is not merely a value left in memory.
    CDlDataType::ReloadParams();
    EXPECT_EQ(module()->IntParam(DlSystemParams::PricePartCount), 5);
}

TEST_F(SysParamsDb, TheEditDialogStaysOpenUntilTheValueIsTaken)
{
    // The dialog is driven without its modal loop: InitDialog prepares it and OnOK is called
    // directly.
    CSysParamEditDlg dialog(0, 13, QStringLiteral("0"), DlSystemParams::Name(0, 13));
    dialog.InitDialog();
    dialog.ValueEdit()->setText(QStringLiteral("-3"));
    dialog.OnOK();
    // The value is below the range of -2 to 0, so the one message is the range notice and OnOK
    // leaves the dialog unaccepted.
    EXPECT_NE(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(messages.count(), 1);
    dialog.ValueEdit()->setText(QStringLiteral("-2"));
    dialog.show();
    dialog.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/SysParamEditDlg.png"));
    // Now in range, the value brings up the warning, which needs a yes before it is stored and the
    // dialog accepted.
    messages.queueAnswer(IDYES);
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(stored(13), QStringLiteral("-2"));
}

} // namespace
