// What became of one item of the year-end carry-over, as its module tells
// the year-end dialog, which says it in one closing box for all the items
// of a run: carried whole; carried in part, with what was left and what
// to do about it; or not carried, with why (a refusal, or a failure whose
// statement box has told the rest). A plain value.
#pragma once

#include <QString>

struct TransferOutcome
{
    enum State { Carried, CarriedInPart, NotCarried };

    State state = Carried;
    // In the operator's words: what was left (in part) or why not.
    QString note;

    static TransferOutcome Whole() { return {}; }
    static TransferOutcome InPart(const QString &note) { return {CarriedInPart, note}; }
    static TransferOutcome Not(const QString &why) { return {NotCarried, why}; }
};
