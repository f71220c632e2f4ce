/*
 * Holds the names, defaults and integer ranges of the system parameters and moves their values
 * between memory and the database. A new object starts with the defaults, and Load lays the stored
 * rows over them. Store is static and writes one row without touching an object's values, so a
 * change shows up in an object only after another Load.
 */
#include "DlSystemParams.h"

#include "db/CCsRecord.h"
#include "db/ScopedTransaction.h"
#include "util/NumberText.h"

#include <cstdlib>

namespace {

// A real read as "%lf" reads it: the leading number, 0 without one.
double ReadLeadingDouble(const QString &text)
{
    // What follows the number is ignored, and the decimal point is that of the process's C locale:
    // where it is a point, "0.15x" gives 0.15.
    return std::strtod(text.toUtf8().constData(), nullptr);
}

// Both limits are inclusive. SysParamChange applies them to typed values; Load does not apply them
// to stored ones.
struct IntParam
{
    const char *name;
    int value;
    int min;
    int max;
};

// An entry's position is its index, its stored item number and its row in the list. Moving or
// removing one would give existing rows another meaning and break IntIndex. The compiler rejects
// too many entries but not too few, which would leave null names at the end.
const IntParam kInts[DlSystemParams::kIntCount] = {
    {"用户的电量应划分成不同单价的电量的最大份数", 5, 1, 10},
    {"变电站码长(位)", 2, 1, 8},
    {"线路码长(位)", 2, 1, 8},
    {"变压器码长(位)", 2, 1, 8},
    {"营业机构码长(位)", 2, 2, 4},
    {"关联银行码长(位)", 2, 1, 3},
    {"户号码长(位)", 6, 2, 8},
    {"卡本号的账本号码长(位)", 3, 2, 7},
    {"卡本号的账页号基本码长(位)", 2, 2, 4},
    {"用电行业号的码长(位)", 2, 1, 4},
    {"电费发票号码长(位)", 7, 4, 10},
    {"变压器型号码长(位)", 2, 1, 4},
    {"电能表型号码长(位)", 2, 1, 4},
    {"电费结算精确度(0元 -1角 -2分)", 0, -2, 0},
    {"基本电费起收容量(KVA)", 315, 0, 20000},
    {"相邻月份电量报警对比数(％)", 50, 0, 10000},
    {"刷卡机开始码(ASCII码)", 186, 0, 255},
    {"违约金在抄表后几日计收", 10, 2, 10000},
    {"预收款收款单号码长", 7, 4, 10},
    {"预收款付款单号码长", 7, 4, 10},
    {"违约金收款单号码长", 7, 4, 10},
    {"专变用户的变耗表(0互感器,1专变,2空损)", 0, 0, 2},
    {"公变有互感器的用户计收变耗吗(0不收,1收)", 1, 0, 1},
    {"公变无互感器的用户计收变耗吗(0不收,1收)", 1, 0, 1},
    {"套打代征资金栏头吗(0不,1是)", 0, 0, 1},
    {"电量电费单格式(0格式0,1格式1)", 0, 0, 1},
    {"分公司码长(位)", 1, 1, 2},
    {"只允许设一个分公司吗(0不,1是)", 0, 0, 1},
};

struct RealParam
{
    const char *name;
    double value;
};

// Reals have no range here; SysParamChange refuses negative input.
const RealParam kReals[DlSystemParams::kRealCount] = {
    {"每KWH收代征资金(元)", 0.02},
    {"每KVA收基本电费(元)", 10},
    {"每KWH低压维护费(元)", 0.15},
};

struct TextParam
{
    const char *name;
    const char *value;
};

const TextParam kTexts[DlSystemParams::kTextCount] = {
    {"差额农网计费基本电价(元)", "电价类别1:电价类别2:基本电价1;电价类别3:电价类别4:基本电价2"},
    {"力率费调整对象(0基本电费,1电量电费,3代征资金,4低维费)", "014"},
    {"参与力率计算的电量(0调整量,1铁损,2铜损,3减子表量,4表计量)", "0124"},
    {"代征资金计费电量基数(0调整量,1铁损,2铜损,3减子表量,4表计量)", "01234"},
    {"违约金计收率(1年内‰;1年外‰:电价1;电价2;...,...)", "1;2:01;02,2;3"},
};

} // namespace

void DlSystemParams::SetDefaults()
{
    // Clearing first keeps a repeated call from appending a second set. Afterwards each list has
    // as many entries as its table, and Load and DisplayText count on that when they index the
    // lists.
    ints.clear();
    reals.clear();
    texts.clear();
    for (const IntParam &p : kInts)
        ints.append(p.value);
    for (const RealParam &p : kReals)
        reals.append(p.value);
    for (const TextParam &p : kTexts)
        texts.append(QString::fromUtf8(p.value));
}

bool DlSystemParams::Load(CDatabase *db)
{
    QList<CCsRecord> rows;
    if (!CCsRecord(db).ReadGroup(kGroup, rows))
        return false;
    for (const CCsRecord &row : std::as_const(rows)) {
        const int item = row.m_nCsN;
        // The item number picks the list and the place in it: 14 is integer 14, 102 is real 2 and
        // 203 is text 3. Numbers outside the three ranges, such as 50, are skipped.
        if (item >= 0 && item < kIntCount)
            ints[item] = ReadLeadingInt(row.m_strCsVal);
        else if (item >= 100 && item < 100 + kRealCount)
            reals[item - 100] = ReadLeadingDouble(row.m_strCsVal);
        else if (item >= 200 && item < 200 + kTextCount)
            texts[item - 200] = row.m_strCsVal;
    }
    return true;
}

bool DlSystemParams::Store(CDatabase *db, int kind, int index, const QString &entered)
{
    QString value = entered;
    // Numbers are stored as they were understood, not as they were typed. A real keeps six
    // decimals: 0.02 becomes "0.020000", and further digits are lost.
    if (kind == Integer)
        value = QString::number(ReadLeadingInt(entered));
    else if (kind == Real)
        value = QString::asprintf("%lf", ReadLeadingDouble(entered));
    CCsRecord store(db);
    // This is the reverse of the mapping in Load: text 3 gives 2 * 100 + 3 = 203.
    const int item = kind * 100 + index;
    CCsRecord row;
    row.Set(kGroup, item, Name(kind, index), value);
    // Delete and insert share a transaction so that a failed insert does not cost the parameter
    // its old row. SysParamChange also calls this within a transaction of its own, so this one has
    // to work nested.
    ScopedTransaction transaction(db);
    return transaction.Finish(store.Delete(kGroup, item) && store.Insert(row));
}

void DlSystemParams::GetNames(QStringList &intNames, QStringList &realNames, QStringList &textNames)
{
    intNames.clear();
    realNames.clear();
    textNames.clear();
    for (const IntParam &p : kInts)
        intNames.append(QString::fromUtf8(p.name));
    for (const RealParam &p : kReals)
        realNames.append(QString::fromUtf8(p.name));
    for (const TextParam &p : kTexts)
        textNames.append(QString::fromUtf8(p.name));
}

QString DlSystemParams::Name(int kind, int index)
{
    // Count is 0 for an unknown kind, so this test refuses bad kinds too, and the last return is
    // reached only for texts.
    if (index < 0 || index >= Count(kind))
        return QString();
    if (kind == Integer)
        return QString::fromUtf8(kInts[index].name);
    if (kind == Real)
        return QString::fromUtf8(kReals[index].name);
    return QString::fromUtf8(kTexts[index].name);
}

int DlSystemParams::Count(int kind)
{
    switch (kind) {
    case Integer:
        return kIntCount;
    case Real:
        return kRealCount;
    case Text:
        return kTextCount;
    default:
        return 0;
    }
}

int DlSystemParams::MinValue(int index)
{
    // An unknown index gives 0 here and in MaxValue, without an error.
    return index >= 0 && index < kIntCount ? kInts[index].min : 0;
}

int DlSystemParams::MaxValue(int index)
{
    return index >= 0 && index < kIntCount ? kInts[index].max : 0;
}

QString DlSystemParams::DisplayText(int kind, int index) const
{
    if (index < 0 || index >= Count(kind))
        return QString();
    if (kind == Integer)
        return QString::number(ints[index]);
    if (kind == Real)
        return FormatNumber(reals[index], 0, 0, 6);
    return texts[index];
}
