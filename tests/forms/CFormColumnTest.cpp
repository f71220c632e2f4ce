// The column descriptor "name/value type/alignment/total-and-kind/scale/
// formula": its reading with defaults and its writing.
#include "forms/document/CFormColumn.h"

#include <gtest/gtest.h>

namespace {

// The fields follow the order of ParseDescriptor's output arguments, with kind before formula and
// scale before total, which is not the order of the descriptor text. The case tables fill them by
// position, so two swapped fields of one type would still compile and compare the wrong values.
struct Parsed
{
    QString name;
    QString valueType;
    QString alignment;
    int kind;
    QString formula;
    int scale;
    int total;
};

Parsed parse(const QString &descriptor)
{
    CFormColumn column;
    column.sFormula = descriptor;
    // Kind, scale and total are uninitialised here, so ParseDescriptor has to write them even for
    // an empty descriptor.
    Parsed p;
    column.ParseDescriptor(p.name, p.valueType, p.alignment, p.kind, p.formula, p.scale, p.total);
    return p;
}

void ExpectSameParts(const Parsed &p, const Parsed &e)
{
    EXPECT_EQ(p.name, e.name);
    EXPECT_EQ(p.valueType, e.valueType);
    EXPECT_EQ(p.alignment, e.alignment);
    EXPECT_EQ(p.kind, e.kind);
    EXPECT_EQ(p.formula, e.formula);
    EXPECT_EQ(p.scale, e.scale);
    EXPECT_EQ(p.total, e.total);
}

TEST(CFormColumn, ParsesEachPartWithItsDefault)
{
    // In the fourth part the last digit is the kind and the one before it the total: "12" gives
    // total 1 and kind 2, "213" total 1 and kind 3. A lone "2" under NUMBER leaves the total at 1,
    // while "02" sets it to 0. Under STRING "22" keeps kind 2 but its total reads as 0. A scale
    // that is no number reads as 0, and whatever follows the fifth slash is formula, so "a/b"
    // stays whole.
    const struct
    {
        const char *descriptor;
        Parsed expected;
    } cases[] = {
        {"金额/NUMBER/RIGHT/12/-4/#c3*2", {"金额", "NUMBER", "RIGHT", 2, "#c3*2", -4, 1}},
        {"名称", {"名称", "MDBSTRING", "LEFT", 0, "", 0, 0}},
        {"", {"", "MDBSTRING", "LEFT", 0, "", 0, 0}},
        {"数量/NUMBER//2", {"数量", "NUMBER", "LEFT", 2, "", 0, 1}},
        {"数量/NUMBER//02", {"数量", "NUMBER", "LEFT", 2, "", 0, 0}},
        {"x/NUMBER/LEFT/12/0/a/b", {"x", "NUMBER", "LEFT", 2, "a/b", 0, 1}},
        {"x/NUMBER(2)/MID/213/x/", {"x", "NUMBER(2)", "MID", 3, "", 0, 1}},
        {"/NUMBER/RIGHT/a1/3", {"", "NUMBER", "RIGHT", 1, "", 3, 0}},
        {"文字/STRING/RIGHT/22/1/f", {"文字", "STRING", "RIGHT", 2, "f", 1, 0}},
    };
    for (const auto &c : cases) {
        const Parsed p = parse(QString::fromUtf8(c.descriptor));
        const Parsed &e = c.expected;
        // The checks sit in a shared helper and fail at the same place for each case; the trace
        // tells which descriptor it was.
        SCOPED_TRACE(c.descriptor);
        ExpectSameParts(p, e);
    }
}

TEST(CFormColumn, BuildsADescriptorThatReadsBackAsWritten)
{
    // SetDescriptor corrects its input before writing. Kinds 5 and -1 become 0, so total 2 with
    // kind 5 is written "20". An empty value type becomes STRING, unlike the reader's default
    // MDBSTRING, and the total 1 given with it is written as 0.
    const struct
    {
        Parsed given;
        const char *descriptor;
        Parsed readBack;
    } cases[] = {
        {{"金额", "NUMBER", "RIGHT", 2, "#c3*2", -4, 1},
         "金额/NUMBER/RIGHT/12/-4/#c3*2",
         {"金额", "NUMBER", "RIGHT", 2, "#c3*2", -4, 1}},
        {{"名称", "", "", 0, "", 0, 1}, "名称/STRING/LEFT/00/0/", {"名称", "STRING", "LEFT", 0, "", 0, 0}},
        {{"x", "NUMBER", "MID", 5, "a/b", 6, 2}, "x/NUMBER/MID/20/6/a/b", {"x", "NUMBER", "MID", 0, "a/b", 6, 2}},
        // A total of two digits would be read back as a kind.
        {{"x", "NUMBER", "LEFT", 1, "", 0, 12}, "x/NUMBER/LEFT/01/0/", {"x", "NUMBER", "LEFT", 1, "", 0, 0}},
        {{"x", "NUMBER", "LEFT", -1, "", 0, -1}, "x/NUMBER/LEFT/00/0/", {"x", "NUMBER", "LEFT", 0, "", 0, 0}},
        // A slash in the operator's name must not shift the other parts.
        {{"单价/元", "NUMBER", "RIGHT", 1, "#c1", 0, 1},
         "单价／元/NUMBER/RIGHT/11/0/#c1",
         {"单价／元", "NUMBER", "RIGHT", 1, "#c1", 0, 1}},
    };
    for (const auto &c : cases) {
        const Parsed &g = c.given;
        CFormColumn column;
        column.SetDescriptor(g.name, g.valueType, g.alignment, g.kind, g.formula, g.scale, g.total);
        SCOPED_TRACE(c.descriptor);
        EXPECT_EQ(column.sFormula, QString::fromUtf8(c.descriptor));
        const Parsed p = parse(column.sFormula);
        const Parsed &e = c.readBack;
        ExpectSameParts(p, e);
    }
}

TEST(CFormColumn, OnlyAFixedColumnKeepsItsDataFieldId)
{
    // Kind 0 is the fixed column. Under kinds 1 and 2 the id leaves nType: 105 becomes 100 and 7
    // becomes 0. Kind 5 is out of range and counts as 0, so 112 stays.
    const struct
    {
        int type;
        int kind;
        int expected;
    } cases[] = {{105, 0, 105}, {105, 1, 100}, {7, 2, 0}, {112, 5, 112}};
    for (const auto &c : cases) {
        CFormColumn column;
        // Set must come first, because SetDescriptor adjusts the nType it finds; nFact has to come
        // through unchanged.
        column.Set(c.type, 1010, 0, 2, QString());
        column.SetDescriptor(QStringLiteral("栏"), QStringLiteral("NUMBER"), QStringLiteral("LEFT"), c.kind,
                             QString(), 0, 1);
        EXPECT_EQ(column.nType, c.expected) << c.type << " kind " << c.kind;
        EXPECT_EQ(column.nFact, 1010);
    }
}

} // namespace
