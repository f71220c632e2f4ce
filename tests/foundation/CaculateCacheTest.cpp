// Compiled formulas: the cache keeps a bounded number of them per thread,
// and evaluators on different threads run side by side.
#include "CaculateTestSupport.h"
#include "eval/CaculateCache.h"

#include <thread>

namespace {

QString numbered(const char *pattern, int i)
{
    return QString::fromLatin1(pattern).arg(i);
}

// Two generations each of plain and of preprocessed formulas.
TEST(CaculateCache, KeepsABoundedNumberOfFormulas)
{
    CCaculate calc;
    for (int i = 0; i < 6 * CaculateCache::kGeneration; ++i) {
        calc.m_bPreprocess = i % 2 == 0;
        double number = 0;
        ASSERT_TRUE(calc.EvaluateNumber(number, numbered("%1+1", i)));
        ASSERT_EQ(number, i + 1);
        ASSERT_LE(CaculateCache::size(), 4 * CaculateCache::kGeneration);
    }
    calc.m_bPreprocess = false;
    // A formula heavier than a quarter of a generation is compiled anew.
    const qsizetype before = CaculateCache::size();
    const QString heavy = QStringLiteral("1") + QStringLiteral("+1").repeated(CaculateCache::kWeight / 4);
    double number = 0;
    ASSERT_TRUE(calc.EvaluateNumber(number, heavy));
    EXPECT_EQ(number, CaculateCache::kWeight / 4 + 1);
    EXPECT_EQ(CaculateCache::size(), before);
}

TEST(CaculateCache, EvaluatorsOnTwoThreadsRunSideBySide)
{
    const auto work = [](int offset, int *wrong) {
        VariableCaculate calc;
        calc.formulas.insert(QStringLiteral("#a"), QStringLiteral("abs(%1)").arg(offset));
        for (int i = 0; i < 2000; ++i) {
            double number = 0;
            if (!calc.EvaluateNumber(number, numbered("#a*1000+iif(1,%1,0)", i % 50)) || number != offset * 1000 + i % 50)
                ++*wrong;
        }
    };
    int wrong[2] = {0, 0};
    std::thread other(work, 7, &wrong[1]);
    work(3, &wrong[0]);
    other.join();
    EXPECT_EQ(wrong[0], 0);
    EXPECT_EQ(wrong[1], 0);
}

} // namespace
