// The form view's life: construction, the reset that lays the form out
// again, the first update and the release of its layout.
#include "CTqFormView.h"

#include "db/CDatabase.h"
#include "shell/frame/CTqApp.h"

#include <QScrollBar>

CTqFormView::CTqFormView(Document *document, QWidget *parent)
    : View(document, parent), m_vbar(new QScrollBar(Qt::Vertical, this)), m_hbar(new QScrollBar(Qt::Horizontal, this))
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Qt no longer clears the background before painting, so paintEvent has to cover every pixel
    // of the exposed part itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    m_vbar->hide();
    m_hbar->hide();
    // Without focus of their own, the bars leave the keys with the view after a click on them.
    m_vbar->setFocusPolicy(Qt::NoFocus);
    m_hbar->setFocusPolicy(Qt::NoFocus);
    connect(m_vbar, &QScrollBar::valueChanged, this, [this](int row) {
        if (row == m_nScrollRow)
            return;
        m_nScrollRow = row;
        InvalidateBody();
    });
    // A move across shifts the heads along with the body, so the whole view is repainted, where
    // the row bar needs only the body.
    connect(m_hbar, &QScrollBar::valueChanged, this, [this](int x) {
        if (x == m_nScrollX)
            return;
        m_nScrollX = x;
        update();
    });
    RegisterCommands();
}

CTqFormView::~CTqFormView()
{
    // In a destructor the virtual call ends at this class's version; a subclass that overrides it
    // has to release its own data itself.
    ReleaseViewData();
}

void CTqFormView::ResetViewState()
{
    if (CTqApp *app = GetTqApp()) {
        m_pDatabase = GetAppDatabase();
        m_pAccount = &app->m_accountDb;
        m_nProductNumber = app->m_nProductNumber;
    }
    m_nMouseState = MouseIdle;
    m_bExtend = false;
    m_nTrackLine = -1;
    m_bCaretShown = false;
    m_bFocus = hasFocus();
    m_bEditMode = false;
    m_bModified = false;
    m_current = Cell();
    m_nCaret = 0;
    m_nFirstVisible = 0;
    m_nCaretOffset = 0;
    m_dPixelsX = kInitialPaperScale;
    m_dPixelsY = kInitialPaperScale;
    m_dScreenSpacing = 0.2;
    m_dFontScale = kInitialFontScale;
    m_nScrollRow = 0;
    m_nScrollX = 0;
    // Order matters from here on. One body row is set first, since a BuildForm may return early
    // or, as CThirdView's does, read RowCount() back. BuildForm may also set the form kind and
    // field mode by which LoadPageSet finds the settings, and the current cell is fetched only
    // once the layout stands.
    SetAreaCounts(1, 0, 0, 0, 0);
    m_pageSet.m_strFieldMode = QStringLiteral("0");
    BuildForm();
    LoadCurrentCell();
    LoadPageSet();
    SyncColumnWidths();
}

void CTqFormView::LoadPageSet()
{
    // Without a database nothing is stored that the defaults could replace.
    m_bPageSetRead = !m_pDatabase || !m_pDatabase->IsOpen()
                     || m_pageSet.Load(m_pDatabase, m_nFormKind, m_pageSet.m_strFieldMode);
}

void CTqFormView::ReleaseViewData()
{
    m_columnWidths.clear();
    m_headCells.clear();
    m_footCells.clear();
}

void CTqFormView::onInitialUpdate()
{
    // The reset comes first, so that UpdateScrollSizes works on the finished layout.
    ResetViewState();
    View::onInitialUpdate();
    UpdateScrollSizes(true);
}

// A view without a layer above has no cells of its own to show.
bool CTqFormView::GetCell(int nRow, int nCol, const QString &area, QString *pText, QString *pType, int *pWidth,
                          int *pDecimals) const
{
    // Each output is optional: a caller that wants only the text passes null for the others.
    if (pText)
        *pText = QStringLiteral("派生类无值提供");
    if (pType)
        *pType = QStringLiteral("STRING");
    if (pWidth)
        *pWidth = 20;
    return true;
}
