// A page of the form properties sheet: the columns of the form, in a grid that chooses, adds, edits and deletes them. The grid
// works on the sheet's working copy of the form.
// GUI thread only.
#pragma once

#include "CColumnAttrList.h"

#include <QVBoxLayout>
#include <QWidget>

class CTqPublicPage2 : public QWidget
{
public:
    CTqPublicPage2(CTqDoc *doc, CFormStruct *form, QWidget *parent = nullptr)
        : QWidget(parent), m_grid(new CColumnAttrList(doc, form, this))
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(m_grid);
    }

    CColumnAttrList *Grid() const { return m_grid; }
    // Each time the page shows, the grid shows the working copy as it is.
    void OnSetActive() { m_grid->Fill(); }

private:
    CColumnAttrList *m_grid;
};
