// The product gives the computed columns of forms the report evaluator:
// form formulas call the report functions, and an argument reads a cell.
#include "MessageRecorder.h"
#include "electricity/master/module/CDlReportApp.h"
#include "forms/document/CFormCaculate.h"
#include "report/model/CCaculateChild.h"
#include "report/model/CTqbbData.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A blank report of that size as a report file.
bool SaveReport(const QString &path, int rows, int columns)
{
    const qsizetype cells = qsizetype(rows) * columns;
    CTqbbData image;
    image.nRowNum = rows;
    image.nColNum = columns;
    image.m_rowHeights = QList<qint32>(rows, 50);
    image.m_colWidths = QList<qint32>(columns, 200);
    // These two lists are one longer than the table each way: a 4 by 3 report gets 5 * 4 = 20
    // pairs, against 12 entries in the per-cell lists.
    image.m_lineStyles = image.m_lineColors = QList<CTqbbData::Pair>((rows + 1) * (columns + 1));
    image.m_backColors = QList<qint32>(cells, 0xFFFFFF);
    image.m_aligns = image.m_spanStarts = image.m_spanEnds = image.m_numFormats = QList<CTqbbData::Pair>(cells);
    image.m_cellTexts = QStringList(cells, QString());
    return image.SaveFile(path);
}

// The two reports differ in both dimensions (4 by 3 and 12 by 2), so a row or column count tells
// which file was read.
class FormReportFunctions : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SaveReport(monthly, 4, 3));
        ASSERT_TRUE(SaveReport(yearly, 12, 2));
    }

    // Evaluates the formula on a row whose two text cells name the reports.
    static QString Evaluate(CFormCaculate &columns, const QString &formula, int *error = nullptr)
    {
        QString value;
        int type = CCaculate::kNumber;
        CCaculate &evaluator = columns.Evaluator();
        const bool ok = evaluator.Evaluate(value, type, formula);
        // The evaluator's error number counts only after a failure; a success gives 0 whatever
        // m_nError holds.
        if (error)
            *error = ok ? 0 : evaluator.m_nError;
        return ok ? value : QStringLiteral("failed");
    }
    // The variables are added before their texts are set by position: 0 is #c1, 1 is #c2. Prepare
    // follows once both are known.
    void FillRow(CFormCaculate &columns) const
    {
        columns.AddVariable(QStringLiteral("#c1"), CCaculate::kText);
        columns.AddVariable(QStringLiteral("#c2"), CCaculate::kText);
        columns.SetVariableText(0, monthly);
        columns.SetVariableText(1, yearly);
        columns.Evaluator().Prepare();
    }

    MessageRecorder messages;
    // Must stay above the two paths: members are initialised in the order of declaration, and the
    // paths are built from the folder.
    QTemporaryDir folder;
    const QString monthly = folder.filePath(QStringLiteral("月报.KRZ"));
    const QString yearly = folder.filePath(QStringLiteral("年报.KRZ"));
};

TEST_F(FormReportFunctions, AFormFormulaCallsTheReportFunctions)
{
    CDlReportApp app;
    CFormCaculate columns;
    FillRow(columns);
    ASSERT_NE(dynamic_cast<CCaculateChild *>(&columns.Evaluator()), nullptr);
    // The cases share one evaluator and run in order. After bb(#c1) the calls without an argument
    // give the monthly report's size, 4*10+3 = 43. rownum(#c2) reads the yearly one, yet the next
    // colnum() still gives 3 and not 2.
    const struct
    {
        const char *formula;
        QString value;
    } cases[] = {
        {"bb(#c1)", monthly},
        {"rownum()*10+colnum()", QStringLiteral("43")},
        {"rownum(#c2)", QStringLiteral("12")},
        {"colnum()", QStringLiteral("3")},
        {"krz(#c2)", yearly},
        {"day(2024, 2)", QStringLiteral("29")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Evaluate(columns, QString::fromUtf8(c.formula)), c.value) << c.formula;
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(FormReportFunctions, FormsWithoutTheProductKnowNoReportFunction)
{
    // No CDlReportApp exists here, the one difference in setup from the test above. As error
    // starts at 0, ErrFunction can only come from the evaluator.
    CFormCaculate columns;
    FillRow(columns);
    int error = 0;
    EXPECT_EQ(Evaluate(columns, QStringLiteral("rownum(#c1)"), &error), QStringLiteral("failed"));
    EXPECT_EQ(error, CCaculate::ErrFunction);
}

} // namespace
