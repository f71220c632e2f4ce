/*
 * Offers the columns for ticking and keeps the choice as one text value per form kind and number.
 * The constructor reads that value and passes it to the grid; StoreChoice later replaces it with
 * the new ticks, and both use the same three-part key.
 */
#include "CSaveAsTextPage1.h"

#include "CTextColumnList.h"
#include "forms/document/CTqDoc.h"

#include "db/CCsRecord.h"
#include "db/ScopedTransaction.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString formNumber(const CTqDoc &doc)
{
    return QString::number(doc.m_entry.nForm);
}

} // namespace

CSaveAsTextPage1::CSaveAsTextPage1(CTqDoc *doc, QWidget *parent)
    : QWidget(parent), m_pDoc(doc), m_grid(new CTextColumnList(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("请选择要输出到文本文件中的栏："), this));
    layout->addWidget(m_grid);
    m_grid->Fill(*doc, RememberedChoice(*doc));
}

bool CSaveAsTextPage1::CanGoOn(bool entering) const
{
    const QList<QStringList> &rows = m_pDoc->Rows();
    // all_of is true for an empty list, so a document without rows is held back on entering just
    // like one with blank rows only.
    return !m_grid->Ticked().isEmpty()
           && (!entering || !std::all_of(rows.begin(), rows.end(), &CTqDoc::IsBlankRow));
}

QString CSaveAsTextPage1::RememberedChoice(CTqDoc &doc)
{
    CCsRecord record(doc.m_pDatabase);
    return record.GetValueByName(kChoiceGroup, doc.m_nFormKind, formNumber(doc));
}

bool CSaveAsTextPage1::StoreChoice(CTqDoc &doc, const QList<int> &ticked)
{
    // Ticks 0 and 3 become " 0 3 ", each number with a space on both sides.
    QString value = QStringLiteral(" ");
    for (int row : ticked)
        value += QString::number(row) + u' ';
    CCsRecord record(doc.m_pDatabase);
    ScopedTransaction transaction(doc.m_pDatabase);
    CCsRecord row;
    row.Set(kChoiceGroup, doc.m_nFormKind, formNumber(doc), value);
    // The && chain keeps the order lock, delete, insert and stops at the first failure, whose
    // false goes to Finish. Deleting first replaces the earlier choice instead of adding a second
    // row.
    const bool ok = transaction.LockRows(QStringLiteral("text columns %1").arg(doc.m_nFormKind))
                    && record.Execute({QStringLiteral("Delete From SysCsTab Where Cs=? And CsN=? And CsNa=?"),
                                       {kChoiceGroup, doc.m_nFormKind, formNumber(doc)}})
                    && record.Insert(row);
    return transaction.Finish(ok);
}
