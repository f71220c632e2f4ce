/*
 * Shows the fonts and colours of a form page as text rows and hands editing to a callback. Refill
 * rebuilds the rows from page settings that it only reads, so a change to them shows after the
 * next Refill. CanDoCommand is the one test for refused commands, and the context menu is filtered
 * through it too.
 */
#include "CPageFontList.h"

#include "res/CommandIds.h"
#include "toolkit/printing/CFormPageSet.h"
#include "ui/MenuBuilder.h"

#include <QAction>
#include <QMenu>

#include <array>

namespace {

// The commands that make no sense on four fixed rows.
constexpr std::array kRefused = {Cmd::New, Cmd::Delete, Cmd::EditCut, Cmd::EditCopy, Cmd::EditPaste,
                                 Cmd::EditSelectAll};
constexpr int kNormalWeight = 400;

struct NamedColor
{
    COLORREF color;
    const char *name;
};
constexpr NamedColor kColorNames[] = {
    {TqRgb(0, 0, 0), "黑色"},       {TqRgb(128, 0, 0), "深红色"},   {TqRgb(255, 0, 0), "红色"},
    {TqRgb(0, 128, 0), "绿色"},     {TqRgb(128, 128, 0), "橄榄色"}, {TqRgb(0, 255, 0), "浅绿色"},
    {TqRgb(255, 255, 0), "黄色"},   {TqRgb(0, 0, 128), "藏青色"},   {TqRgb(128, 0, 128), "紫色"},
    {TqRgb(0, 128, 128), "深青色"}, {TqRgb(128, 128, 128), "灰色"}, {TqRgb(192, 192, 192), "银色"},
    {TqRgb(0, 0, 255), "蓝色"},     {TqRgb(255, 0, 255), "紫红色"}, {TqRgb(0, 255, 255), "浅青色"},
    {TqRgb(255, 255, 255), "白色"}};

// Only a weight of exactly 400 counts as normal: italic at 700 gives "粗斜", upright at 400 gives
// "常规".
QString styleName(const LOGFONT &font)
{
    if (font.lfItalic)
        return font.lfWeight == kNormalWeight ? QStringLiteral("斜体") : QStringLiteral("粗斜");
    return font.lfWeight == kNormalWeight ? QStringLiteral("常规") : QStringLiteral("粗体");
}

QString mark(bool on)
{
    return on ? QStringLiteral("√") : QStringLiteral("×");
}

} // namespace

CPageFontList::CPageFontList(QWidget *parent) : CTqListCtrl(parent) {}

// Matches exactly, with no nearest colour: (128, 0, 0) gives "深红色", (129, 0, 0) gives "自定义色".
QString CPageFontList::ColorName(COLORREF color)
{
    for (const NamedColor &named : kColorNames) {
        if (named.color == color)
            return QString::fromUtf8(named.name);
    }
    return QStringLiteral("自定义色");
}

void CPageFontList::Refill()
{
    // Cleared before the null test, so a list without page settings ends up empty rather than
    // stale.
    DeleteAllItems();
    if (!m_pPageSet)
        return;
    const CFormPageSet &set = *m_pPageSet;
    const struct
    {
        const char *area;
        int font;
        COLORREF color;
    } rows[] = {{"标题", CFormPageSet::TitleFont, set.TopicColor},
                {"页头", CFormPageSet::HeadFont, set.HeadColor},
                {"正文", CFormPageSet::BodyFont, set.TextColor},
                {"页脚", CFormPageSet::TailFont, set.TailColor}};
    for (const auto &row : rows) {
        const LOGFONT &font = set.m_fonts[row.font];
        // A LOGFONT height may be negative, meaning character height; -16 is shown as 16.
        AddRow({QString::fromUtf8(row.area), font.lfFaceName, styleName(font),
                QString::number(qAbs(font.lfHeight)), mark(font.lfStrikeOut), mark(font.lfUnderline),
                ColorName(row.color)},
               -1);
    }
}

bool CPageFontList::CanDoCommand(int id)
{
    return std::find(kRefused.begin(), kRefused.end(), id) == kRefused.end();
}

void CPageFontList::OnPrepareContextMenu(QMenu *popup)
{
    // actions() returns its list by value, so removing from the menu does not upset the loop.
    for (QAction *action : popup->actions()) {
        if (!CanDoCommand(MenuBuilder::commandOf(action)))
            popup->removeAction(action);
    }
}

void CPageFontList::OnModify()
{
    // An empty std::function throws when called, hence the second test.
    if (GetSelectedCount() == 1 && m_editAction)
        m_editAction(GetSelectedItem());
}
