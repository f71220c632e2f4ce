// A page of the form properties sheet: the head and tail notes of the form, "表头表尾属性". The grid
// works on the sheet's working copy of the form.
// GUI thread only.
#pragma once

#include "CHeadTailFieldList.h"

#include <QVBoxLayout>
#include <QWidget>

class CTqPublicPage4 : public QWidget
{
public:
    CTqPublicPage4(CTqDoc *doc, CFormStruct *form, QWidget *parent = nullptr)
        : QWidget(parent), m_grid(new CHeadTailFieldList(doc, form, this))
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(m_grid);
    }

    CHeadTailFieldList *Grid() const { return m_grid; }
    // Each time the page shows, the grid shows the working copy as it is.
    void OnSetActive() { m_grid->Fill(); }

private:
    CHeadTailFieldList *m_grid;
};
