// The spreadsheet view of a report: one pane of the report window. Every
// pane shows the same document and its grid state (sizes, zoom, current
// cell, caret, selection, edit state, undo all live in the document); a
// pane keeps only its scroll origin in whole cells, its place in the
// window's splitter and its mouse state.
//
// Geometry: lengths on paper become pixels at the report's zoom
// (ReportGeometry); a pane of the first splitter row shows column letters,
// one of the first splitter column row numbers. Scrolling moves by whole
// columns and rows; panes of one splitter column scroll across together,
// those of one splitter row up and down together.
//
// Drawing goes through ReportGridPainter in the paint event; a change of
// the document repaints, in every pane, the cells its notice names (all of
// them, with new scroll sizes, when sizes, the grid or the zoom changed).
// The caret is drawn by the pane that has the focus, never in a read-only
// report.
//
// Keys move the current cell and the caret, select characters and ranges,
// type (text from an input method arrives whole) and delete; the mouse
// selects cells, characters, columns and rows, scrolls while dragged
// outside the grid and drags borders to resize. Every change goes through
// the document's edits, so each is an undo step. Commands come through
// the report window's menu, bars, keys and the right-button menu (305) to
// the view's command table (ReportActions), each enabled by its rule
// (ReportCommandRules); the window's format bar shows the look at the
// caret.
//
// GUI thread only. The document outlives its views.
#pragma once

#include "CellFont.h"
#include "ReportGeometry.h"

#include "report/model/ReportChange.h"
#include "report/model/ReportCursor.h"
#include "ui/View.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CTqbbChildFrm;
class CTqbbDoc;
class CTqbbFormatBar;
class PrintPainter;
class QMenu;
class QScrollBar;
class ReportAction;
class ReportSplitter;

class CTqbbView : public View
{
    Q_OBJECT

public:
    // Scroll requests as the scroll bars send them.
    enum ScrollCode {
        SB_LINEUP = 0,
        SB_LINELEFT = 0,
        SB_LINEDOWN = 1,
        SB_LINERIGHT = 1,
        SB_PAGEUP = 2,
        SB_PAGELEFT = 2,
        SB_PAGEDOWN = 3,
        SB_PAGERIGHT = 3,
        SB_THUMBPOSITION = 4,
        SB_THUMBTRACK = 5,
        SB_TOP = 6,
        SB_LEFT = 6,
        SB_BOTTOM = 7,
        SB_RIGHT = 7,
    };
    // What SetCurrentCell does to the former current cell.
    enum CurrentMode { RedrawFormer = 0, KeepFormer = 1, FormerOnly = 2 };
    // The key of a preparation that no key asked for (after undo or redo).
    static constexpr int kNoKey = 0;
    // How long the status bar says why typing was refused.
    static constexpr int kRefusalShownMs = 5000;
    // The caret of a pane that has not measured any text yet.
    static constexpr int kCaretWidth = 2;
    static constexpr int kCaretHeight = 15;

    explicit CTqbbView(CTqbbDoc *doc, QWidget *parent = nullptr);
    ~CTqbbView() override;

    CTqbbDoc *GetDocument() const;
    const ReportGeometry &Geometry() const { return m_geometry; }

    // The pane's place: row and column in a splitter of `rows` x `columns`.
    void SetPane(ReportSplitter *splitter, int row, int column, int rows, int columns);
    int GetPaneIndex() const;
    QSize GetHeadingSize() const;
    // The client area less the headings; with `client` false in logical
    // coordinates (moved by the scroll position).
    QRect GetGridRect(bool client) const;
    // Logical position of the corner after `columns` columns and `rows` rows.
    QPoint CellToPoint(int columns, int rows) const;
    QRect GetCellRect(int column, int row) const;
    // The cell rectangle in client coordinates.
    QRect ClientCellRect(int column, int row) const;
    // The cell under a client point; false outside the grid's cells.
    bool CellAt(const QPoint &point, int *column, int *row) const;
    int FirstVisibleColumn() const { return m_nFirstCol; }
    int FirstVisibleRow() const { return m_nFirstRow; }
    QPoint ScrollPosition() const;
    // Scroll origin from a sibling pane; no request of its own.
    void SetFirstVisible(int column, int row);

    void UpdateScrollSizes();
    void OnHScroll(int code, int position);
    void OnVScroll(int code, int position);
    void ScrollPanesToColumn(int code, int position);
    void ScrollPanesToRow(int code, int position);
    // Scrolls so that the cell (the current cell when none) can be seen;
    // when it is seen already and `repaint` is set, repaints all panes.
    void EnsureCellVisible(bool repaint, std::optional<QPoint> cell = std::nullopt);
    void RedrawAllPanes(bool updateScrollSizes);

    // Makes a cell current (or the cell under a client point), places the
    // caret in its text and shows it in every pane.
    void SetCurrentCell(int x, int y, bool byPoint, int mode);
    // The caret of this pane in client coordinates; empty while hidden.
    QRect CaretRect() const;

    // Keys as the keyboard sends them; false for a key the view ignores.
    bool ProcessKey(int key, Qt::KeyboardModifiers modifiers);
    // Typed text, characters of an input method included.
    void TypeText(const QString &text, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void PrepareSelectionForKey(int key);
    // The selection prepared as for a key pressed without Shift or Ctrl:
    // back to the current cell.
    void CollapseSelection(int key = kNoKey);
    void DeleteChars(bool forward);
    // Removes the selected characters, or empties the anchor range.
    void ClearSelection();
    // The formula word at the caret that help would look up.
    QString GetHelpKeyword() const;

    void OnEditUndo() { ReplayEditStep(true); }
    void OnEditRedo() { ReplayEditStep(false); }
    void ReplayEditStep(bool undo);
    void OnReportCalc();
    // Audit (F7), summary (F8), page setup, printing and preview.
    void OnReportAudit();
    void OnReportSummary();
    void OnFilePageSetup();
    void OnFilePrint();
    void OnFilePrintDirect();
    void OnFilePrintPreview();
    void OnReportPassword();
    void OnReportVariables();
    void OnCalculator();
    void SelectEditState(int state);
    // Every font command ends here: the change applied to the selection,
    // the panes repainted and the caret placed again.
    void ApplyFontCode(const CellFont &state, const QString &mask);

    // Runs a command as the window's menu does: through its command chain
    // and the command's rule; false when refused.
    bool RunCommand(int id);
    CommandState QueryCommand(int id) const;
    // The right-button menu (305) with every item greyed that its rule
    // refuses; null without rows or columns. The caller owns it.
    QMenu *BuildContextMenu() const;

    // The window's format bar: its lists filled once per window, a choice
    // in a box applied to the selection (face, size) or the report (zoom),
    // and the bar showing the look at the caret. A choice in a report
    // without rows or columns does nothing. A list closed, with a choice
    // or without, gives the focus back to the report, so that typing goes
    // on in its cells.
    void FillFontCombos();
    void OnFontNameChosen(const QString &face);
    void OnFontSizeChosen(const QString &size);
    void OnZoomChosen(int index);
    void OnFormatListClosed();
    void UpdateFormatBar();

    // What lies under a client point, and the cursor it shows.
    enum MouseMode {
        MouseNone = 0,
        // The corner or a heading.
        MouseHeading = 1,
        // A border between two headings, and one before a hidden column or
        // row (whose far edge it drags).
        MouseBorder = 2,
        MouseHiddenBorder = 3,
        MouseCell = 10,
        MouseCurrentCell = 11,
    };
    enum ResizePhase { ResizePress = 0, ResizeMove = 1, ResizeRelease = 2 };
    // The cell under the point (-1 before the grid, the count after it
    // while the button is down): MouseNone, MouseCell or MouseCurrentCell.
    int CellAtPoint(const QPoint &point, QPoint *cell);
    // The heading or border under the point (column -1 for a row heading,
    // row -1 for a column heading); `grab` receives the pointer's distance
    // from a border.
    int HeadingAtPoint(const QPoint &point, QPoint *cell, int *grab);
    // The selection a press makes, and a drag or the timer.
    void SelectAtPoint(const QPoint &point);
    void ExtendSelectionTo(const QPoint &point);
    // A border drag in every pane that shows the border; the release
    // resizes the column or row as one undo step.
    void TrackResize(const QPoint &point, int phase);
    // Pane 0 of the status bar: the size of the dragged column or row.
    void ShowSizeStatus(int phase);
    int ResizeLine() const { return m_bShowResizeLine ? m_nResizeLine : -1; }

    // A pane of the window's status bar; nothing without rows or columns.
    void SetStatusText(int pane, const QString &text);
    // Pane 2 of the window's status bar: the current cell.
    void ShowCellStatus();
    void onInitialUpdate() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    struct CaretPlace
    {
        int caret = 0;
        int firstVisible = 0;
        QRect rect;
    };

    void AddCommands();
    // The report window the pane is in; null outside one.
    CTqbbChildFrm *Frame() const;
    CTqbbFormatBar *FormatBar() const;
    void ApplyCaretFontChange(char16_t code, const std::function<void(LOGFONT &)> &change);
    void OnReportChanged(const ReportChange &change);
    // A new parent report without rows or columns gets its blank sheet, as
    // the report as first made: nothing to undo, nothing changed yet.
    void StartBlankSheet();
    void RebuildGeometry();
    void LayoutScrollBars();
    void OnScrollAction(Qt::Orientation orientation, int action);
    void Scroll(ReportGeometry::Axis axis, int code, int position);
    // The panes of the window, this one included.
    QList<CTqbbView *> Panes() const;
    bool HasGrid() const;
    bool IsReadOnly() const;
    QRect ClientArea() const;
    // Repaints the cells of a region in this pane.
    void UpdateCells(const CTqbbData::Rect &region);
    void PaintCaret(PrintPainter &dc);

    // Caret and selection.
    CaretPlace PlaceCaret(const ReportCursor &cursor, std::optional<int> targetX) const;
    bool IsShiftDown() const { return m_modifiers & Qt::ShiftModifier; }
    bool IsCtrlDown() const { return m_modifiers & Qt::ControlModifier; }
    QString EditedPart() const;
    // Typing that the cell refuses: a beep and the reason in the status
    // bar, false; else the reason of an earlier refusal goes, true.
    bool ShowTypingRefusal(bool refused);
    void OnVertKey(int key);
    void OnHorzKey(int key);
    void OnPageKey(int key);
    void OnHomeEndKey(int key);
    bool MoveCaretInText(int key);
    void MoveToCell(const QPoint &target, bool vertical, bool forward);
    bool IsWhollyVisible(int column, int row) const;
    void StepTowards(const QPoint &point, const QPoint &cell);
    void DrawResizeLine(const QPoint &point, int phase);
    void PaintResizeLine(QPainter &painter) const;
    void ApplyResize();

    std::vector<std::unique_ptr<ReportAction>> m_actions;
    QPointer<ReportSplitter> m_splitter;
    int m_nPaneRow = 0;
    int m_nPaneCol = 0;
    int m_nPaneRows = 1;
    int m_nPaneCols = 1;
    int m_nFirstCol = 0;
    int m_nFirstRow = 0;
    ReportGeometry m_geometry;
    QScrollBar *m_hBar;
    QScrollBar *m_vBar;
    // The mouse: the cell, heading or border pressed, the resize line (client
    // pixels, -1 for none), the pointer's distance from the grabbed border,
    // the pointer as last seen, the auto-scroll timer.
    QPoint m_pressed{-1, -1};
    bool m_bButtonDown = false;
    int m_nMouseMode = MouseNone;
    int m_nResizeLine = -1;
    bool m_bShowResizeLine = false;
    int m_nGrabOffset = 0;
    QPoint m_lastMouse;
    int m_nTimerId = 0;
    Qt::KeyboardModifiers m_modifiers;
};
