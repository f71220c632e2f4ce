#include "SharedTextBlock.h"

#include <algorithm>

namespace {

QString::DataPointer NewBlock(qsizetype capacity)
{
    return QString::DataPointer(QTypedArrayData<char16_t>::allocate(capacity));
}

} // namespace

SharedTextBlock::SharedTextBlock(qsizetype characters, qsizetype texts) : m_block(NewBlock(characters + texts))
{
}

SharedTextBlock &SharedTextBlock::Append(QStringView text)
{
    Reserve(text.size());
    std::copy_n(text.utf16(), text.size(), m_block.data() + m_end);
    m_end += text.size();
    return *this;
}

QString SharedTextBlock::Take()
{
    Reserve(0);
    char16_t *begin = m_block.data() + m_start;
    m_block.data()[m_end] = u'\0';
    // The text is one more owner of the block, as a copy of a QString is.
    m_block.d_ptr()->ref();
    QString text(QString::DataPointer(m_block.d_ptr(), begin, m_end - m_start));
    m_start = m_end = m_end + 1;
    return text;
}

void SharedTextBlock::Reserve(qsizetype n)
{
    const qsizetype capacity = m_block.isMutable() ? m_block.d_ptr()->constAllocatedCapacity() : 0;
    if (m_end + n + 1 <= capacity)
        return;
    // The characters of the text so far go along to the new block.
    const qsizetype written = m_end - m_start;
    QString::DataPointer block = NewBlock(std::max(written + n + 1, capacity));
    std::copy_n(m_block.data() + m_start, written, block.data());
    m_block = std::move(block);
    m_start = 0;
    m_end = written;
}
