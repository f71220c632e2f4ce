/*
 * Keeps each id in a dynamic property of the widget and finds controls by comparing it.
 */
#include "ControlIds.h"

namespace {

const char *const kIdProperty = "tqControlId";

} // namespace

void SetControlId(QWidget *control, int id)
{
    control->setProperty(kIdProperty, id);
}

int ControlId(const QWidget *control)
{
    // An unset property converts to 0, so a search for 0 also matches controls without an id.
    return control ? control->property(kIdProperty).toInt() : 0;
}

QWidget *FindControl(const QWidget *root, int id)
{
    if (!root)
        return nullptr;
    const QList<QWidget *> children = root->findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (ControlId(child) == id)
            return child;
    }
    return nullptr;
}
