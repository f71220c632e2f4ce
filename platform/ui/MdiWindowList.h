// The list of open document windows at the foot of a window popup: each
// time the popup opens, a separator and one item per shown window of the
// MDI area ("&1 <title>" up to nine, then the title alone), oldest first,
// the current one checked. Choosing an item brings that window to the
// front, out of its minimised state.
//
// GUI thread only.
#pragma once

class QMdiArea;
class QMenu;

class MdiWindowList
{
public:
    static void attach(QMenu *popup, QMdiArea *area);
};
