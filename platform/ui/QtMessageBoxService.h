// The message boxes of the running program: Qt's own modal boxes over the
// active window (or the top modal dialog when no window is active), as
// wide as their titles and, as far as the screen allows, as their lines; a
// line wider than that is broken where a reader would (MessageLines). The
// application installs one at start; until then, and in programs without
// windows, boxes go to standard error. GUI thread only.
#pragma once

#include "core/MessageBox.h"

class QtMessageBoxService final : public MessageBoxService
{
public:
    int show(const MessageRequest &request) override;
};
