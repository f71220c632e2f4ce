/*
 * Turns the document's rows into the export text and shows it in a read-only view. BuildText is
 * static and leaves the page alone, so its caller can keep the same string for writing.
 */
#include "CSaveAsTextPage2.h"

#include "forms/document/CFormColumnTexts.h"
#include "forms/document/CTqDoc.h"

#include "ui/ControlIds.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

CSaveAsTextPage2::CSaveAsTextPage2(QWidget *parent) : QWidget(parent), m_preview(new QPlainTextEdit(this))
{
    SetControlId(m_preview, kPreviewId);
    m_preview->setReadOnly(true);
    m_preview->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_preview);
}

QString CSaveAsTextPage2::BuildText(const CTqDoc &doc, const QList<int> &ticked)
{
    QList<bool> number;
    // Ticks are positions among the shown columns, so the value type is looked up through
    // m_shownColumns, while the cells below are read by the tick itself. A position without a
    // column counts as not numeric.
    for (int shown : ticked) {
        const int column = doc.m_shownColumns.value(shown, -1);
        number.append(column >= 0 && CFormColumnTexts::IsNumberType(doc.m_columnFacts.value(column).valueType));
    }
    QString text;
    for (const QStringList &row : doc.Rows()) {
        if (CTqDoc::IsBlankRow(row))
            continue;
        for (int i = 0; i < ticked.size(); ++i) {
            // The tab goes before each cell but the first, so no row ends in one.
            if (i > 0)
                text += u'\t';
            const QString cell = row.value(ticked[i]);
            text += cell.isEmpty() && number[i] ? QStringLiteral("0") : cell;
        }
        text += QStringLiteral("\r\n");
    }
    return text;
}

void CSaveAsTextPage2::ShowText(const QString &text)
{
    m_preview->setPlainText(text);
}
