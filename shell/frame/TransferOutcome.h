// What became of one item of the year-end carry-over, as its module tells
// the year-end dialog, which says it in one closing box for all the items
// of a run: carried whole; carried in part, with what was left and what
// to do about it; or not carried, with why (a refusal, or a failure whose
// statement box has told the rest). Beside that, what the operator is to
// settle although nothing was left (figures that changed after they were
// carried), with how. A plain value.
#pragma once

#include <QString>

struct TransferOutcome
{
    enum State { Carried, CarriedInPart, NotCarried };

    State state = Carried;
    // In the operator's words: what was left (in part) or why not.
    QString note;
    // In the operator's words: what to settle, and how; empty when nothing.
    QString notice;

    static TransferOutcome Whole(const QString &notice = {}) { return {Carried, {}, notice}; }
    static TransferOutcome InPart(const QString &note, const QString &notice = {})
    {
        return {CarriedInPart, note, notice};
    }
    static TransferOutcome Not(const QString &why) { return {NotCarried, why, {}}; }
};
