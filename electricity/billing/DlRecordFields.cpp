/*
 * Columns and fields are matched purely by position within their kind, so the name lists given to
 * BindSelect must follow the same order as the pointers that Read fills.
 */
#include "DlRecordFields.h"

#include "db/CTqDbRd.h"
#include "util/NumberText.h"

QString DlRecordFields::BindSelect(CTqDbRd &rd, CDatabase &db, const QStringList &ints, const QStringList &reals,
                                   const QStringList &texts, const QString &table)
{
    rd.SetColumns(int(ints.size()), int(reals.size()), int(texts.size()), &db);
    return QStringLiteral("Select %1 From %2 ").arg((ints + reals + texts).join(u','), table);
}

void DlRecordFields::Read(const CTqDbRd &rd) const
{
    // The shorter of the two lists ends each loop, so a field without a column keeps its value.
    for (qsizetype i = 0; i < ints.size() && i < rd.m_lValues.size(); ++i)
        *ints[i] = rd.m_lValues[i];
    for (qsizetype i = 0; i < reals.size() && i < rd.m_dValues.size(); ++i)
        *reals[i] = rd.m_dValues[i];
    for (qsizetype i = 0; i < texts.size() && i < rd.m_strValues.size(); ++i) {
        if (QString *const *text = std::get_if<QString *>(&texts[i]))
            **text = rd.m_strValues[i];
        else
            *std::get<int *>(texts[i]) = StrToInt(rd.m_strValues[i]);
    }
}

QVariantList DlRecordFields::TextAndIntValues() const
{
    QVariantList values;
    for (const TextField &field : texts) {
        // A digit field is bound as text, 7 as "7", to suit its text column. The reals are left to
        // the caller.
        if (QString *const *text = std::get_if<QString *>(&field))
            values << **text;
        else
            values << QString::number(*std::get<int *>(field));
    }
    for (const int *value : ints)
        values << *value;
    return values;
}
