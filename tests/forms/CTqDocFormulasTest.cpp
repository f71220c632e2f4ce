// Computed columns of a form document: column ranges, the order of the
// formulas, cells as variables, failures that empty a cell or stop the
// calculation; and a stored form opened, computed and formatted.
#include "FormDocFixture.h"

#include "forms/document/CFormCaculate.h"
#include "forms/document/FormColumnEvaluator.h"
#include "forms/document/FormsHost.h"

namespace {

// One shown column of a document built in memory.
struct Col
{
    const char *type;
    int kind;
    // May begin with a rank and a colon, as in "2:#c3*2"; a formula without one runs before those
    // ranked 1 and up.
    const char *formula;
};

// A document whose every column is shown, with the given rows.
class FormulaDoc : public CTqDoc
{
public:
    FormulaDoc(const QList<Col> &columns, const QList<QStringList> &rows)
    {
        for (const Col &c : columns) {
            ColumnFacts facts;
            facts.valueType = QString::fromUtf8(c.type);
            facts.kind = c.kind;
            facts.formula = QString::fromUtf8(c.formula);
            // The size is read before the append, so each shown column points at its own facts and
            // #cN means the Nth entry of the list.
            m_shownColumns.append(int(m_columnFacts.size()));
            m_columnFacts.append(facts);
        }
        m_nShownCount = int(columns.size());
        for (const QStringList &row : rows) {
            m_rows.append(row);
            // One flag character for each shown column, as many as the row has cells.
            m_rowFlags.append(QString(m_nShownCount, QLatin1Char('0')));
        }
    }
};

constexpr int kFixed = CFormColumn::FixedColumn;
constexpr int kComputed = CFormColumn::ComputedColumn;

QStringList row(std::initializer_list<const char *> cells)
{
    QStringList texts;
    for (const char *cell : cells)
        texts.append(QString::fromUtf8(cell));
    return texts;
}

TEST(CTqDocFormulas, ExpandsOnlyRealColumnRanges)
{
    // Four columns make #c5 the first missing one. A range still names it and ends there, so
    // "#c3:5" and "#c3:99999999999999" give the same sum, and a huge end cannot blow up the
    // formula.
    const FormulaDoc doc({{"NUMBER", kFixed, ""}, {"NUMBER", kFixed, ""}, {"NUMBER", kFixed, ""},
                          {"NUMBER", kFixed, ""}},
                         {});
    // A range whose start lies after its end shrinks to the end column alone, as "#c5:3" to
    // "(#c3)". Quoted text and half-written ranges such as "#c1:+" stay as they are.
    const struct
    {
        const char *formula;
        const char *expanded;
    } cases[] = {
        {"#c3:5", "(#c3+#c4+#c5)"},
        {"sum(#c2:3)", "sum((#c2+#c3))"},
        {"#c5:3", "(#c3)"},
        {"#c1:3/#c4", "(#c1+#c2+#c3)/#c4"},
        {"#c1:2*#c3:4", "(#c1+#c2)*(#c3+#c4)"},
        {"if(#c1>0,\"时:分\",#c2:3)", "if(#c1>0,\"时:分\",(#c2+#c3))"},
        {"\"#c1:2\"+#c1", "\"#c1:2\"+#c1"},
        {"#c:3+#c1:+#cx:2", "#c:3+#c1:+#cx:2"},
        // Past the shown columns the sum stops at the first missing one.
        {"#c3:99999999999999", "(#c3+#c4+#c5)"},
        {"#c99999999999:2", "(#c2)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(doc.ExpandColumnRanges(QString::fromUtf8(c.formula)), QString::fromUtf8(c.expanded)) << c.formula;
}

TEST(CTqDocFormulas, EvaluatesByRankEachFormulaSeeingTheEarlierResults)
{
    struct Case
    {
        const char *what;
        QList<Col> columns;
        QStringList before;
        QStringList after;
    };
    // In the first case rank 1 runs before rank 2 although its column stands later: 1,234.5 is
    // read with its comma, plus 1 gives 1235.5 in column 3, and twice that gives 2471 in column 2.
    // The old "7" and "x" play no part, and the input cell keeps its comma.
    const Case cases[] = {
        {"the lower rank first, the higher sees its result",
         {{"NUMBER", kFixed, ""}, {"NUMBER", kComputed, "2:#c3*2"}, {"NUMBER", kComputed, "1:#c1+1"}},
         row({"1,234.5", "7", "x"}),
         row({"1,234.5", "2471", "1235.5"})},
        {"equal ranks in column order",
         {{"NUMBER", kFixed, ""},
          {"NUMBER", kComputed, "1:#c1*10"},
          {"NUMBER", kComputed, "1:#c2+1"},
          {"NUMBER", kComputed, "#c1"}},
         row({"5", "", "", ""}),
         row({"5", "50", "51", "5"})},
        {"comments and ranges",
         {{"NUMBER", kFixed, ""}, {"NUMBER", kFixed, ""}, {"NUMBER", kComputed, "/*合计*/ #c1:2 // 两栏"}},
         row({"1", "2", ""}),
         row({"1", "2", "3"})},
        {"texts reach formulas whole, quotes and all",
         {{"STRING", kFixed, ""}, {"STRING", kComputed, "#c1+\"!\""}},
         row({"他说\"好\" // 1", ""}),
         row({"他说\"好\" // 1", "他说\"好\" // 1!"})},
        {"a cell is a value, never a formula",
         {{"NUMBER", kFixed, ""}, {"STRING", kFixed, ""}, {"STRING", kComputed, "#c1+#c2"}},
         row({"len(\"abc\")", "#c3", "old"}),
         row({"len(\"abc\")", "#c3", "len(\"abc\")#c3"})},
        {"a formula of its own column sees the cell as loaded",
         {{"NUMBER", kComputed, "#c1+1"}, {"NUMBER", kComputed, "#c1*2"}},
         row({"4", ""}),
         row({"5", "10"})},
        {"a failing formula empties its cell, the others go on",
         {{"NUMBER", kFixed, ""},
          {"NUMBER", kComputed, "#c1/0"},
          {"NUMBER", kComputed, "#c9+1"},
          {"NUMBER", kComputed, "#c1*\"a\""},
          {"NUMBER", kComputed, "nosuch(1)"},
          {"NUMBER", kComputed, "#c2+#c1"}},
         row({"3", "1", "1", "1", "1", "1"}),
         row({"3", "", "", "", "", "3"})},
        {"a number cell that is no number is a text",
         {{"NUMBER", kFixed, ""}, {"NUMBER", kComputed, "#c1*2"}, {"STRING", kComputed, "#c1+\"!\""}},
         row({"12万", "1", ""}),
         row({"12万", "", "12万!"})},
    };
    for (const Case &c : cases) {
        // Two equal rows, so that anything left over from the first would show in the second: a
        // formula on its own column must turn 4 into 5 both times, not into 6 the second time.
        FormulaDoc doc(c.columns, {c.before, c.before});
        doc.CalcAllRows();
        EXPECT_EQ(doc.Rows()[0], c.after) << c.what;
        EXPECT_EQ(doc.Rows()[1], c.after) << c.what << ": every row";
    }
}

TEST(CTqDocFormulas, NothingToComputeLeavesTheDocumentAlone)
{
    CFormCaculate evaluator;
    QList<int> ids;
    QStringList formulas;

    // Neither a fixed column with a formula nor one of the FormulaColumn kind is computed. If the
    // second were, its cell would change from 2 to 1.
    FormulaDoc fixedOnly({{"NUMBER", kFixed, "#c1+1"}, {"NUMBER", CFormColumn::FormulaColumn, "1"}},
                         {row({"1", "2"})});
    EXPECT_FALSE(fixedOnly.CompileFormulas(evaluator, ids, formulas));
    fixedOnly.CalcAllRows();
    EXPECT_EQ(fixedOnly.Rows()[0], row({"1", "2"}));

    FormulaDoc noRows({{"NUMBER", kComputed, "1"}}, {});
    // False also means that there are no rows to compute, even though the column has a valid
    // formula.
    EXPECT_FALSE(noRows.CompileFormulas(evaluator, ids, formulas));
    noRows.CalcAllRows();
    EXPECT_TRUE(noRows.Rows().isEmpty());
}

TEST(CTqDocFormulas, AMalformedFormulaStopsTheCalculationWithAMessage)
{
    MessageRecorder messages;
    // The first formula is valid and would turn x into 1. That x stays shows that the formulas are
    // all checked before a cell is written.
    FormulaDoc doc({{"NUMBER", kComputed, "1"}, {"STRING", kComputed, "\"a//b"}}, {row({"x", "y"})});
    doc.CalcAllRows();
    ASSERT_EQ(messages.count(), 1);
    // The quote is never closed, so the // after it belongs to the text and is not cut off as a
    // comment; the message repeats the formula whole.
    EXPECT_EQ(messages.texts().first(), QStringLiteral("栏公式：“\"a//b”出错！"));
    EXPECT_EQ(doc.Rows()[0], row({"x", "y"})) << "no row is changed";
}

// An evaluator with one function the forms alone do not have.
class TwiceCaculate : public CCaculate
{
public:
    bool CallFunction(const QString &name, const QString &args, QString &value, int &type) override
    {
        // Other names go on to the base class, so its own functions keep working in this
        // evaluator.
        if (name != QLatin1String("twice"))
            return CCaculate::CallFunction(name, args, value, type);
        double number = 0;
        // The argument arrives as unevaluated text and is computed here, which is how #c1 inside
        // the brackets gets read as a cell. Returning false makes the whole formula fail, and its
        // cell is emptied.
        if (!EvaluateNumberArg(args, 0, number))
            return false;
        value = NumberText(number * 2);
        // The value is handed back as text, so the type has to say that it is a number for the +
        // after the call to add to it.
        type = kNumber;
        return true;
    }
};

// Gives the columns that evaluator while it lives, as the product gives
// them the report evaluator.
class TwiceHost final : public FormsHost
{
public:
    // The destructor installs null and does not bring back an earlier host, so two of these must
    // not overlap.
    TwiceHost() { install(this); }
    ~TwiceHost() override { install(nullptr); }
    std::unique_ptr<CCaculate> CreateColumnEvaluator(const CFormCaculate &columns) override
    {
        // A new evaluator is made on every call, around the column evaluator passed in, which is
        // how its formulas get at the cells.
        return std::make_unique<FormColumnEvaluator<TwiceCaculate>>(columns);
    }
};

TEST(CTqDocFormulas, ColumnsRunInTheEvaluatorOfTheFormsHostAndItsArgumentsReadCells)
{
    // Without the host the old x is emptied, as for an unknown function. With it 1,200 is doubled
    // to 2400, and the 1 makes 2401.
    FormulaDoc doc({{"NUMBER", kFixed, ""}, {"NUMBER", kComputed, "twice(#c1)+1"}}, {row({"1,200", "x"})});
    doc.CalcAllRows();
    EXPECT_EQ(doc.Rows()[0], row({"1,200", ""})) << "the forms alone know no such function";
    // Installed between the two calculations on the same document, so the evaluator is asked for
    // anew each time and not kept from the first. The host goes at the end of the test, and later
    // tests run without it.
    TwiceHost host;
    doc.CalcAllRows();
    EXPECT_EQ(doc.Rows()[0], row({"1,200", "2401"}));
}

// What the views' totals row takes: the compiled lists and one row of texts.
TEST(CTqDocFormulas, CompiledListsServeAnyRowOfTexts)
{
    FormulaDoc doc({{"NUMBER", kComputed, "3:#c2*2"}, {"NUMBER", kFixed, ""}, {"NUMBER", kComputed, "#c2+1"}},
                   {row({"", "", ""})});
    CFormCaculate evaluator;
    QList<int> ids;
    QStringList formulas;
    ASSERT_TRUE(doc.CompileFormulas(evaluator, ids, formulas));
    // The ids count from 0 while #c counts from 1. Column 2 has no rank and comes before column 0
    // with rank 3, and the prefix "3:" is gone from the compiled text.
    EXPECT_EQ(ids, QList<int>({2, 0}));
    EXPECT_EQ(formulas, QStringList({QStringLiteral("#c2+1"), QStringLiteral("#c2*2")}));
    // The row has two cells, one fewer than the document has columns. The formula of id 2 finds no
    // cell to write to, while id 0 takes 1,000 from the second cell and replaces the 9 with 2000.
    QStringList totals = row({"9", "1,000"});
    doc.CalcRow(evaluator, ids, formulas, totals);
    EXPECT_EQ(totals, row({"2000", "1,000"})) << "a cell the row lacks is not written";
}

// A form with computed columns, one of them built from the formula of a
// column not shown.
class MeterListDoc : public CTqDoc
{
public:
    MeterListDoc()
    {
        m_nFormKind = 241;
        m_entry.sName = QStringLiteral("抄表清单");
    }
    void InitDefaultForm(CFormStruct &form) override
    {
        form.sFna = QStringLiteral("抄表清单");
        form.nTopNum = 1;
    }
    void BuildDefaultColumns(CFormStruct &form) override
    {
        CFormColumn name, quantity, half, price, total;
        name.Set(101, 1010, 0, 0, QStringLiteral("户名/STRING/LEFT/00/0/"));
        quantity.Set(102, 1008, 0, 2, QStringLiteral("电量/NUMBER/RIGHT/10/0/"));
        half.Set(3, 1008, 0, 2, QStringLiteral("半量/NUMBER/RIGHT/01/0/#c2*0.5"));
        // @03 counts all columns of the form and brings in the formula of the hidden one, so this
        // becomes #c2*0.5 +1. #c counts the shown columns alone, so #c2:3 in the next line adds
        // this column, not the hidden half.
        price.Set(100, 1008, 0, 2, QStringLiteral("电费/NUMBER/RIGHT/02/0/1:@03 /*半价*/ +1"));
        total.Set(100, 1008, 0, 2, QStringLiteral("合计/NUMBER/RIGHT/02/0/2:#c2:3"));
        form.m_columns = {name, quantity, half, price, total};
    }
    void LoadData() override
    {
        // Four cells to a row, since the hidden column has none. The two computed cells start
        // empty.
        m_rows = {row({"张三", "1,000", "", ""}), row({"李四", "", "", ""})};
        m_rowFlags = {QStringLiteral("0000"), QStringLiteral("0000")};
    }
};

// Every column names the next one many times: expanded in full the first
// would run to billions of characters.
class NestedMacroDoc : public CTqDoc
{
public:
    NestedMacroDoc() { m_nFormKind = 242; }
    void InitDefaultForm(CFormStruct &form) override { form.nTopNum = 1; }
    void BuildDefaultColumns(CFormStruct &form) override
    {
        for (int i = 1; i <= 8; ++i) {
            CFormColumn column;
            // The number is padded to two digits, so column 1 holds "@02" 55 times, and column 8
            // ends the chain with plain ones.
            const QString next = i < 8 ? QStringLiteral("@%1").arg(i + 1, 2, 10, QLatin1Char('0')) : QStringLiteral("1");
            column.Set(100, 1008, 0, 0, QStringLiteral("栏/NUMBER/RIGHT/02/0/") + next.repeated(55));
            form.m_columns.append(column);
        }
    }
};

using CTqDocFormulasDb = FormDocFixture;

TEST_F(CTqDocFormulasDb, AStoredFormIsComputedAndFormatted)
{
    // Opened twice on the same database, so the second pass meets whatever the first one stored
    // and must come to the same figures.
    for (int opening = 0; opening < 2; ++opening) {
        MeterListDoc doc;
        // The database has to be set before the form is attached, and the form loaded before the
        // rows, whose cells follow its shown columns.
        doc.m_pDatabase = db();
        doc.AttachForm();
        doc.LoadForm();
        doc.LoadData();
        doc.CalcAllRows();
        // Formatting comes after the calculation, which leaves the cells it reads untouched; it is
        // this step that turns "1,000" into "1000".
        doc.FormatNumberColumns();
        // 1000 * 0.5 + 1 gives 501, and 1000 + 501 gives 1501. In the second row the empty
        // quantity stays empty and counts as 0, so both results are 1.
        EXPECT_EQ(doc.Rows()[0], row({"张三", "1000", "501", "1501"})) << opening;
        EXPECT_EQ(doc.Rows()[1], row({"李四", "", "1", "1"})) << opening;
    }
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

TEST_F(CTqDocFormulasDb, ColumnReferencesCannotGrowAFormulaWithoutBound)
{
    NestedMacroDoc doc;
    doc.m_pDatabase = db();
    doc.AttachForm();
    doc.LoadForm();
    // Fatal, because the checks below index the list directly.
    ASSERT_EQ(doc.m_columnFacts.size(), 8);
    for (const CTqDoc::ColumnFacts &facts : std::as_const(doc.m_columnFacts))
        EXPECT_LE(facts.formula.size(), 32767);
    // Column 7 takes in column 8 for 55 * 55 = 3,025 characters, well below the limit of 32,767.
    EXPECT_EQ(doc.m_columnFacts[6].formula, QStringLiteral("1").repeated(55 * 55)) << "expanded while it fits";
    // One round turns the 55 references of column 1 into 3,025 times "@03", 9,075 characters. The
    // next would need 3,025 * 165 = 499,125, so the references stay unexpanded.
    EXPECT_TRUE(doc.m_columnFacts[0].formula.startsWith(QStringLiteral("@03"))) << "kept where it does not";
    // No data is loaded, so a blank row is needed for the formulas to have something to write to.
    doc.InitEmptyRows();
    doc.CalcAllRows();
    // A number of 3,025 digits is far beyond the range of a double, so the cell can match only if
    // the digits come through as they were written.
    EXPECT_EQ(doc.Rows()[0][6], QStringLiteral("1").repeated(55 * 55));
}

} // namespace
