// One undo step of a form document that inserts, removes or moves rows of
// the grid: splices, each replacing some rows at a position by others
// (with their flag texts), applied in order. Each splice keeps the rows it
// replaced, so undo (the splices in reverse) and redo exchange them again;
// the document then announces the rows from the first one touched on. The
// document's undo stack owns its steps.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUndoCommand>

class CTqDoc;

class CFormRowsStep : public QUndoCommand
{
public:
    explicit CFormRowsStep(CTqDoc &doc);

    // Replaces `count` rows from `position` (after the splices before it)
    // by `rows` and their `flags`.
    void AddSplice(qsizetype position, qsizetype count, const QList<QStringList> &rows, const QStringList &flags);
    bool IsEmpty() const { return m_splices.isEmpty(); }

    void redo() override { Replay(true); }
    void undo() override { Replay(false); }

private:
    struct Splice
    {
        qsizetype position;
        qsizetype count;
        QList<QStringList> rows;
        QStringList flags;
    };

    void Exchange(Splice &splice);
    void Replay(bool forward);

    CTqDoc &m_doc;
    QList<Splice> m_splices;
};
