#include "CTqData.h"

#include "CTqDbRd.h"
#include "SqlHelpers.h"
#include "SqlLiteral.h"
#include "util/TextUtil.h"

#include <cmath>

namespace {

// Position of a column among the texts; negative for the others.
int TextIndex(const CFieldLayout &layout, int column)
{
    return column - layout.nLongs - layout.nDoubles;
}

} // namespace

CTqData::CTqData() = default;
CTqData::~CTqData() = default;

void CTqData::ClearValues()
{
    m_lValues.fill(0);
    m_dValues.fill(0.0);
    for (QString &text : m_strValues)
        text.clear();
}

void CTqData::GetTableFields(QString &table, QStringList &fields) {}

void CTqData::CopyValues(const CTqData &other)
{
    m_lValues = other.m_lValues;
    m_dValues = other.m_dValues;
    m_strValues = other.m_strValues;
    m_nClassValues = other.m_nClassValues;
}

void CTqData::ParseFields(QString &table, CFieldLayout &layout, QString &separator, QStringList &names,
                          QList<int> &keys)
{
    PrepareFieldSpecs();
    QStringList fields;
    table.clear();
    GetTableFields(table, fields);
    layout = CFieldLayout{int(m_lValues.size()), int(m_dValues.size()), int(m_strValues.size()), -1, -1, -1};
    separator.clear();
    names.clear();
    keys.clear();
    for (int i = 0; i < fields.size(); ++i) {
        QString name = fields[i].trimmed();
        const int text = i < layout.nLongs + layout.nDoubles + layout.nTexts ? TextIndex(layout, i) : -1;
        if (name.startsWith(u'#')) {
            keys.append(1);
            name.remove(0, 1);
            const qsizetype mark = layout.nCode < 0 ? name.indexOf(u'#') : -1;
            if (mark >= 0) {
                if (text >= 0) {
                    separator = name.left(mark);
                    layout.nCode = text;
                }
                name = name.mid(mark + 1);
            }
        } else {
            keys.append(0);
            if (layout.nName < 0 && name.startsWith(u'?')) {
                name.remove(0, 1);
                if (text >= 0)
                    layout.nName = text;
            } else if (layout.nLevel < 0 && name.startsWith(u'|')) {
                name.remove(0, 1);
                if (i < layout.nLongs)
                    layout.nLevel = i;
            }
        }
        names.append(name);
    }
}

QString CTqData::JoinFieldList(const QStringList &names)
{
    return names.join(u',');
}

BoundSql CTqData::CodeCondition(const CFieldLayout &layout, const QString &separator, const QStringList &names,
                                int keyMode) const
{
    const QString column = names.value(layout.nLongs + layout.nDoubles + layout.nCode);
    const QString code = m_strValues.value(layout.nCode);
    const QString level = layout.nLevel >= 0 ? names.value(layout.nLevel) : QString();
    if (code.isEmpty()) {
        if (keyMode == 1)
            return {};
        // The top level: a level of 1, or no separator in the code.
        if (!level.isEmpty())
            return level + QStringLiteral("=1");
        return {QStringLiteral("Not (%1)").arg(SqlLikeParameter(column)), {u'%' + SqlLikeEscape(separator) + u'%'}};
    }
    const QString below = SqlLikeEscape(code + separator) + u'%';
    if (keyMode == 1)
        return {QStringLiteral("(%1=? Or %2)").arg(column, SqlLikeParameter(column)), {code, below}};
    if (!level.isEmpty()) {
        const int depth = CountDelimitedFields(code, u'-', QChar()) + 1;
        return {SqlLikeParameter(column) + QStringLiteral(" And  %1=?").arg(level), {below, depth}};
    }
    return {SqlLikeParameter(column) + QStringLiteral(" And Not (%1)").arg(SqlLikeParameter(column)),
            {below, below + SqlLikeEscape(separator) + u'%'}};
}

BoundSql CTqData::BuildWhere(const CFieldLayout &layout, const QString &separator, const QStringList &names,
                             const QList<int> &keys, int keyMode)
{
    QStringList conditions;
    QVariantList params;
    for (int i = 0; i < names.size(); ++i) {
        if (keys.value(i) == 0)
            continue;
        const QString &column = names[i];
        const int text = TextIndex(layout, i);
        if (i < layout.nLongs) {
            conditions.append(column + QStringLiteral("=?"));
            params.append(m_lValues.value(i));
        } else if (text < 0) {
            conditions.append(column + QStringLiteral("=?"));
            params.append(m_dValues.value(i - layout.nLongs));
        } else if (text == layout.nCode && keyMode != 0) {
            const BoundSql condition = CodeCondition(layout, separator, names, keyMode);
            if (!condition.isEmpty()) {
                conditions.append(condition.text);
                params += condition.params;
            }
        } else {
            conditions.append(column + QStringLiteral("=?"));
            params.append(m_strValues.value(text));
        }
    }
    if (conditions.isEmpty())
        return {};
    return {QStringLiteral("Where ") + conditions.join(QStringLiteral(" And ")), params};
}

QString CTqData::BuildOrderBy(int codePosition, const QString &separator, const QStringList &names, int keyMode)
{
    if (keyMode == 0 || codePosition < 0)
        return {};
    const QString column = names.value(int(m_lValues.size() + m_dValues.size()) + codePosition);
    if (keyMode == 2 && !separator.isEmpty()) {
        const QString code = m_strValues.value(codePosition);
        const qsizetype skip = code.isEmpty() ? 0 : code.size() + separator.size();
        return QStringLiteral("Order By Cast(stuff(%1,1,%2,'') As INT)").arg(column, QString::number(skip));
    }
    return QStringLiteral("Order By ") + column;
}

CTqData::ParsedFields CTqData::ParseFields()
{
    ParsedFields fields;
    ParseFields(fields.table, fields.layout, fields.separator, fields.names, fields.keys);
    return fields;
}

std::optional<int> CTqData::Select(CDatabase *db, int keyMode, bool withOrder)
{
    const auto [table, layout, separator, names, keys] = ParseFields();
    const BoundSql where = BuildWhere(layout, separator, names, keys, keyMode);
    QString sql = QStringLiteral("Select %1 From %2 %3 ").arg(JoinFieldList(names), table, where.text);
    if (withOrder)
        sql += BuildOrderBy(layout.nCode, separator, names, keyMode);
    CTqDbRd rd(layout.nLongs, layout.nDoubles, layout.nTexts, db);
    if (!rd.Open(sql, where.params))
        return std::nullopt;
    if (rd.IsEOF())
        return 0;
    const std::optional<int> count =
        ReadLong(db, QStringLiteral("Select Count(*) From %1 %2").arg(table, where.text), where.params);
    if (!count)
        return std::nullopt;
    m_lValues = rd.m_lValues;
    m_dValues = rd.m_dValues;
    m_strValues = rd.m_strValues;
    return count;
}

std::optional<bool> CTqData::IsReferenced(CDatabase *db)
{
    QList<BoundSql> references;
    GetReferences(references);
    for (const BoundSql &reference : std::as_const(references)) {
        const std::optional<int> count =
            ReadLong(db, QStringLiteral("Select Count(*) From ") + reference.text, reference.params);
        if (!count)
            return std::nullopt;
        if (*count >= 1)
            return true;
    }
    return false;
}

bool CTqData::IsSameKey(CTqData &other)
{
    const auto [table, layout, separator, names, keys] = ParseFields();
    for (int i = 0; i < keys.size(); ++i) {
        if (keys[i] == 0)
            continue;
        const int text = TextIndex(layout, i);
        if (i < layout.nLongs) {
            if (m_lValues.value(i) != other.m_lValues.value(i))
                return false;
        } else if (text < 0) {
            const int real = i - layout.nLongs;
            if (std::fabs(m_dValues.value(real) - other.m_dValues.value(real)) > 1e-7)
                return false;
        } else if (m_strValues.value(text) != other.m_strValues.value(text)) {
            return false;
        }
    }
    return true;
}

int CTqData::DeleteChecked(CDatabase *db, QString &message)
{
    // A count that failed has told so itself: no delete, and no message.
    const std::optional<bool> referenced = IsReferenced(db);
    if (!referenced)
        return 0;
    if (!*referenced)
        return 1;
    const auto [table, layout, separator, names, keys] = ParseFields();
    const QString code = m_strValues.value(layout.nCode);
    message = QStringLiteral("“%1”已被引用，不能删除！").arg(code);
    if (layout.nCode < 0)
        return 0;
    // The rows directly below the parent: this one and its siblings.
    const std::unique_ptr<CTqData> parent = CreateNew();
    parent->CopyValues(*this);
    const QString parentCode = LeftOfLast(code, u'-');
    parent->m_strValues[layout.nCode] = parentCode;
    const std::optional<int> level = parent->Select(db, 2, true);
    if (level.value_or(0) <= 0) {
        // A read that failed has told so itself.
        message = level ? QStringLiteral("“%1”已不存在！").arg(code) : QString();
        return 0;
    }
    if (*level >= 2)
        return 0;
    if (!parentCode.isEmpty())
        return 2;
    const std::unique_ptr<CTqData> subtree = CreateNew();
    subtree->CopyValues(*this);
    const std::optional<int> rows = subtree->Select(db, 1, true);
    if (!rows)
        message.clear();
    return rows.value_or(0) > 1 ? 2 : 0;
}
