// The grid view of forms and lists, base of every form view: it lays one
// page of a form out as a stack of areas (title, page head, column heads,
// body, form foot, page foot), computes every position on screen and on
// paper from the form's page settings, draws the grid through the painter
// layer shared by screen and printer, and scrolls the body by whole rows
// (the vertical position is the first body row shown) and the page by
// pixels across. On top of that it keeps a current cell with a caret, a
// selection (a block of body cells or characters within a cell), moves
// with keys and mouse, resizes body columns and the row spacing by
// dragging, edits cells (typing, deleting, clipboard, undo, calculator),
// prints the page and runs the page setup of the form.
//
// The view knows nothing of documents: every cell it draws or edits goes
// through its own virtual operations (GetCell, SetCell, ResizeRows, ...),
// which the layers above bind to a form document. Edits of several cells
// are grouped into one step of the document's undo stack; undo and redo are
// that stack's, and the view follows the document's change notices
// (ApplyChange) to repaint and, for its own undo and redo, to move to the
// cell changed.
//
// Painting happens only in paint events. What the drawing operations draw
// is the page; the selection, the current cell with its caret and the
// tracking line of a border drag are overlays painted after it on screen
// (never on paper). Texts are characters: a caret counts characters, and
// the byte limits of a cell's value kind are GBK bytes.
//
// GUI thread only. The view owns its page settings and layout; the fonts
// and pens of a drawing call live within that call.
#pragma once

#include "forms/document/FormArea.h"
#include "forms/document/FormChange.h"

#include "core/LogFont.h"
#include "toolkit/printing/CFormPageSet.h"
#include "toolkit/printing/CPrintInfo.h"
#include "ui/Document.h"
#include "ui/View.h"

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <functional>

class CAccountDb;
class CDatabase;
class CPrintPage;
class PrintPainter;
class QMenu;
class QScrollBar;

class CTqFormView : public View
{
    Q_OBJECT

public:
    // A cell of a form page: row, column (or cell of a head or foot row)
    // and area.
    struct Cell
    {
        int row = 0;
        int col = 0;
        QString area = FormArea::Text;
        bool operator==(const Cell &) const = default;
    };
    // The mouse: idle, selecting with the button down, dragging a border.
    enum MouseState { MouseIdle = 0, MouseSelecting = 1, MouseDragging = 2 };

    static constexpr int kContextMenuId = 306;

    explicit CTqFormView(Document *document, QWidget *parent = nullptr);
    ~CTqFormView() override;

    // Own virtual operations, with the base behaviour.
    // A sample layout of five columns with one head and one foot row.
    virtual void BuildForm();
    virtual void ResizeRows(int nDelta) {}
    virtual void DrawPageExtras(PrintPainter *pDC) {}
    virtual void DrawAreaCell(PrintPainter *pDC, int nRow, int nCol, const QString &area) {}
    // False, with the outputs as they were, when there is no such cell.
    virtual bool GetCell(int nRow, int nCol, const QString &area, QString *pText, QString *pType, int *pWidth,
                         int *pDecimals) const;
    virtual void SetCell(int nRow, int nCol, const QString &area, const QString &text) {}
    virtual bool IsCellEditable(int nRow, int nCol, const QString &area) const { return true; }
    virtual void OnCellChanged(const QString &text, int nRow, int nCol, const QString &area) {}
    virtual void ShiftRows(int nEnd, int nPos, int nCount) {}
    virtual void OnEnterCell(int nRow, int nCol, const QString &area) {}
    virtual void OnLeaveCell(int nRow, int nCol, const QString &area) {}
    virtual int GetRowsPerPage(bool bPrinting) const;
    virtual int GetColumnLeft(int nCol, bool bPrinting, const QString &area, int nRow, bool bFromCell) const;
    virtual int GetColumnLineX(int nCol, bool bPrinting, const QString &area, int nRow) const;
    virtual int GetRowTop(int nRow, const PrintPainter *pDC, const QString &area) const;
    virtual void DrawBody(PrintPainter *pDC);
    virtual void DrawGridLines(PrintPainter *pDC);
    virtual void DrawCellText(int nRow, PrintPainter *pDC, const QString &text, const QString &align,
                              const QString &area);
    virtual void DrawNumberText(int nRow, int nCol, PrintPainter *pDC, const QString &text, const QString &kind,
                                const QString &area, int nRowOffset) {}
    virtual void ResetViewState();
    virtual void ReleaseViewData();
    virtual void AppendRowIfUsed();
    virtual bool CanAddRows() const { return true; }
    virtual void OnBeforePrint() {}

    // The view's page and its printing.
    virtual void OnDraw(PrintPainter *pDC);
    virtual bool OnPreparePrinting(CPrintInfo *pInfo);
    virtual void OnPrepareDC(PrintPainter *pDC, CPrintInfo *pInfo);
    virtual void OnBeginPrinting(PrintPainter *pDC, CPrintInfo *pInfo);
    virtual void OnEndPrinting(PrintPainter *pDC, CPrintInfo *pInfo);

    void onInitialUpdate() override;

    // Layout building.
    void SetAreaCounts(int nRows, int nFormHead, int nFormFoot, int nHead, int nFoot);
    // Nothing without widths; a negative width counts as 0.
    void SetColumnWidths(const QList<int> &widths);
    // For "HEAD" or "FOOT" ("TAIL"): a row within the area and at least one
    // (position, width) pair; anything else is ignored.
    void SetAreaCells(const QString &area, int nRow, const QList<QPoint> &cells);
    void ClearAreas();
    void SyncColumnWidths();

    // The smallest cell height, in pixels, of an area's font on screen: that
    // of the built-in page fonts, a Chinese character 12 pixels high. A page
    // set in a smaller font for paper prints in it; the screen draws it at
    // this height and its table grows and scrolls.
    static constexpr int kLegibleScreenFontHeight = 14;

    // Geometry.
    // The area's page font as a cell height: on paper scaled by the paper
    // font scale, on screen in pixels, never below the legible height.
    LOGFONT GetAreaFont(const QString &area, bool bPrinting) const;
    COLORREF GetAreaColor(const QString &area) const;
    int GetTextWidth(const QString &text, const QString &area, bool bPrinting) const;
    // The width of "T" in the area's font.
    int GetCharWidth(const QString &area, bool bPrinting) const;
    int GetRowSpacing(bool bPrinting) const;
    QMargins GetMargins(bool bPrinting) const;
    QSize GetLayoutSize(bool bPrinting) const;
    int GetTableWidth(bool bPrinting) const;
    int GetCellWidth(int nCol, bool bPrinting, const QString &area, int nRow) const;
    int GetCellCount(int nRow, const QString &area) const;
    int GetMaxCellCount(const QString &area) const;
    int GetFixedHeight(bool bPrinting) const;
    int GetRowLineY(int nRow, const PrintPainter *pDC, const QString &area) const;
    int GetFirstVisibleRow(const PrintPainter *pDC) const;
    QRect GetCellRect(int nRow, int nCol, const QString &area, const PrintPainter *pDC) const;
    // The cell's frame on screen (an overlay of the next paint).
    void DrawCellFrame(int nRow, int nCol, const QString &area, bool bShow);
    void UpdateScrollSizes(bool bRedraw);
    int GetPageCount(bool bPrinting) const;

    // Scrolling: the first body row shown and the pixels scrolled across.
    int ScrollRow() const { return m_nScrollRow; }
    int ScrollX() const { return m_nScrollX; }
    // The row moved within the scroll range.
    void ScrollToRow(int row);
    void ScrollToX(int x);
    // The part of the window that shows the page (without scroll bars).
    QRect ClientRect() const;
    QScrollBar *VerticalBar() const { return m_vbar; }
    QScrollBar *HorizontalBar() const { return m_hbar; }

    // Current cell and selection.
    int SetCurrentCell(int nRow, int nCol, int nCaret, const QString &area, int x, int y, bool bSelect);
    void LoadCurrentCell();
    void EnsureCellVisible();
    void ShowCaretIfVisible(bool bShow);
    // The block of body cells between anchor and target (columns across,
    // rows down), clipped to the visible body; empty unless both are body
    // cells.
    QRect GetSelectionRect(const Cell &anchor, const Cell &target) const;
    // The whole block between anchor and current cell; empty unless both
    // are body cells.
    QRect SelectionBlock() const;
    bool HasBlock() const;
    bool HasTextSelection() const;
    // Something selected: a block or characters within the current cell.
    bool HasSelection() const;
    // Row, column and area under a client point (scroll position added).
    Cell HitTest(const QPoint &client) const;
    // A click on a row head, a column head or the corner: selects the row,
    // the column or the body. False for any other place.
    bool SelectByBorder(int nRow, int nCol, const QString &area);

    Cell CurrentCell() const { return m_current; }
    int Caret() const { return m_nCaret; }
    Cell Anchor() const { return m_anchor; }
    int AnchorCaret() const { return m_nAnchorCaret; }
    // The text shown in the current cell: from its first visible character.
    int FirstVisibleChar() const { return m_nFirstVisible; }
    // The caret's top on the client.
    QPoint CaretPoint() const;
    bool IsCaretShown() const { return m_bCaretShown; }
    int MouseStateNow() const { return m_nMouseState; }

    // Editing.
    bool IsEditMode() const { return m_bEditMode; }
    void SetEditMode(bool on);
    bool IsModified() const;
    void SetModified(bool modified) { m_bModified = modified; }
    void DeleteCharacter(int key);
    void DeleteSelection();
    bool CopySelection();
    void PasteClipboard();
    void UndoRedo(bool bUndo);
    void OnCalculator();
    // Characters typed or committed by an input method.
    void InsertText(const QString &text);
    // The document changed: repaint what it names; after the view's own
    // undo or redo, go to the cell changed.
    virtual void ApplyChange(const FormChange &change);

    // Page setup (command 57605): the dialog on a copy of the page settings;
    // OK stores them. Settings that could not be read as the view opened
    // are read first, or the dialog does not open.
    void OnPageSetup();
    // Runs the dialog on the settings; true for OK (seam for the layers
    // above and for tests).
    virtual bool RunPageSetupDialog(CFormPageSet &pageSet);
    // Print (57607), print directly (57608) and preview (57609).
    void OnFilePrint(int command);
    void OnFilePrintPreview();

    CFormPageSet &PageSet() { return m_pageSet; }
    const CFormPageSet &PageSet() const { return m_pageSet; }
    int FormKind() const { return m_nFormKind; }
    void SetFormKind(int kind) { m_nFormKind = kind; }
    int RowCount() const { return m_nRows; }
    void SetRowCount(int rows);
    int ColumnCount() const { return int(m_columnWidths.size()); }
    const QList<int> &ColumnWidths() const { return m_columnWidths; }
    int HeadRowCount() const { return m_nHeadRows; }
    int FootRowCount() const { return m_nFootRows; }
    int FormHeadRowCount() const { return m_nFormHeadRows; }
    int FormFootRowCount() const { return m_nFormFootRows; }
    // The rows of the form foot (the totals rows of the layers above).
    void SetFormFootRowCount(int rows) { m_nFormFootRows = qMax(0, rows); }
    void SetLinesThroughHeads(bool on) { m_bLinesThroughHeads = on; }
    void SetScreenMargins(const QMargins &margins) { m_screenMargins = margins; }
    // Device pixels per 0.1 mm on paper and the paper font scale.
    double PaperScaleX() const { return m_dPixelsX; }
    double PaperScaleY() const { return m_dPixelsY; }
    double PaperFontScale() const { return m_dFontScale; }

    // The context menu as it would show (306 with the view's states);
    // the caller owns it.
    virtual QMenu *BuildContextMenu();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // Shows the menu and returns the command chosen, 0 for none (seam for
    // tests).
    virtual int TrackContextMenu(QMenu *menu, const QPoint &globalPos);
    // Key handling of the grid; true when the key was the grid's.
    bool HandleKey(int key, Qt::KeyboardModifiers modifiers);

    // Moves of the keys.
    void MoveNext(int key);
    void MovePrevious(int key);
    void MoveUp();
    void MoveDown();
    void MoveHomeEnd(int key, bool ctrl);

    // Plain text on the clipboard.
    static bool ClipboardHasText();
    // The edits of several cells go as one undo step.
    void BeginEditGroup(const QString &text);
    void EndEditGroup();
    // A value as a cell's whole text (checked against its value kind);
    // false, nothing changed, when the cell is not editable or refuses it.
    bool StoreCellValue(int row, int col, const QString &area, const QString &value);
    // The caret and the anchor's caret at the start of the current cell.
    void ResetCarets();
    // The left of a body column; on paper the width between the margins is
    // taken from `paperWidth` (the whole paper when negative).
    int BodyColumnLeft(int nCol, bool bPrinting, int paperWidth = -1) const;

    // The database, the account and the product of the application, taken
    // at reset.
    CDatabase *m_pDatabase = nullptr;
    CAccountDb *m_pAccount = nullptr;
    int m_nProductNumber = 0;

    CFormPageSet m_pageSet;
    int m_nFormKind = 0;
    // Reads the page settings of the view's form and field mode; whether
    // they were read is kept, so that defaults shown in place of settings
    // that could not be read are never stored over them.
    void LoadPageSet();

    // The print or preview job running, null between jobs.
    CPrintPage *PrintJob() const { return m_pPrintJob; }

private:
    bool m_bPageSetRead = false;
    struct AreaFont
    {
        LOGFONT font;
        int charWidth = 0;
        bool valid = false;
    };
    // The edit cell: the cell last fetched, its facts and its text as it
    // was entered.
    struct EditCell
    {
        Cell cell;
        QString text;
        QString type;
        int width = 0;
        int decimals = 0;
        QString entryText;
    };

    void RegisterCommands();
    void PositionScrollBars(bool needV, bool needH);
    bool ClientTooSmall() const;
    int TrueClientWidth() const { return width(); }
    int TrueClientHeight() const { return height(); }
    int ScrollBarExtent() const;
    int FontIndex(const QString &area) const;
    const AreaFont &MeasuredFont(const QString &area, bool bPrinting) const;
    int HeadCellPosition(const QString &area, int nRow, int nCell) const;
    bool CellExists(const Cell &cell) const;
    static bool IsPrintingDC(const PrintPainter *pDC);
    // A screen painter's viewport: the scroll position.
    QPoint ScreenOrigin() const { return QPoint(-m_nScrollX, -m_nScrollRow); }
    QPoint ToLogical(const QPoint &client) const { return client + QPoint(m_nScrollX, m_nScrollRow); }

    // Current cell (4.121).
    void PlaceCaret(const Cell &target, int nCaret, int x, int y, bool bSelect);
    int CharIndexAtX(const QString &text, const QString &area, int offset) const;
    void UpdateSelection(const Cell &target, int nCaret);
    bool Extending() const;
    void FetchEditCell(const Cell &cell);
    void InvalidateCell(const Cell &cell);
    void InvalidateBody();
    void InvalidateSelection();
    void ScrollCellIntoViewAcross(bool forward);
    int LastCellOf(int nRow, const QString &area) const;
    int NearestRowWithCells(const QString &area, int from, int step) const;
    void TrackBorderDrag(const QString &what, const QPoint &logical);
    void FinishColumnDrag(const QPoint &logical);
    void FinishRowDrag(const QPoint &logical);
    void UpdateCursor(const QPoint &client);
    bool IsInsideSelection(const Cell &cell) const;
    void PaintOverlays(PrintPainter *pDC, const QRect &client);
    void PaintCurrentCell(PrintPainter *pDC);
    void PaintSelection(PrintPainter *pDC);
    QRect SelectionPixels(const QRect &block, const PrintPainter *pDC) const;

    // Editing (4.123).
    bool CanType() const;
    void WriteCurrentCell(const QString &text, int newCaret);
    void InsertAtCaret(QString insertion, bool typed);
    void DeleteBlock(const QRect &block);
    void DeleteWholeRows(const QRect &block);
    void PasteCells(const QString &clip, int rows, int cols);
    void PasteRows(const QString &clip, int rows, int cols);
    int BytePosition(const QString &text, int caret) const;
    QString CalculatorExpression() const;
    bool CanSendToCell() const;
    void AfterRowsChanged(int currentRow);

    // Printing (4.122).
    bool WarnSmallMargins() const;

    // Layout.
    int m_nRows = 1;
    int m_nFormHeadRows = 0;
    int m_nFormFootRows = 0;
    int m_nHeadRows = 0;
    int m_nFootRows = 0;
    QList<int> m_columnWidths;
    QList<QList<QPoint>> m_headCells;
    QList<QList<QPoint>> m_footCells;
    bool m_bLinesThroughHeads = true;
    QMargins m_screenMargins{10, 10, 10, 20};
    double m_dPixelsX = kInitialPaperScale;
    double m_dPixelsY = kInitialPaperScale;
    double m_dScreenSpacing = 0.2;
    double m_dFontScale = kInitialFontScale;
    mutable std::array<AreaFont, 2 * CFormPageSet::FontCount> m_fontCache;

    // Scrolling.
    QScrollBar *m_vbar = nullptr;
    QScrollBar *m_hbar = nullptr;
    int m_nScrollRow = 0;
    int m_nScrollX = 0;

    // Current cell, anchor, edit cell, mouse.
    Cell m_current;
    int m_nCaret = 0;
    Cell m_anchor;
    int m_nAnchorCaret = 0;
    EditCell m_edit;
    int m_nFirstVisible = 0;
    // The caret's distance from the left of the current cell's text.
    int m_nCaretOffset = 0;
    bool m_bEditMode = false;
    bool m_bExtend = false;
    int m_nMouseState = MouseIdle;
    QPoint m_dragStart;
    Cell m_drag;
    QString m_strDragKind;
    int m_nTrackLine = -1;
    bool m_bFocus = false;
    bool m_bCaretShown = false;
    Qt::KeyboardModifiers m_modifiers;

    // Editing and printing.
    bool m_bModified = false;
    bool m_bReplaying = false;
    int m_nEditGroups = 0;
    CPrintPage *m_pPrintJob = nullptr;
    const QPaintDevice *m_pPrintDevice = nullptr;

    static constexpr double kInitialPaperScale = 0.7085;
    static constexpr double kInitialFontScale = 1.8;
};
