// One named document that a form template offers in its module's template
// list: the form number it opens, its name and description, whether it
// opens only with data, the right it needs, its icon and where it came from.
//
// The page-sum flag belongs to a document's own copy of its entry (it
// mirrors the opened form), so copying leaves the target's flag as it was.
#pragma once

#include "res/IconIds.h"

#include <QString>

class FormTemplEntry
{
public:
    // 0 an entry the module registered, 1 one made from a stored form.
    enum Mode { Registered = 0, Stored = 1 };

    FormTemplEntry() = default;
    FormTemplEntry(const FormTemplEntry &other) { CopyFrom(other); }
    FormTemplEntry &operator=(const FormTemplEntry &other)
    {
        CopyFrom(other);
        return *this;
    }

    int nForm = 0;
    QString sName;
    QString sTitle;
    bool bNeedsData = false;
    QString sRight;
    IconId nIconId = IconId::Report;
    bool bPageSum = false;
    bool bValid = false;
    int nMode = Registered;

private:
    void CopyFrom(const FormTemplEntry &other);
};
