// The command table of the report view: every command a report window's
// menu, tool bars, keys and right-button menu send to its active pane,
// each an action with its rule.
#pragma once

#include "ReportAction.h"

#include <memory>
#include <vector>

namespace ReportActions {

std::vector<std::unique_ptr<ReportAction>> Make();

} // namespace ReportActions
