// The information box of the main frame: a docked bar holding a list box
// (id 1302). It starts hidden; the operator shows and hides it.
#pragma once

#include "toolkit/bars/CTqBar.h"

class QListWidget;

class COutBox : public CTqBar
{
    Q_OBJECT

public:
    QListWidget *List() const { return m_list; }

protected:
    bool OnCreate() override;

private:
    QListWidget *m_list = nullptr;
};
