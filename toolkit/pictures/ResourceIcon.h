// The program's pictures by icon id, as dialogs, tabs, lists and trees ask
// for them. The program has no bitmaps of its own: its icon comes from the
// icon theme (the one installed under the program's name, else the theme's
// spreadsheet), every other picture is drawn here at the small and large
// icon sizes. Needs a QGuiApplication.
#pragma once

#include "res/IconIds.h"

#include <QIcon>

QIcon LoadResourceIcon(IconId id);
