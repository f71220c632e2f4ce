/*
 * Keeps the compiled formulas of each thread in a table of its own, so lookups need no lock. A
 * lookup tries the newer generation, then moves a hit over from the older one, and compiles only
 * when both miss. A text therefore sits in one generation at a time, and the sizes can simply be
 * added up.
 */
#include "CaculateCache.h"

#include "CaculateCompiler.h"

CaculateCache &CaculateCache::ofThread()
{
    thread_local CaculateCache cache;
    return cache;
}

CaculateCache::Program CaculateCache::find(const QString &text, bool preprocess)
{
    return ofThread().lookup(text, preprocess);
}

qsizetype CaculateCache::size()
{
    const CaculateCache &cache = ofThread();
    qsizetype count = 0;
    for (int preprocess = 0; preprocess < 2; ++preprocess)
        count += cache.m_newer[preprocess].programs.size() + cache.m_older[preprocess].programs.size();
    return count;
}

CaculateCache::Program CaculateCache::lookup(const QString &text, bool preprocess)
{
    Generation &newer = m_newer[preprocess];
    if (const auto found = newer.programs.constFind(text); found != newer.programs.cend())
        return *found;
    Generation &older = m_older[preprocess];
    Program program;
    if (const auto found = older.programs.find(text); found != older.programs.end()) {
        // Taken out before the generations may switch below, which would drop the entry with the
        // older one.
        program = std::move(*found);
        older.programs.erase(found);
        older.weight -= program->weight;
    } else {
        program = CaculateCompiler::compile(text, preprocess);
        // More than 65536 of the 262144 characters: kept, it would push out too many others.
        if (program->weight > kWeight / 4)
            return program;
    }
    if (newer.programs.size() >= kGeneration || newer.weight + program->weight > kWeight)
        older = std::exchange(newer, {});
    newer.programs.insert(text, program);
    newer.weight += program->weight;
    return program;
}
