/*
 * Makes texts fit their columns and keeps a tally of what that changed. Fit() repairs one text and
 * passes each change to Add(), which counts it under its kind, table and column; Message() turns
 * the tally into lines and Show() displays them. Nothing here empties the tally, so an object
 * gathers all changes from its creation on.
 */
#include "TextCuts.h"

#include "TextColumnCheck.h"
#include "core/MessageBox.h"
#include "text/Gbk.h"

#include <algorithm>

namespace {

// How many changed texts of a column the message shows.
constexpr int kShownTexts = 3;

} // namespace

QString TextCuts::Fit(const QString &text, const QString &table, const QString &column, int width)
{
    QString kept = text;
    if (kept.contains(QChar(0))) {
        kept.remove(QChar(0));
        Add(Change::ControlsDropped, table, column, width, kept);
    }
    // The width is tested after the NULs are gone, so one text can be noted under both kinds: at
    // width 4, "a", NUL, "bcde" becomes "abcde" and then "abcd".
    if (width > 0) {
        const QString cut = Gbk::cutToWidth(kept, width);
        if (cut.size() < kept.size()) {
            kept = cut;
            Add(Change::Cut, table, column, width, kept);
        }
    }
    return kept;
}

void TextCuts::Add(Change change, const QString &table, const QString &column, int width, const QString &kept)
{
    // New notes go to the end, so the message lists columns in the order they were first changed.
    auto note = std::find_if(m_notes.begin(), m_notes.end(), [&](const Note &n) {
        return n.change == change && n.table == table && n.column == column;
    });
    if (note == m_notes.end())
        note = m_notes.insert(m_notes.end(), Note{change, table, column, width, 0, {}});
    ++note->count;
    // The count runs on after the samples stop: of five cut texts three are shown, and Message()
    // adds "等" because 5 > 3.
    if (note->shown.size() < kShownTexts)
        note->shown.append(QStringLiteral("“%1”").arg(TextColumnCheck::Shown(kept)));
}

QString TextCuts::Message() const
{
    if (m_notes.isEmpty())
        return QString();
    QStringList lines{QStringLiteral("文件中的下列文本不能原样保存，已改动：")};
    for (const Note &note : m_notes) {
        const QString shown = note.shown.join(u'、') + (note.count > note.shown.size() ? QStringLiteral("等") : QString());
        const QString line = note.change == Change::Cut
                                 ? QStringLiteral("%1.%2中有%3个文本超过%4个字符，截为%5！")
                                       .arg(note.table, note.column, QString::number(note.count),
                                            QString::number(note.width), shown)
                                 : QStringLiteral("%1.%2中有%3个文本含有控制字符，删去后为%4！")
                                       .arg(note.table, note.column, QString::number(note.count), shown);
        lines.append(line);
    }
    return lines.join(u'\n');
}

void TextCuts::Show() const
{
    if (!m_notes.isEmpty())
        ShowMessage(Message(), MsgButtons::Ok, MsgIcon::Information);
}
