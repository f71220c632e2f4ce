// The fee statistics document and the base of the management reports: one
// row per grouping code (card book, office, industry, network node or tariff
// category) with statistic items as columns, for one month.
//
// A statistic column is a formula column whose formula names a period code
// and an item: one letter (M, Y) and an item below 20, e.g. M1; or two
// letters (M, Y, L, A then M, m, Y, y, N) and an item from 20 on, e.g. MM72.
// Loading runs the counts once and the sums once per pair of letters; every
// result row merges into the row of its grouping code (kept in a hidden
// cell after the shown ones), upper code levels get subtotal rows above
// their group, and the names come from the code tables.
//
// Without the report flag (form kinds 184 to 189) the figures come from the
// customer versions and fee records of the open year database, restricted
// by the conditions that the operator chooses in CDfSumCondDlg. The
// management reports (CDlReportDoc, kinds 240 to 245) read the summary
// tables instead. Codes the operator gives reach the statements bound, as
// code prefixes that the columns' indexes serve (DlCodePrefix).
//
// The template's parameter list keeps the seven conditions between openings:
// month, card book or office, industry, node, tariff category, collection
// method, bank. Every statement, the year's included, goes to the
// document's own database (m_pDatabase, given by its template's host), so
// the loading could run on a connection of its own. GUI thread only.
#pragma once

#include "db/BoundSql.h"
#include "forms/document/CTqDoc.h"

#include <QHash>
#include <QVariantList>

#include <functional>

class CDlDfSumDoc : public CTqDoc
{
    Q_OBJECT

public:
    // The grouping dimensions by index.
    enum Grouping { ByOffice = 0, ByIndustry = 1, BySubstation = 2, ByLine = 3, ByTransformer = 4, ByTariff = 5 };
    // Data-field ids of the fixed columns.
    static constexpr int kCodeField = 1;
    static constexpr int kNameField = 2;

    // What a statistic column shows: the item, whether it is money, and
    // the letters of its period code (the second is 0 below item 20).
    struct StatColumn
    {
        int shown = 0;
        int item = 0;
        bool money = false;
        QChar first;
        QChar second;
    };

    explicit CDlDfSumDoc(QObject *parent = nullptr);

    // Whether a formula (blanks around it ignored) names a period code and
    // one of the items; fills the column's item and letters.
    static bool ParseStatFormula(const QString &formula, const QList<int> &items, StatColumn &column);

    void LoadDocParams() override;
    void InitDefaultForm(CFormStruct &form) override;
    void BuildDefaultColumns(CFormStruct &form) override;
    int IsDefaultColumn(const CFormStruct &form, int column) override;
    void BuildDefaultNotes(CFormStruct &form) override;
    // The column names as heads; a name as wide as its column or wider is
    // written on the two head lines: on paper a column is narrower than its
    // width in characters of the head font.
    void BuildDefaultColumnHeads(CFormStruct &form) override;
    bool AskOpenParams(bool withData) override;
    void LoadData() override;

    // The counts of the items below 20, and the sums of one pair of
    // period letters.
    virtual void QueryCounts();
    virtual void QuerySums(QChar first, QChar second);

    // Writes the code into the hidden cell and the code column, then adds
    // the row's statistic columns into the row of that code, or appends it.
    void MergeRow(QStringList &row, const QString &flags, const QString &code);
    // Subtotal rows above each group of the upper code levels, and the
    // codes indented by their level. Totals keep at most
    // kMostTotalDecimals decimals.
    void AddLevelTotals();
    static constexpr int kMostTotalDecimals = 6;
    // A figure in units of its last decimal, rounded to `decimals` as the
    // system rounds: a text of digits with at most that many decimals (as
    // the statistics write their figures) is read as it stands, any other
    // text is rounded through its number.
    static qint64 FigureUnits(const QString &text, int decimals);
    void GetBranchCoNames();
    void GetOfficeNames();
    void GetCardBookNames();
    void GetUserClassNames();
    void GetNetNodeNames();
    void GetPriceClassNames();

    // The code lengths of the upper levels of the grouping, outermost
    // first; none for a grouping without levels.
    QList<int> LevelLengths() const;
    // The length of an outermost-level code, whose rows the page totals
    // take.
    int OutermostLength() const;
    // Takes the conditions and builds the statements' texts from them.
    void SetConditions(const QStringList &conditions);
    // The seven conditions as the parameter list keeps them.
    QStringList Conditions() const;
    int GroupingIndex() const { return m_nGroupIndex; }
    bool IsReport() const { return m_bReport; }
    // Whether the summary tables hold no row of the month (of the chosen
    // office): a management report of a month no upload file of which was
    // accepted. False for the fee statistics, and when it could not be
    // read.
    virtual bool MonthWithoutSummary() const { return false; }
    const QList<StatColumn> &StatColumns() const { return m_statColumns; }
    // The title of the default form.
    QString DefaultTitle() const;
    // The year of the document's database (SYSTAB), the account set's
    // year, read as its parameters are loaded; 0 without a database. A
    // year that could not be read opens no document (YearRead()).
    int Year() const { return m_nYear; }

    QString m_strFullMonth;
    QString m_strMonth;
    QString m_strCardBook;
    QString m_strIndustry;
    QString m_strNode;
    QString m_strTariff;
    QString m_strMethod;
    QString m_strBank;
    QString m_strGroupBy;

protected:
    // The document's year followed by the month.
    QString FullMonthOf(const QString &month) const;
    // False when the year could not be read: the conditions are not asked
    // and the document does not open, after the read's box.
    bool YearRead() const { return m_bYearRead; }
    // Runs a select of integer terms, then money terms, then the grouping
    // code, and merges each result row: integers into `intColumns`, money
    // into `moneyColumns` (shown ordinals). A refused statement has shown
    // its message and adds nothing.
    void RunAndMerge(const QString &sql, const QVariantList &params, const QList<int> &intColumns,
                     const QList<int> &moneyColumns);
    // The statistic columns of items from 20 on with these letters, split
    // into integer and money columns, and the select's terms: the term of
    // each integer column, then of each money column.
    void SumColumns(QChar first, QChar second, const std::function<QString(int item)> &term, QList<int> &intColumns,
                    QList<int> &moneyColumns, QString &terms) const;
    void ReadStatColumns();
    // Writes the names of the table's codes into the rows whose code equals
    // one of them.
    void WriteNames(const QHash<QString, QString> &names);

    // The conditions of the chosen codes and of the collection method.
    BoundSql m_filter;
    BoundSql m_collection;
    int m_nGroupIndex = 0;
    int m_nYear = 0;
    bool m_bYearRead = false;
    bool m_bReport = false;
    QList<StatColumn> m_statColumns;
    // The row of each grouping code.
    QHash<QString, int> m_rowOfCode;

private:
    // The SQL expression that the rows are grouped by.
    QString GroupingExpression() const;
    // The fee statistics' conditions: the code filter and the collection
    // condition, each with its bound values.
    void BuildFilters();
    // The customers of the fee records whose version valid in the record's
    // month has the chosen collection method (and bank); empty without one.
    BoundSql CustomerCondition(const QString &table) const;
};
