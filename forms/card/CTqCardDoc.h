// The document of a card: one layout of labelled boxes under a title band
// (CCardLayout), shown and printed by CTqCardView. It loads no form and no
// rows; its title is the name of its entry, its properties sheet is never
// offered and it cannot be saved as text.
//
// A form view opens the current row of its document as a card
// (OpenRowCard): one box with each shown column's name beside one with
// its value. GUI thread only.
#pragma once

#include "CCardLayout.h"
#include "forms/document/CTqDoc.h"

class CTqCardView;

class CTqCardDoc : public CTqDoc
{
    Q_OBJECT

public:
    explicit CTqCardDoc(QObject *parent = nullptr);

    // The card's right-button menu: nothing by default.
    virtual void OnContextMenu(QWidget *window, int x, int y) {}
    virtual QString CardTitle() const { return m_entry.sName; }
    virtual int TitleHeight() const { return kTitleHeight; }

    void AttachForm() override;
    bool LoadForm() override { return true; }
    void LoadData() override {}
    void InitEmptyRows() override {}
    bool CanShowProperties() override { return false; }

    // The row of the form document as a card in a window of its own; the
    // card's view, or null when the window cannot be made.
    static CTqCardView *OpenRowCard(const CTqDoc &form, int row);
    // The boxes of a row: a name and a value box per shown column.
    void BuildRowFields(const CTqDoc &form, int row);

    CCardLayout m_layout;

private:
    static constexpr int kTitleHeight = 30;
};
