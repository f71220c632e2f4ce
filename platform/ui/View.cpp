#include "View.h"

#include "Document.h"

View::View(Document *document, QWidget *parent) : QWidget(parent), m_document(document)
{
    if (m_document)
        m_document->addView(this);
}

View::~View()
{
    if (m_document)
        m_document->removeView(this);
}

// Out of line: the conversion from the guarded pointer needs the whole
// Document, which the header only names.
Document *View::document() const
{
    return m_document;
}
