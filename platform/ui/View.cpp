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
