// The values of the formulas that run on one thread, in frames that are
// claimed and given back in turn (last claimed, first given back).
//
// A frame's values stand side by side and never move while it is held, so
// a formula evaluated inside another (a variable's formula, an argument of
// a subclass's function) simply claims the next frame. The values stay
// when a frame is given back, each keeping the buffer of its last text, so
// that a formula run row after row writes its texts without allocating; a
// text longer than kKeptLength is let go with its frame. One stack per
// thread; not to be shared.
#pragma once

#include "CaculateValue.h"

#include <memory>
#include <vector>

class CaculateStack
{
public:
    static constexpr int kBlock = 256;
    static constexpr qsizetype kKeptLength = 1024;

    CaculateStack() = default;
    CaculateStack(const CaculateStack &) = delete;
    CaculateStack &operator=(const CaculateStack &) = delete;

    class Frame
    {
    public:
        Frame(CaculateStack &stack, int size);
        ~Frame();
        Frame(const Frame &) = delete;
        Frame &operator=(const Frame &) = delete;

        CaculateValue *values() const { return m_values; }

    private:
        CaculateStack &m_stack;
        size_t m_block;
        int m_used;
        int m_size;
        CaculateValue *m_values;
    };

private:
    struct Block
    {
        std::unique_ptr<CaculateValue[]> values;
        int size = 0;
    };

    CaculateValue *claim(int size);
    Block &blockFor(size_t index, int size);

    std::vector<Block> m_blocks;
    // The block in use and how many of its values are claimed.
    size_t m_block = 0;
    int m_used = 0;
};
