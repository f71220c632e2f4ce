// Turns tool bar resources into Qt tool bars: a button shows its command's
// icon where the icon theme has it, else its short text; its prompt is its
// tool tip and, while the pointer rests on it, the text of the status bar of
// the window it lies in. Each action carries its command id
// (MenuBuilder::commandOf); pressing it runs `run` with that id.
//
// GUI thread only.
#pragma once

#include "res/ToolBarResource.h"

#include <functional>

class QToolBar;

class ToolBarBuilder
{
public:
    using Run = std::function<void(int)>;

    static void fill(QToolBar *bar, const QList<ToolButtonResource> &buttons, const Run &run);
};
