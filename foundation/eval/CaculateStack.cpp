#include "CaculateStack.h"

#include <algorithm>

CaculateStack::Frame::Frame(CaculateStack &stack, int size)
    : m_stack(stack)
    , m_block(stack.m_block)
    , m_used(stack.m_used)
    , m_size(size)
    , m_values(stack.claim(size))
{
}

CaculateStack::Frame::~Frame()
{
    for (int i = 0; i < m_size; ++i)
        m_values[i].dropTextAbove(kKeptLength);
    m_stack.m_block = m_block;
    m_stack.m_used = m_used;
}

CaculateValue *CaculateStack::claim(int size)
{
    if (m_blocks.empty() || m_blocks[m_block].size - m_used < size) {
        m_block = m_blocks.empty() ? 0 : m_block + 1;
        m_used = 0;
    }
    Block &block = blockFor(m_block, size);
    CaculateValue *values = block.values.get() + m_used;
    m_used += size;
    return values;
}

// Blocks past the one in use hold no claimed value: one too small for a
// large frame can be replaced.
CaculateStack::Block &CaculateStack::blockFor(size_t index, int size)
{
    if (index == m_blocks.size())
        m_blocks.emplace_back();
    Block &block = m_blocks[index];
    if (block.size < size) {
        block.size = std::max(size, kBlock);
        block.values = std::make_unique<CaculateValue[]>(size_t(block.size));
    }
    return block;
}
