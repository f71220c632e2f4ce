// The third layer of the form views: it lays the view out from a form
// definition that a subclass gives (GetFormStruct), turning the notes that
// are document cells into the cells of the page head and foot and drawing
// the other notes with the system's texts filled in (unit, supervisor,
// operator, date, page numbers on paper), prints every page or only the
// odd or the even ones of the range chosen (telling when the range holds
// none of them, as one page holds no even page), completes the right-button
// menu and maps the editing keys to the view's commands.
//
// A page number is written only on paper: in plain printing into notes
// named "页码" ("第 #pp 页" when the note has no pattern), in overlay
// printing into notes named "套打页码" ("#pp"); "#pt" is the page count.
//
// GUI thread only.
#pragma once

#include "CSecondView.h"

class CThirdView : public CSecondView
{
    Q_OBJECT

public:
    // Which pages print: every one, the odd or the even ones.
    enum PageParity { AllPages = 0, OddPages = 1, EvenPages = 2 };

    explicit CThirdView(Document *document, QWidget *parent = nullptr);

    // Own virtual operations.
    virtual void DrawHeadText(int nRow, PrintPainter *pDC, const QString &text, const QString &align,
                              const QString &area);
    // Every cell, note and total of the layers is written through it.
    virtual void DrawBodyText(int nRow, int nCol, PrintPainter *pDC, const QString &text, const QString &align,
                              const QString &area, int nYOffset);
    // A subclass appends its items to the right-button menu.
    virtual void ExtendContextMenu(QMenu *popup) {}
    // A subclass greys an item of the right-button menu.
    virtual bool IsContextCommandEnabled(int id) const { return true; }
    // The form to lay out; none in this layer.
    virtual const CFormStruct *GetFormStruct() const { return nullptr; }
    // True takes an Enter pressed in edit mode.
    virtual bool OnEnterKey() { return false; }
    // The note's text by its name: system texts and page numbers.
    virtual void ExpandSystemNote(const PrintPainter *pDC, CFormHeadNote &note) const;
    virtual void ExpandPageNumber(const PrintPainter *pDC, CFormHeadNote &note) const;
    // The notes that are not cells, at their places across the page.
    virtual void DrawNotes(PrintPainter *pDC);

    void BuildForm() override;
    void DrawPageExtras(PrintPainter *pDC) override;
    void DrawTitleAndHeads(PrintPainter *pDC) override;
    void onInitialUpdate() override;
    bool OnPreparePrinting(CPrintInfo *pInfo) override;
    void OnPrepareDC(PrintPainter *pDC, CPrintInfo *pInfo) override;
    QMenu *BuildContextMenu() override;

    int PageParityMode() const { return m_nPageParity; }
    // 43412 and 43413: a mode chosen again goes back to every page.
    void TogglePageParity(int mode);
    // The physical page printed as page `current` of the range in the
    // parity mode; 0 when the range holds no further page of it.
    static int ParityPage(int mode, const CPrintInfo &info, int current);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void RegisterThirdCommands();
    void InsertMenuItems(QMenu *popup);
    bool IsContextItemAllowed(int id) const;
    // The editing keys of edit mode; true when the key ran a command.
    bool RunShortcut(int key, Qt::KeyboardModifiers modifiers);

    int m_nPageParity = AllPages;
};
