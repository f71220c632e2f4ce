// The compiled formulas of one thread, by their text and whether they are
// preprocessed. The cache is bounded: it keeps two generations of
// formulas; a formula found in the older generation moves to the newer
// one, and when the newer one holds kGeneration formulas or kWeight
// characters compiled (CaculateProgram::weight) the older one is dropped.
// A formula heavier than a quarter of that is compiled for every use. A
// program stays alive while a caller holds it, even when the cache has
// dropped it.
#pragma once

#include "CaculateProgram.h"

#include <QHash>
#include <QString>

#include <memory>

class CaculateCache
{
public:
    static constexpr qsizetype kGeneration = 2048;
    static constexpr qsizetype kWeight = 256 * 1024;

    using Program = std::shared_ptr<const CaculateProgram>;

    // The thread's compiled program of the text.
    static Program find(const QString &text, bool preprocess);
    // The formulas the thread's cache holds.
    static qsizetype size();

private:
    static CaculateCache &ofThread();

    struct Generation
    {
        QHash<QString, Program> programs;
        qsizetype weight = 0;
    };

    Program lookup(const QString &text, bool preprocess);

    Generation m_newer[2];
    Generation m_older[2];
};
