// Formulas for the evaluator's fuzz and golden tests: pieces of formulas
// strung together at random, well-known formulas mutated at random, and
// random expressions over decimal numbers that exercise the rounding of
// every step. The generator has its own pseudo-random numbers (splitmix64)
// and uses no standard distribution, so a seed gives the same formulas on
// every machine and compiler. No formula asks for today's date.
#pragma once

#include <QString>
#include <QStringList>

class CaculateFormulaGenerator
{
public:
    explicit CaculateFormulaGenerator(quint64 seed) : m_state(seed) {}

    // The next formula: random pieces, a mutation and a number expression
    // in turn.
    QString next();
    // A number from 0 to n - 1.
    quint64 below(quint64 n) { return nextRandom() % n; }

private:
    quint64 nextRandom();
    QString piece();
    QString randomPieces();
    QString mutated();
    QString numberExpression(int depth);
    QString decimal();

    quint64 m_state;
    quint64 m_count = 0;
};
