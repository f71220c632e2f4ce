/*
 * Swaps rows and their flag texts between the document and the splices, one routine serving both
 * directions.
 */
#include "CFormRowsStep.h"

#include "CTqDoc.h"

#include <utility>

CFormRowsStep::CFormRowsStep(CTqDoc &doc) : m_doc(doc) {}

void CFormRowsStep::AddSplice(qsizetype position, qsizetype count, const QList<QStringList> &rows,
                              const QStringList &flags)
{
    if (count > 0 || !rows.isEmpty())
        m_splices.append({position, count, rows, flags});
}

void CFormRowsStep::Exchange(Splice &splice)
{
    const auto exchange = [&splice](auto &list, auto &inserted) {
        auto replaced = list.mid(splice.position, splice.count);
        list = list.mid(0, splice.position) + inserted + list.mid(splice.position + splice.count);
        inserted = std::move(replaced);
    };
    // Taken before the swap: when 2 rows give way to 3, the splice then holds the 2 old rows and
    // count 3, ready to reverse.
    const qsizetype inserted = splice.rows.size();
    exchange(m_doc.m_rows, splice.rows);
    exchange(m_doc.m_rowFlags, splice.flags);
    splice.count = inserted;
}

void CFormRowsStep::Replay(bool forward)
{
    const qsizetype before = m_doc.m_rows.size();
    qsizetype first = before;
    for (qsizetype i = 0; i < m_splices.size(); ++i) {
        // A position counts the rows as the earlier splices left them, so undo starts from the
        // last.
        Splice &splice = m_splices[forward ? i : m_splices.size() - 1 - i];
        first = qMin(first, splice.position);
        Exchange(splice);
    }
    // The larger row count covers vanished rows: 10 rows cut to 8 from row 5 announce rows 5 to 9.
    const qsizetype last = qMax(before, m_doc.m_rows.size()) - 1;
    const int columns = m_doc.m_nShownCount + m_doc.m_nHiddenCount;
    m_doc.AnnounceChange({QStringLiteral("TEXT"), QRect(0, int(first), columns, int(last - first + 1)), FormChange::Rows, 0});
}
