// The program's icons by resource number, as dialogs, lists and trees name
// their icons. An icon is the file "<number>.png" among the program's
// compiled-in resources (":/icons/"), else for a few numbers a small
// picture the program draws (trees, group lists, check states); any other
// number gives a null icon, which the views draw as no icon. Needs a
// QGuiApplication.
#pragma once

#include <QIcon>

QIcon LoadResourceIcon(int id);
