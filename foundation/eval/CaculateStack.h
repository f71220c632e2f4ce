// The values of the formulas that run on one thread, in frames that are
// claimed and given back in turn (last claimed, first given back).
//
// A frame's values stand side by side and never move while it is held, so
// a formula evaluated inside another (a variable's formula, an argument of
// a subclass's function) simply claims the next frame. The values stay
// when a frame is given back, but for long texts (CaculateText), which are
// let go. One stack per thread; not to be shared.
#pragma once

#include "CaculateValue.h"

#include <memory>
#include <vector>

class CaculateStack
{
public:
    static constexpr int kBlock = 256;

    CaculateStack();
    CaculateStack(const CaculateStack &) = delete;
    CaculateStack &operator=(const CaculateStack &) = delete;

private:
    // Where the next frame starts: in which block, and how many values
    // are left there.
    struct Top
    {
        size_t block = 0;
        CaculateValue *next = nullptr;
        int room = 0;
    };

public:
    class Frame
    {
    public:
        Frame(CaculateStack &stack, int size)
            : m_stack(stack)
            , m_saved(stack.m_top)
            , m_size(size)
            , m_values(size <= stack.m_top.room ? stack.m_top.next : stack.nextBlock(size))
        {
            stack.m_top.next = m_values + size;
            stack.m_top.room -= size;
        }
        ~Frame()
        {
            for (int i = 0; i < m_size; ++i)
                m_values[i].forgetText();
            m_stack.m_top = m_saved;
        }
        Frame(const Frame &) = delete;
        Frame &operator=(const Frame &) = delete;

        CaculateValue *values() const { return m_values; }

    private:
        CaculateStack &m_stack;
        const Top m_saved;
        const int m_size;
        CaculateValue *const m_values;
    };

private:
    struct Block
    {
        std::unique_ptr<CaculateValue[]> values;
        int size = 0;
    };

    // Moves on to the next block, made large enough for `size` values.
    CaculateValue *nextBlock(int size);

    std::vector<Block> m_blocks;
    Top m_top;
};
