// The evaluator's results on 120,000 generated formulas, recorded from the
// evaluator as it stood before formulas were compiled, and kept compressed
// in data/CaculateGolden.bin: every success, value text, type, error code,
// comment and prefix, and for every fifth formula what EvaluateNumber
// gives, must stay as recorded.
//
// TQ_CACULATE_GOLDEN_WRITE=<file> writes the table anew instead of
// comparing: only for a change that is meant to change results.
#include "CaculateFormulaGenerator.h"
#include "CaculateTestSupport.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>

namespace {

constexpr quint64 kSeed = 0x5EED2024;
constexpr int kFormulas = 120000;
constexpr int kShownMismatches = 20;
// The table is checked in parts that run side by side: part p evaluates
// every formula whose number leaves p over kParts.
constexpr int kParts = 4;
constexpr int kWholeTable = -1;

struct Outcome
{
    bool ok = false;
    int type = 0;
    int error = 0;
    int prefix = 0;
    QString comment;
    QString value;
    // EvaluateNumber's success, number (17 digits) and error; empty when
    // not asked.
    QString number;

    bool operator==(const Outcome &) const = default;
};

QDataStream &operator<<(QDataStream &out, const Outcome &o)
{
    return out << qint8(o.ok) << qint8(o.type) << qint16(o.error) << qint8(o.prefix) << o.comment.toUtf8()
               << o.value.toUtf8() << o.number.toUtf8();
}

QDataStream &operator>>(QDataStream &in, Outcome &o)
{
    qint8 ok = 0;
    qint8 type = 0;
    qint16 error = 0;
    qint8 prefix = 0;
    QByteArray comment;
    QByteArray value;
    QByteArray number;
    in >> ok >> type >> error >> prefix >> comment >> value >> number;
    o = {ok != 0, type, error, prefix, QString::fromUtf8(comment), QString::fromUtf8(value), QString::fromUtf8(number)};
    return in;
}

std::string describe(const Outcome &o)
{
    return QStringLiteral("ok=%1 type=%2 error=%3 prefix=%4 comment=[%5] value=[%6] number=[%7]")
        .arg(o.ok)
        .arg(o.type)
        .arg(o.error)
        .arg(o.prefix)
        .arg(o.comment, o.value, o.number)
        .toStdString();
}

// Settings vary with the formula's number: every third is preprocessed,
// every ninth must match a prefix.
Outcome evaluate(VariableCaculate &calc, int i, const QString &formula)
{
    calc.m_bPreprocess = i % 3 == 0;
    calc.m_bMatchPrefix = i % 9 == 0;
    calc.m_nWantedPrefix = i % 4;
    Outcome o;
    QString value;
    int type = 0;
    o.ok = calc.Evaluate(value, type, formula);
    o.error = calc.m_nError;
    o.prefix = calc.m_nFoundPrefix;
    o.comment = calc.GetComment();
    if (o.ok) {
        o.type = type;
        o.value = value;
    }
    if (i % 5 == 0) {
        double number = 0.0;
        const bool ok = calc.EvaluateNumber(number, formula);
        o.number = QStringLiteral("%1 %2 %3").arg(ok).arg(number, 0, 'g', 17).arg(calc.m_nError);
    }
    return o;
}

bool inPart(qsizetype i, int part)
{
    return part == kWholeTable || i % kParts == part;
}

// Every formula is generated, since each follows from the one before; only
// the part's are evaluated, the others left as an empty outcome.
QList<Outcome> evaluatePart(QStringList &formulas, int part)
{
    CaculateFormulaGenerator generator(kSeed);
    VariableCaculate calc;
    AddFuzzVariables(calc);
    QList<Outcome> outcomes;
    for (int i = 0; i < kFormulas; ++i) {
        formulas.append(generator.next());
        outcomes.append(inPart(i, part) ? evaluate(calc, i, formulas.last()) : Outcome());
    }
    return outcomes;
}

QString goldenPath()
{
    const QDir folder(QCoreApplication::applicationDirPath());
    return folder.filePath(QStringLiteral(TQ_FOUNDATION_TEST_DATA "/CaculateGolden.bin"));
}

QList<Outcome> readGolden()
{
    QFile file(goldenPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = qUncompress(file.readAll());
    QDataStream in(&bytes, QIODevice::ReadOnly);
    QList<Outcome> outcomes;
    in >> outcomes;
    return outcomes;
}

void writeGolden(const QString &path, const QList<Outcome> &outcomes)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << outcomes;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(qCompress(bytes, 9));
}

class CaculateGolden : public testing::TestWithParam<int>
{
};

TEST_P(CaculateGolden, EveryFormulaGivesWhatItGaveBefore)
{
    const QString writeTo = qEnvironmentVariable("TQ_CACULATE_GOLDEN_WRITE");
    if (!writeTo.isEmpty() && GetParam() != 0)
        GTEST_SKIP() << "the first part writes the whole table";
    const int part = writeTo.isEmpty() ? GetParam() : kWholeTable;
    QStringList formulas;
    const QList<Outcome> outcomes = evaluatePart(formulas, part);
    for (const QString &formula : std::as_const(formulas))
        ASSERT_FALSE(formula.contains(QLatin1StringView("date"))) << "results must not depend on the day";

    if (!writeTo.isEmpty()) {
        writeGolden(writeTo, outcomes);
        GTEST_SKIP() << "golden table written to " << writeTo.toStdString();
    }
    const QList<Outcome> golden = readGolden();
    ASSERT_EQ(golden.size(), outcomes.size()) << "the table " << goldenPath().toStdString();
    int mismatches = 0;
    for (qsizetype i = 0; i < golden.size(); ++i) {
        if (!inPart(i, part) || outcomes[i] == golden[i])
            continue;
        if (++mismatches <= kShownMismatches)
            ADD_FAILURE() << "formula " << i << ": " << formulas[i].toStdString() << "\n  recorded " << describe(golden[i])
                          << "\n  now      " << describe(outcomes[i]);
    }
    EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(Parts, CaculateGolden, testing::Range(0, kParts));

} // namespace
