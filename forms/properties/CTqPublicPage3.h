// A page of the form properties sheet: the column-head blocks of the form, "栏头属性". The grid
// works on the sheet's working copy of the form.
// GUI thread only.
#pragma once

#include "CColumnHeadList.h"

#include <QVBoxLayout>
#include <QWidget>

class CTqPublicPage3 : public QWidget
{
public:
    CTqPublicPage3(CTqDoc *doc, CFormStruct *form, QWidget *parent = nullptr)
        : QWidget(parent), m_grid(new CColumnHeadList(doc, form, this))
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(m_grid);
    }

    CColumnHeadList *Grid() const { return m_grid; }
    // Each time the page shows, the grid shows the working copy as it is.
    void OnSetActive() { m_grid->Fill(); }

private:
    CColumnHeadList *m_grid;
};
