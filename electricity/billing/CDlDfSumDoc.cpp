/*
 * Turns one month's conditions into grouped selects and collects their results as the rows of a
 * statistics form. LoadDocParams settles the report flag, grouping and year, and SetConditions
 * then derives from them the month, the grouping expression and the filters that the statements
 * share. LoadData first reads which shown columns carry a period formula, then runs one count
 * select and up to twenty sum selects; each passes its result rows through RunAndMerge to the row
 * of their code. Subtotals and names come last, as they need the complete set of rows.
 */
#include "CDlDfSumDoc.h"

#include "CDfSumCondDlg.h"
#include "DlCodePrefix.h"
#include "DlPeriodConditions.h"

#include "db/CTqDbRd.h"
#include "db/SqlHelpers.h"
#include "electricity/master/cardbooks/CKBook.h"
#include "electricity/master/module/CDlDataType.h"
#include "electricity/master/module/DlStatisticsForms.h"
#include "text/Gbk.h"
#include "toolkit/dialogs/CWaitBox.h"
#include "util/NumberText.h"
#include "util/TextUtil.h"

#include <charconv>
#include <cmath>

namespace {

// The number of entries that Conditions writes and SetConditions reads by position.
constexpr int kConditionCount = 7;
// The title arrays below are indexed by the grouping, so each needs an entry up to this one.
constexpr int kWidestGrouping = CDlDfSumDoc::ByTariff;

// The title words of each grouping; the card books stand for the offices
// while the report flag is off.
const char *const kTitleWords[] = {"按营业机构", "按用电行业", "变电站", "按线路", "按变压器", "按电价"};
const char *const kNameTitles[] = {"供电所", "用电行业", "变电站", "线路", "变压器", "电价"};

// Item numbers decide how a column is handled: below 20 it is a count of customers, from 20 on a
// sum, and from this number on a sum of money with two decimals.
constexpr int kFirstMoneyColumnItem = 70;

// The characters of a statistic column: a money column holds a total such
// as "12,345,678.90", an energy column one such as "12,345,678", a count
// column a count under its head of two lines.
int ItemWidth(int item)
{
    return item >= kFirstMoneyColumnItem ? 13 : item >= 30 ? 10 : 7;
}

// The meter energies, which the fee statistics offer in the column choice
// without showing them at first: with them the columns would not hold
// their figures across the page.
bool IsMeterEnergyItem(int item)
{
    return item >= 30 && item <= 39;
}

// What a statistic column's formula is trimmed of.
const QString kFormulaBlanks = QStringLiteral(" \n\t\r");

// The letters a period code may have: first and second.
bool IsAcceptedPeriod(int item, QChar first, QChar second)
{
    // A count has a one-letter period, so the second letter is not looked at here.
    if (item < 20)
        return first == u'M' || first == u'Y';
    return QStringLiteral("MYLA").contains(first) && QStringLiteral("MmYyN").contains(second);
}

// A sum of money as "%.2f" writes it, without parsing the format for every
// figure: to_chars writes the exact digits as printf does, and differs
// from it only where the value lies half way between two cents. Such a
// value, negative zero, and a value out of the sums' range or not finite
// keep printf's own writing.
QString MoneyText(double value)
{
    // Below this limit the text is at most 19 characters: a sign, 15 digits, the point and two
    // decimals, which the buffer of 32 holds. A value that is not a number fails the comparison
    // and so goes to asprintf.
    constexpr double kLargestSum = 1e15;
    if (std::fabs(value) < kLargestSum && !IsDecimalTie(value, 2) && !(value == 0 && std::signbit(value))) {
        char text[32];
        const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
        if (written.ec == std::errc())
            return QString::fromLatin1(text, written.ptr - text);
    }
    return QString::asprintf("%.2f", value);
}

} // namespace

CDlDfSumDoc::CDlDfSumDoc(QObject *parent) : CTqDoc(parent) {}

// The order is that of the positions SetConditions reads; a change in one needs the same change in
// the other.
QStringList CDlDfSumDoc::Conditions() const
{
    return {m_strMonth, m_strCardBook, m_strIndustry, m_strNode, m_strTariff, m_strMethod, m_strBank};
}

void CDlDfSumDoc::LoadDocParams()
{
    // The one hidden cell follows the shown ones and holds the row's grouping code, by which rows
    // are merged, subtotalled and named.
    m_nHiddenCount = 1;
    // A list of another length cannot be read by position, so it is replaced by empty conditions
    // for January.
    if (m_pDocParams->size() != kConditionCount) {
        *m_pDocParams = QStringList(kConditionCount);
        (*m_pDocParams)[0] = QStringLiteral("01");
    }
    m_bReport = m_nFormKind >= DlStatisticsForms::kFirstReportKind;
    const int first = m_bReport ? DlStatisticsForms::kFirstReportKind : DlStatisticsForms::kFirstFeeStatisticsKind;
    // The first kind of either range gives grouping 0; the bound keeps any other kind within the
    // title arrays.
    m_nGroupIndex = qBound(0, m_nFormKind - first, kWidestGrouping);
    // A year database holds its own year, the one its name ends with.
    m_nYear = m_pDatabase ? ReadLong(m_pDatabase, QStringLiteral("Select PY From SYSTAB")).value_or(0) : 0;
    // Comes last because the conditions are interpreted with the report flag, the grouping and the
    // year set above.
    SetConditions(*m_pDocParams);
}

QString CDlDfSumDoc::FullMonthOf(const QString &month) const
{
    // Year 2012 and month "05" give "201205", the form in which the statements compare months.
    return QString::number(m_nYear) + month;
}

// The month reaches the statements written out, so a stored list that
// holds anything but a month of the year starts again from January.
void CDlDfSumDoc::SetConditions(const QStringList &conditions)
{
    const QString month = conditions.value(0);
    const bool isMonth = month.size() == 2 && IsAllDigits(month) && month.toInt() >= 1 && month.toInt() <= 12;
    m_strMonth = isMonth ? month : QStringLiteral("01");
    m_strCardBook = conditions.value(1);
    m_strIndustry = conditions.value(2);
    m_strNode = conditions.value(3);
    // The category filters on DJCL, which the fee statistics use only when they read DlDfPer, so
    // for the other groupings a stored category is dropped.
    m_strTariff = m_nGroupIndex == ByTariff ? conditions.value(4) : QString();
    m_strMethod = conditions.value(5);
    m_strBank = conditions.value(6);
    m_strFullMonth = FullMonthOf(m_strMonth);
    // Both calls read the members set above, so they have to follow them.
    m_strGroupBy = GroupingExpression();
    BuildFilters();
}

// Gives the expression that stands in the select, the grouping and the ordering alike, so its
// value is the code each result row is merged by. Reports group by KNO, the fee statistics by the
// column of the customer or fee record.
QString CDlDfSumDoc::GroupingExpression() const
{
    const int substation = DlIntParam(DlSystemParams::SubstationLength);
    const QString node = m_bReport ? QStringLiteral("KNO") : QStringLiteral("WO");
    switch (m_nGroupIndex) {
    case ByOffice:
        return m_bReport ? QStringLiteral("KNO")
                         : QStringLiteral("Left(KO,%1)").arg(CKBook::CodeLength());
    case ByIndustry:
        return m_bReport ? QStringLiteral("KNO") : QStringLiteral("UO");
    case BySubstation:
        return QStringLiteral("Left(%1,%2)").arg(node).arg(substation);
    case ByLine:
        // A line's code includes that of its substation: with lengths 3 and 2 the node "0010207"
        // belongs to line "00102".
        return QStringLiteral("Left(%1,%2)").arg(node).arg(substation + DlIntParam(DlSystemParams::LineLength));
    case ByTransformer:
        return node;
    default:
        return m_bReport ? QStringLiteral("KNO") : QStringLiteral("DJCL");
    }
}

// Prepares the two conditions apart because they apply to different tables: m_filter names columns
// that the counts and the sums both have, while m_collection concerns the customer and reaches the
// fee records through CustomerCondition. For a report both stay empty.
void CDlDfSumDoc::BuildFilters()
{
    m_filter = {};
    m_collection = {};
    if (m_bReport)
        return;
    const QStringList columns = {QStringLiteral("KO"), QStringLiteral("UO"), QStringLiteral("WO"),
                                 QStringLiteral("DJCL")};
    // Pairs with `columns` by position.
    const QStringList codes = {m_strCardBook, m_strIndustry, m_strNode, m_strTariff};
    QStringList filter;
    for (int i = 0; i < columns.size(); ++i) {
        if (codes[i].isEmpty())
            continue;
        // Text and values are added together, so the values keep the order of their marks in the
        // joined text.
        const BoundSql code = DlCodePrefix::OfCode(columns[i], codes[i]);
        filter << code.text;
        m_filter.params << code.params;
    }
    m_filter.text = filter.join(QLatin1String(" And "));
    if (m_strMethod.isEmpty())
        return;
    m_collection = BoundSql(QStringLiteral("DFJS=?"), {m_strMethod});
    // The bank narrows method "2" alone; one stored with another method has no effect.
    if (m_strMethod == QLatin1String("2") && !m_strBank.isEmpty())
        m_collection += BoundSql(QStringLiteral(" And TSBank=?"), {m_strBank});
}

// The fee record's customer is looked up by its number: a subselect of
// all customers, bound to the record's month, would be read again for
// every record.
BoundSql CDlDfSumDoc::CustomerCondition(const QString &table) const
{
    if (m_collection.isEmpty())
        return {};
    // Takes the customer version whose span T0 to T1 covers the record's month, an empty T1
    // meaning that the version has no end. With Exists a record counts once even if several
    // versions match, where a join would add its amounts several times.
    return {QStringLiteral("Exists (Select 1 From UserInfo Where HO=%1.HO And T0<=%1.MT And (T1>=%1.MT Or T1='') "
                           "And %2)")
                .arg(table, m_collection.text),
            m_collection.params};
}

// A management report is headed as its entry in the template box names
// it, the fee statistics of the same grouping under their own name.
QString CDlDfSumDoc::DefaultTitle() const
{
    const QString words = m_nGroupIndex == ByOffice && !m_bReport ? QStringLiteral("按卡本")
                                                                  : QString::fromUtf8(kTitleWords[m_nGroupIndex]);
    return (m_bReport ? QStringLiteral("用电营业管理报表(%1)") : QStringLiteral("电量电费统计报表(%1)")).arg(words);
}

void CDlDfSumDoc::InitDefaultForm(CFormStruct &form)
{
    form.sFna = DefaultTitle();
    form.nTopNum = 2;
}

void CDlDfSumDoc::BuildDefaultColumns(CFormStruct &form)
{
    const QString nameTitle = m_nGroupIndex == ByOffice && !m_bReport ? QStringLiteral("卡本")
                                                                      : QString::fromUtf8(kNameTitles[m_nGroupIndex]);
    CFormColumn code;
    // The field id is added to the chosen mark, and IsDefaultColumn gets it back as the remainder.
    // The widths hold the same number twice, 808 for 8 and 2020 for 20, as the statistic columns
    // below do with width * 100 + width.
    code.Set(CFormColumn::kChosen + kCodeField, 808, 0, 0, QStringLiteral("代码/MDBSTRING/LEFT"));
    CFormColumn name;
    name.Set(CFormColumn::kChosen + kNameField, 2020, 0, 0, nameTitle + QStringLiteral("/MDBSTRING/LEFT"));
    form.m_columns = {code, name};
    QStringList names;
    QList<int> numbers;
    QStringList expressions;
    // The tariff grouping has its own list of items; ReadStatColumns asks for the list in the same
    // way, so the formulas written here are accepted there.
    CDlDataType::GetStatItems(m_bReport, m_nGroupIndex == ByTariff, names, numbers, expressions);
    for (int i = 0; i < numbers.size(); ++i) {
        const int decimals = numbers[i] >= kFirstMoneyColumnItem ? 2 : 0;
        const int width = ItemWidth(numbers[i]);
        CFormColumn item;
        // The last part is the formula that ParseStatFormula reads back: item 1 becomes "M1" and
        // item 72 "MM72", both starting out with the period M. A type of 0 offers the column
        // without choosing it.
        item.Set(IsMeterEnergyItem(numbers[i]) ? 0 : CFormColumn::kChosen, width * 100 + width, decimals, decimals,
                 QStringLiteral("%1/NUMBER/RIGHT/1/0/M%2%3")
                     .arg(names[i], numbers[i] >= 20 ? QStringLiteral("M") : QString())
                     .arg(numbers[i]));
        form.m_columns.append(item);
    }
    CTqDoc::BuildDefaultColumns(form);
}

int CDlDfSumDoc::IsDefaultColumn(const CFormStruct &form, int column)
{
    return form.m_columns[column].nType % CFormColumn::kChosen == kNameField ? 1 : 2;
}

void CDlDfSumDoc::BuildDefaultNotes(CFormStruct &form)
{
    const struct
    {
        bool tail;
        const char *name;
        const char *text;
        int position;
    } notes[] = {{false, "报表时间", "系统生成", 2045},
                 {false, "页码", "第 #pp 页", 85},
                 {false, "套打页码", "#pp", 89},
                 {true, "打印时间前导", "打印时间：", 70},
                 {true, "当前时间", "#yy年 #mm月 #dd日", 80}};
    // Cleared first so that building the notes again does not double them.
    form.m_headNotes.clear();
    for (const auto &n : notes) {
        CFormHeadNote note;
        note.Set(n.tail, 0, n.position, true, false, QString::fromUtf8(n.name), QString::fromUtf8(n.text));
        form.m_headNotes.append(note);
    }
}

void CDlDfSumDoc::BuildDefaultColumnHeads(CFormStruct &form)
{
    // The base fills m_topWords, which the loop then adjusts.
    CTqDoc::BuildDefaultColumnHeads(form);
    for (CFormTopWord &block : form.m_topWords) {
        // nCol1 counts from 1, the widths from 0.
        const int width = m_shownWidths.value(block.nCol1 - 1);
        // A Chinese character takes two bytes in GBK, so a head of four needs 8 and does not fit a
        // column of 7; the backslash goes after the second character and starts the second line.
        // Heads over several columns and those of one character stay whole.
        if (block.nCol1 == block.nCol2 && Gbk::byteWidth(block.sWords) >= width && block.sWords.size() > 1)
            block.sWords.insert(block.sWords.size() / 2, u'\\');
    }
}

bool CDlDfSumDoc::AskOpenParams(bool)
{
    CDfSumCondDlg dialog(m_pDatabase, m_nGroupIndex, Conditions());
    // A cancelled dialog leaves the stored and the current conditions as they were.
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    *m_pDocParams = dialog.Conditions();
    SetConditions(*m_pDocParams);
    return true;
}

void CDlDfSumDoc::LoadData()
{
    CWaitBox wait;
    m_rows.clear();
    m_rowFlags.clear();
    // The map holds indexes into m_rows and has to be emptied along with it.
    m_rowOfCode.clear();
    // The counts and sums both pick their columns from the list built here.
    ReadStatColumns();
    QueryCounts();
    for (const QChar first : QStringLiteral("MYLA")) {
        // A pair that no shown column uses returns before any statement is run.
        for (const QChar second : QStringLiteral("MmYyN"))
            QuerySums(first, second);
    }
    // The subtotal rows inserted next shift the rows, which would make these indexes point to the
    // wrong ones.
    m_rowOfCode.clear();
    // Goes before the names, so that a subtotal row, whose hidden code is the shortened one, gets
    // its name as well.
    AddLevelTotals();
    // Each of these calls returns at once for groupings it does not serve. Grouped by card book,
    // the office names serve the subtotal rows and the book names the rows below them.
    GetBranchCoNames();
    GetOfficeNames();
    GetCardBookNames();
    GetUserClassNames();
    GetNetNodeNames();
    GetPriceClassNames();
}

bool CDlDfSumDoc::ParseStatFormula(const QString &text, const QList<int> &items, StatColumn &column)
{
    const QString formula = TrimChars(text, kFormulaBlanks);
    if (formula.size() < 2 || formula[0].isDigit())
        return false;
    // "M1" has its number from the second character on, "MM72" from the third.
    const bool oneLetter = formula[1].isDigit();
    const QString number = formula.mid(oneLetter ? 1 : 2);
    if (!IsAllDigits(number) || number.isEmpty())
        return false;
    column.item = number.toInt();
    column.money = column.item >= kFirstMoneyColumnItem;
    column.first = formula[0];
    column.second = oneLetter ? QChar() : formula[1];
    // The number of letters has to suit the item, so "M72" and "MM1" are both refused. The column
    // may be partly filled when the result is false.
    return items.contains(column.item) && oneLetter == (column.item < 20)
        && IsAcceptedPeriod(column.item, column.first, column.second);
}

void CDlDfSumDoc::ReadStatColumns()
{
    m_statColumns.clear();
    QStringList names;
    QList<int> numbers;
    QStringList expressions;
    CDlDataType::GetStatItems(m_bReport, m_nGroupIndex == ByTariff, names, numbers, expressions);
    for (int shown = 0; shown < m_nShownCount; ++shown) {
        const ColumnFacts &facts = m_columnFacts[m_shownColumns[shown]];
        StatColumn column;
        // The position among the shown columns is also the index of the cell in a row.
        column.shown = shown;
        // A column whose formula is not a period code with a known item stays out of the list, so
        // no statement fills it.
        if (facts.kind == CFormColumn::FormulaColumn && ParseStatFormula(facts.formula, numbers, column))
            m_statColumns.append(column);
    }
}

void CDlDfSumDoc::QueryCounts()
{
    // Leaves the DJCL grouping and filter to the sums on DlDfPer, away from the select on
    // UserInfo.
    if (m_nGroupIndex == ByTariff)
        return;
    QString terms;
    QVariantList params;
    QList<int> columns;
    for (const StatColumn &column : std::as_const(m_statColumns)) {
        if (column.item >= 20)
            continue;
        // The terms stand before the Where, so their values have to be bound before those of the
        // filters.
        const BoundSql counted = DlPeriodConditions::UserCountSum(column.item, column.first == u'M', m_strFullMonth);
        terms += counted.text + u',';
        params << counted.params;
        columns << column.shown;
    }
    if (columns.isEmpty())
        return;
    QStringList where{QStringLiteral("CCI<'4'")};
    DlPeriodConditions::Append(where, params, m_filter);
    // UserInfo is the table read here, so the collection condition applies directly, without
    // CustomerCondition.
    DlPeriodConditions::Append(where, params, m_collection);
    RunAndMerge(QStringLiteral("Select %1%2 From UserInfo Where %3 Group By %2 Order By %2")
                    .arg(terms, m_strGroupBy, where.join(QLatin1String(" And "))),
                params, columns, {});
}

// Splits the columns because RunAndMerge expects all integer terms ahead of the money terms. Items
// 75, 40 and 80 shown at 2, 3 and 4 give the terms of 40, 75 and 80, with 3 in intColumns and 2
// and 4 in moneyColumns.
void CDlDfSumDoc::SumColumns(QChar first, QChar second, const std::function<QString(int)> &term,
                             QList<int> &intColumns, QList<int> &moneyColumns, QString &terms) const
{
    QString intTerms;
    QString moneyTerms;
    for (const StatColumn &column : m_statColumns) {
        if (column.item < 20 || column.first != first || column.second != second)
            continue;
        (column.money ? moneyTerms : intTerms) += term(column.item);
        (column.money ? moneyColumns : intColumns) << column.shown;
    }
    terms = intTerms + moneyTerms;
}

void CDlDfSumDoc::QuerySums(QChar first, QChar second)
{
    const bool perPart = m_nGroupIndex == ByTariff;
    QStringList names;
    QList<int> numbers;
    QStringList expressions;
    CDlDataType::GetStatItems(false, perPart, names, numbers, expressions);
    const auto term = [&](int item) {
        // The comma stays at the end since the grouping expression follows the terms in the
        // select.
        return QStringLiteral("Sum(%1),").arg(expressions.value(numbers.indexOf(item)));
    };
    QList<int> intColumns;
    QList<int> moneyColumns;
    QString terms;
    SumColumns(first, second, term, intColumns, moneyColumns, terms);
    if (terms.isEmpty())
        return;
    const QString table = perPart ? QStringLiteral("DlDfPer") : QStringLiteral("DlDf");
    QStringList where{QStringLiteral("CCI<'4'")};
    QVariantList params;
    // The conditions are appended in the order in which their values are bound; the terms
    // themselves bind none.
    DlPeriodConditions::AppendPeriod(where, params, first, second, m_strFullMonth, false);
    DlPeriodConditions::Append(where, params, m_filter);
    // The condition refers to the fee record's own HO and MT, so it needs the name of the table
    // being read.
    DlPeriodConditions::Append(where, params, CustomerCondition(table));
    RunAndMerge(QStringLiteral("Select %1%2 From %3 Where %4 Group By %2 Order By %2")
                    .arg(terms, m_strGroupBy, table, where.join(QLatin1String(" And "))),
                params, intColumns, moneyColumns);
}

void CDlDfSumDoc::RunAndMerge(const QString &sql, const QVariantList &params, const QList<int> &intColumns,
                              const QList<int> &moneyColumns)
{
    // The numbers of integer, money and text values have to match the select, whose last term is
    // the grouping code.
    CTqDbRd rd(int(intColumns.size()), int(moneyColumns.size()), 1, m_pDatabase);
    if (!rd.Open(sql, params))
        return;
    // One row for all: each result row writes the same cells of it, and it
    // is copied only when it goes into the document as a new code's row.
    QStringList row;
    QString flags;
    // Cells that this statement does not fill stay blank, and MergeRow adds a blank as zero, so
    // the figures other statements put there are kept.
    MakeBlankRow(row, flags);
    for (; !rd.IsEOF(); rd.MoveNext()) {
        // Every result row writes all of these cells, so nothing is left over from the row before.
        for (int i = 0; i < intColumns.size(); ++i)
            row[intColumns[i]] = QString::number(rd.m_lValues[i]);
        for (int i = 0; i < moneyColumns.size(); ++i)
            row[moneyColumns[i]] = MoneyText(rd.m_dValues[i]);
        MergeRow(row, flags, rd.m_strValues[0]);
    }
}
