// The base of the windows that show a document inside a child frame. A view
// is the first target of the command chain while its frame is active.
#pragma once

#include "CommandTarget.h"

#include <QPointer>
#include <QWidget>

class Document;

class View : public QWidget, public CommandTarget
{
    Q_OBJECT

public:
    explicit View(Document *document, QWidget *parent = nullptr);
    ~View() override;

    Document *document() const;

    // Called once after the view is placed in its frame.
    virtual void onInitialUpdate() { onUpdate(nullptr, 0); }
    // The document changed (hint says how, 0 for anything).
    virtual void onUpdate(View *sender, int hint) { update(); }

private:
    QPointer<Document> m_document;
};
