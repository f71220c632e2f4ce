#include "TitleBar.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>

namespace {

// What a title bar takes besides the title: the icon and three buttons.
constexpr int kExtras = 120;

} // namespace

int TitleBar::Width(const QString &title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + kExtras;
}

// The bold face costs a millisecond or more to load the first time (with its
// fallback for Chinese), and most titles are far narrower than their windows:
// a bold face runs at most a quarter wider than its regular one, so a title
// that fits half as wide again in the regular face surely fits in bold.
bool TitleBar::SurelyFits(const QString &title, int width)
{
    return QFontMetrics(QApplication::font()).horizontalAdvance(title) * 3 / 2 + kExtras <= width;
}
