// The base of the program's documents: a data image with a title, a file
// or database path, the undo stack of its edits and the views that show it.
// Documents handle commands too (they sit in the command chain after their
// view).
//
// Every edit of a document is a command pushed onto its undo stack; the
// document is modified while the stack is not at its clean state (set when
// the document is made, read or saved).
//
// A document lives while it has views: when its last view goes, it closes
// (onCloseDocument) and is deleted. GUI thread only.
#pragma once

#include "CommandTarget.h"

#include <QList>
#include <QObject>
#include <QString>

class QUndoStack;
class View;

class Document : public QObject, public CommandTarget
{
    Q_OBJECT

public:
    explicit Document(QObject *parent = nullptr);
    ~Document() override;

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString pathName() const { return m_pathName; }
    void setPathName(const QString &path);
    bool isModified() const;
    // False marks the present state as saved; true leaves it for good (no
    // undo returns to a saved state).
    void setModified(bool modified = true);
    QUndoStack *undoStack() const { return m_undoStack; }

    const QList<View *> &views() const { return m_views; }
    // Tells every view but the sender that the document changed.
    void updateAllViews(View *sender, int hint = 0);

    // A new, empty document; false ends the creation.
    virtual bool onNewDocument();
    // Reads the document from the path; false ends the opening.
    virtual bool onOpenDocument(const QString &path);
    virtual bool onSaveDocument(const QString &path);
    // Called once before the document is deleted.
    virtual void onCloseDocument() {}
    // Whether the document may close; a modified document may ask.
    virtual bool saveModified() { return true; }

Q_SIGNALS:
    void titleChanged(const QString &title);
    void modifiedChanged(bool modified);

private:
    friend class View;
    void addView(View *view);
    void removeView(View *view);

    QString m_title;
    QString m_pathName;
    QUndoStack *const m_undoStack;
    bool m_closing = false;
    QList<View *> m_views;
};
