/*
 * Keeps window rectangles in two parallel lists, the ids and their rectangles, where one index
 * serves both. Load() fills them from the parameter rows, Remember() changes them in memory,
 * Restore() and RestoreNear() move a window by them, and Save() writes the differences back.
 * Rectangles pass through the file as text, by FormatRect() and ParseRect(), and come from screen
 * coordinates, a window's with its frame. What Remember() takes in reaches the file at the next
 * Save().
 */
#include "CWinPosStore.h"

#include "db/CCsRecord.h"

#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <climits>

namespace {

// The system's dialog frame, by which a window placed at a corner of its
// reference is moved in.
constexpr int kDialogFrame = 3;

QRect screenRect(const QWidget *widget)
{
    // The frame counts for a window because QWidget::move() places the frame's corner: moving a
    // window to a remembered corner puts it back exactly, without a shift by the title bar.
    if (widget->isWindow())
        return widget->frameGeometry();
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// Reads one "%d" from `at` on: white space, an optional sign, digits (a
// number beyond the range of int is clamped to it).
bool scanInt(const QString &text, qsizetype &at, int &value)
{
    while (at < text.size() && text[at].isSpace())
        ++at;
    qsizetype end = at;
    const bool negative = end < text.size() && text[end] == u'-';
    if (end < text.size() && (text[end] == u'-' || text[end] == u'+'))
        ++end;
    const qsizetype digits = end;
    qint64 number = 0;
    // Stopping at INT_MAX + 1 keeps the product far from overflowing qint64 and still lets the
    // least int be read: "99999999999" stops at 2147483648 and becomes 2147483647, with a minus
    // sign -2147483648.
    for (; end < text.size() && text[end] >= u'0' && text[end] <= u'9'; ++end)
        number = qMin<qint64>(number * 10 + (text[end].unicode() - u'0'), qint64(INT_MAX) + 1);
    // Without a digit, `value` keeps what it had, so the caller's 0 stands.
    if (end == digits)
        return false;
    value = int(std::clamp<qint64>(negative ? -number : number, INT_MIN, INT_MAX));
    at = end;
    return true;
}

} // namespace

CWinPosStore::CWinPosStore() = default;

CWinPosStore &CWinPosStore::Instance()
{
    static CWinPosStore store;
    return store;
}

QWidget *CWinPosStore::MainWindow()
{
    QWidget *found = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (!qobject_cast<QMainWindow *>(widget))
            continue;
        if (widget->isVisible())
            return widget;
        if (!found)
            found = widget;
    }
    return found;
}

QString CWinPosStore::FormatRect(const QRect &rect)
{
    // QRect::right() is left + width - 1, so the exclusive edges are worked out from the size: a
    // box of 300 x 200 at (10, 20) gives "10 20 310 220".
    return QString::asprintf("%d %d %d %d", rect.left(), rect.top(), rect.left() + rect.width(),
                             rect.top() + rect.height());
}

QRect CWinPosStore::ParseRect(const QString &text)
{
    int values[4] = {0, 0, 0, 0};
    qsizetype at = 0;
    for (int &value : values) {
        if (!scanInt(text, at, value))
            break;
    }
    // The size is the difference of the edges: "10 20 310 220" gives 310 - 10 = 300 by 220 - 20 =
    // 200. From "10 20" alone the corner is still right, but the size is negative.
    return QRect(values[0], values[1], values[2] - values[0], values[3] - values[1]);
}

bool CWinPosStore::Load(CDaoDatabase *db)
{
    if (!db || !db->IsOpen())
        return false;
    QList<CCsRecord> rows;
    if (!CCsRecord(db).ReadGroup(kGroup, rows))
        return false;
    // Cleared only after the rows have been read, so that a failed read leaves the entries alone.
    m_ids.clear();
    m_rects.clear();
    for (const CCsRecord &row : rows) {
        m_ids.append(row.m_nCsN);
        m_rects.append(ParseRect(row.m_strCsVal));
    }
    return true;
}

void CWinPosStore::Save(CDaoDatabase *db)
{
    if (!db || !db->IsOpen())
        return;
    // A second store reads what the file holds now, and the entries are compared with that, not
    // with what was loaded at start-up.
    CWinPosStore stored;
    if (!stored.Load(db))
        return;
    CCsRecord record(db);
    for (qsizetype i = 0; i < m_ids.size(); ++i) {
        const QString text = FormatRect(m_rects[i]);
        QRect old;
        const int at = stored.Find(m_ids[i], &old);
        if (at < 0) {
            CCsRecord row;
            row.Set(kGroup, m_ids[i], QString(), text);
            record.Insert(row);
            continue;
        }
        if (old.topLeft() != m_rects[i].topLeft())
            record.UpdateValue(kGroup, m_ids[i], text);
        // A matched row leaves the comparison copy, from both lists alike, or the indexes of the
        // later entries would no longer agree.
        stored.m_ids.removeAt(at);
        stored.m_rects.removeAt(at);
    }
}

int CWinPosStore::Find(int id, QRect *out) const
{
    const int index = int(m_ids.indexOf(id));
    if (index >= 0 && out)
        *out = m_rects[index];
    return index;
}

void CWinPosStore::Remember(int id, const QWidget *window)
{
    if (!window)
        return;
    const QRect rect = screenRect(window);
    const int index = Find(id);
    if (index >= 0) {
        m_rects[index] = rect;
    } else {
        m_ids.append(id);
        m_rects.append(rect);
    }
}

bool CWinPosStore::Restore(int id, QWidget *window) const
{
    QRect stored;
    if (!window || Find(id, &stored) < 0)
        return false;
    window->move(stored.topLeft());
    return true;
}

bool CWinPosStore::RestoreNear(int id, QWidget *window, int place, bool noMainWindow,
                               const QWidget *reference) const
{
    // PlaceStoredOnly ends here with true even when nothing was stored and the window was not
    // moved.
    if (Restore(id, window) || place == PlaceStoredOnly)
        return true;
    if (!window)
        return false;
    if (!reference && !noMainWindow)
        reference = MainWindow();
    if (!reference)
        reference = window->parentWidget();
    if (!reference)
        return false;
    const QRect near = screenRect(reference);
    const QSize size = screenRect(window).size();
    // A place other than the two below keeps the window's present corner.
    QPoint topLeft = screenRect(window).topLeft();
    if (place == PlaceBottomRight) {
        // For a reference of 800 x 600 at (100, 50) and a window of 200 x 100, the corner is (100
        // + 800 - 3 - 200, 50 + 600 - 3 - 100) = (697, 547).
        topLeft = QPoint(near.left() + near.width() - kDialogFrame - size.width(),
                         near.top() + near.height() - kDialogFrame - size.height());
    } else if (place == PlaceBelow) {
        const int caption = window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
        topLeft = QPoint(near.left() + (near.width() - size.width()) / 2,
                         near.top() + near.height() + 2 * kDialogFrame + caption);
        const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
        // A window that would reach below the screen's bottom is moved up by the excess: at y 686
        // with height 100 on a screen 768 high, 18 pixels, to 668.
        const int excess = topLeft.y() + size.height() - screenHeight;
        if (excess > 0)
            topLeft.ry() -= excess;
    }
    window->move(topLeft);
    return true;
}
