#include "CaculateStack.h"

#include <algorithm>

CaculateStack::CaculateStack()
{
    m_blocks.push_back({std::make_unique<CaculateValue[]>(kBlock), kBlock});
    m_top = {0, m_blocks.front().values.get(), kBlock};
}

// Blocks past the one in use hold no claimed value: one too small for a
// large frame is replaced.
CaculateValue *CaculateStack::nextBlock(int size)
{
    const size_t index = m_top.block + 1;
    if (index == m_blocks.size())
        m_blocks.emplace_back();
    Block &block = m_blocks[index];
    if (block.size < size) {
        block.size = std::max(size, kBlock);
        block.values = std::make_unique<CaculateValue[]>(size_t(block.size));
    }
    m_top = {index, block.values.get(), block.size};
    return m_top.next;
}
