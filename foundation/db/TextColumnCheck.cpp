#include "TextColumnCheck.h"

#include "CDatabase.h"
#include "sql/SqlTokenizer.h"
#include "text/Gbk.h"

#include <utility>

namespace {

// How much of a text the messages show.
constexpr int kShownWidth = 20;

// The significant tokens of a statement, and for each `?` among them the
// number of its value.
struct Tokens
{
    explicit Tokens(const QString &sql)
    {
        int mark = 0;
        for (const SqlToken &token : SqlTokenizer::tokenize(sql)) {
            if (token.kind == SqlToken::Space || token.kind == SqlToken::Comment)
                continue;
            marks.push_back(token.isSymbol(u'?') ? mark++ : -1);
            list.append(token);
        }
    }
    bool isWord(qsizetype i, const char *word) const { return i < list.size() && list[i].isWord(word); }
    bool isSymbol(qsizetype i, QChar c) const { return i < list.size() && list[i].isSymbol(c); }
    bool isName(qsizetype i) const
    {
        return i < list.size() && (list[i].kind == SqlToken::Word || list[i].kind == SqlToken::QuotedName);
    }
    QString name(qsizetype i) const
    {
        const QString &text = list[i].text;
        return list[i].kind == SqlToken::QuotedName ? text.mid(1, text.size() - 2) : text;
    }
    // The value of an item from `from` to `end` (exclusive) that is one
    // `?` alone; -1 otherwise.
    int loneMark(qsizetype from, qsizetype end) const { return end == from + 1 ? marks[from] : -1; }
    // The end of the item that starts at `from`: the next "," or `close`
    // at the item's own depth.
    qsizetype itemEnd(qsizetype from, const char *stopWord = nullptr) const
    {
        int depth = 0;
        for (qsizetype i = from; i < list.size(); ++i) {
            if (list[i].isSymbol(u'('))
                ++depth;
            else if (list[i].isSymbol(u')') && depth-- == 0)
                return i;
            else if (depth == 0 && (list[i].isSymbol(u',') || (stopWord && list[i].isWord(stopWord))))
                return i;
        }
        return list.size();
    }

    QList<SqlToken> list;
    std::vector<int> marks;
};

using Bound = QList<std::pair<int, QString>>; // value number, column

// "Insert Into t(c1,...) Values(...)[,(...)]": the values bound alone.
bool InsertTargets(const Tokens &t, QString &table, Bound &bound)
{
    if (!t.isWord(0, "insert") || !t.isWord(1, "into") || !t.isName(2) || !t.isSymbol(3, u'('))
        return false;
    table = t.name(2);
    QStringList columns;
    qsizetype i = 4;
    for (; t.isName(i); i += 2) {
        columns << t.name(i);
        if (!t.isSymbol(i + 1, u','))
            break;
    }
    if (columns.isEmpty() || !t.isSymbol(i + 1, u')') || !t.isWord(i + 2, "values"))
        return false;
    for (i += 3; t.isSymbol(i, u'('); i += 2) {
        for (qsizetype item = 0, from = i + 1;; ++item) {
            const qsizetype end = t.itemEnd(from);
            if (const int mark = t.loneMark(from, end); mark >= 0)
                bound.append({mark, columns.value(item)});
            i = end;
            if (!t.isSymbol(end, u','))
                break;
            from = end + 1;
        }
        if (!t.isSymbol(i + 1, u','))
            break;
    }
    return true;
}

// "Update t Set c1=?,c2=... Where ...": the values bound alone.
bool UpdateTargets(const Tokens &t, QString &table, Bound &bound)
{
    if (!t.isWord(0, "update") || !t.isName(1) || !t.isWord(2, "set"))
        return false;
    table = t.name(1);
    for (qsizetype i = 3; t.isName(i) && t.isSymbol(i + 1, u'=');) {
        const qsizetype end = t.itemEnd(i + 2, "where");
        if (const int mark = t.loneMark(i + 2, end); mark >= 0)
            bound.append({mark, t.name(i)});
        if (!t.isSymbol(end, u','))
            break;
        i = end + 1;
    }
    return true;
}

// The table a statement writes and its values bound alone to columns;
// no table for any other statement.
struct Targets
{
    QString table;
    Bound bound;
};

// Statements come back with new values: each text is read once per thread.
const Targets &TargetsOf(const QString &sql)
{
    constexpr qsizetype kKept = 512;
    thread_local QHash<QString, Targets> kept;
    if (const auto found = kept.constFind(sql); found != kept.cend())
        return *found;
    if (kept.size() >= kKept)
        kept.clear();
    const Tokens tokens(sql);
    Targets targets;
    if (!InsertTargets(tokens, targets.table, targets.bound) && !UpdateTargets(tokens, targets.table, targets.bound))
        targets = Targets();
    return *kept.insert(sql, targets);
}

} // namespace

QString TextColumnCheck::Refusal(CDatabase *db, const QString &sql, const QVariantList &params)
{
    bool texts = false;
    for (const QVariant &value : params) {
        if (value.typeId() != QMetaType::QString)
            continue;
        texts = true;
        if (const QString refusal = Refusal(value.toString(), QString(), QString(), 0); !refusal.isEmpty())
            return refusal;
    }
    SqlEngine *engine = db ? db->engine() : nullptr;
    if (!texts || !engine)
        return QString();
    const Targets &targets = TargetsOf(sql);
    if (targets.table.isEmpty())
        return QString();
    const QHash<QString, int> widths = engine->textWidths(targets.table);
    const QString &table = targets.table;
    for (const auto &[mark, column] : targets.bound) {
        const QVariant &value = params.value(mark);
        if (value.typeId() != QMetaType::QString)
            continue;
        const QString refusal = Refusal(value.toString(), table, column, widths.value(column.toLower()));
        if (!refusal.isEmpty())
            return refusal;
    }
    return QString();
}

QString TextColumnCheck::Refusal(const QString &text, const QString &table, const QString &column, int width)
{
    if (text.contains(QChar(0)))
        return QStringLiteral("“%1”中含有不能保存的控制字符！").arg(Shown(text));
    if (width <= 0 || text.size() * 2 <= width || Gbk::byteWidth(text) <= width)
        return QString();
    return QStringLiteral("“%1”超出了%2.%3的宽度%4个字节（一个汉字占两个字节），不能保存！")
        .arg(Shown(text), table, column)
        .arg(width);
}

bool TextColumnCheck::Fits(QByteArrayView utf8, int width)
{
    if (utf8.contains('\0'))
        return false;
    // A character takes no more bytes in GBK than in UTF-8.
    return width <= 0 || utf8.size() <= width || Gbk::byteWidth(QString::fromUtf8(utf8)) <= width;
}

QString TextColumnCheck::Shown(const QString &text)
{
    QString shown;
    for (QChar c : text)
        shown += c.unicode() < 0x20 ? QChar(u'?') : c;
    const QString head = Gbk::cutToWidth(shown, kShownWidth);
    return head.size() < shown.size() ? head + QStringLiteral("…") : head;
}
