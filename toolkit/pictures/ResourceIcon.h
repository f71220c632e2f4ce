// The program's icons by resource number, as dialogs, lists and trees name
// their icons. An icon is the file "<number>.png" among the program's
// compiled-in resources (":/icons/"), else for a few numbers the desktop
// theme's icon of the same role; any other number gives a null icon, which
// the views draw as no icon.
#pragma once

#include <QIcon>

QIcon LoadResourceIcon(int id);
