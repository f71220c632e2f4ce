// The view of a card document: the card's layout scaled to the card's size
// on screen, printed (plainly or as overlay print) and previewed on one
// sheet, with its own page setup. The card cannot be edited: the keys and
// the mouse do nothing, the editing commands are greyed, and the right
// button asks the document for its menu.
//
// A card whose boxes have no extent shows only a notice and refuses to
// print. GUI thread only; the document outlives the view.
#pragma once

#include "forms/view/CForthView.h"

class CCardLayout;
class CTqCardDoc;

class CTqCardView : public CForthView
{
    Q_OBJECT

public:
    static constexpr int kCardIndex = 0;

    explicit CTqCardView(CTqCardDoc *document, QWidget *parent = nullptr);

    // The layout of a card document.
    virtual CCardLayout *GetCardLayout(CTqCardDoc *doc) const;
    CCardLayout *Layout() const;
    CTqCardDoc *CardDoc() const;

    void onInitialUpdate() override;
    void onUpdate(View *sender, int hint) override;
    void BuildForm() override {}
    void OnDraw(PrintPainter *pDC) override;
    bool OnPreparePrinting(CPrintInfo *pInfo) override;
    void OnPrepareDC(PrintPainter *pDC, CPrintInfo *pInfo) override {}
    void OnBeginPrinting(PrintPainter *pDC, CPrintInfo *pInfo) override {}
    void OnEndPrinting(PrintPainter *pDC, CPrintInfo *pInfo) override {}
    void OnEndPrintPreview() override;
    // 57605: the card's page setup; its new settings show at once.
    void OnCardPageSetup();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    void RegisterCardCommands();
    // The title band again and the screen scales.
    void UpdateCard();

    bool m_bHasExtent = false;
};
