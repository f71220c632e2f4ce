// Dialog ids: the number of each dialog, which also names its background
// picture file and its remembered position.
#pragma once

namespace Idd {

constexpr int Calculator = 800;
constexpr int WaitBox = 802;

// Find in a list and the folder browse dialog.
constexpr int ListFind = 803;
constexpr int FolderBrowse = 804;

// The shell's start-up and frame dialogs.
constexpr int Splash = 805;
constexpr int ModuleName = 818;

} // namespace Idd
