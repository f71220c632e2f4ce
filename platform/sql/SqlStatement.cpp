/*
 * Sorts a variant by its type and passes it to the engine's own bind function for that kind, so
 * that both engines convert values alike.
 */
#include "SqlStatement.h"

SqlStatement::ValueKind SqlStatement::kindOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return ValueKind::Null;
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return ValueKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return ValueKind::Real;
    case QMetaType::QByteArray:
        return ValueKind::Bytes;
    default:
        // In Qt 6 a variant holding a null QString is not null itself, so it binds as an empty
        // text.
        return value.isNull() ? ValueKind::Null : ValueKind::Text;
    }
}

void SqlStatement::bind(int index, const QVariant &value)
{
    switch (kindOf(value)) {
    case ValueKind::Null:
        bindNull(index);
        break;
    case ValueKind::Integer:
        bindInteger(index, value.toLongLong());
        break;
    case ValueKind::Real:
        bindReal(index, value.toDouble());
        break;
    case ValueKind::Bytes:
        bindBytes(index, value.toByteArray());
        break;
    case ValueKind::Text:
        // These bytes are a temporary that dies after the call; an engine must not keep just the
        // view.
        bindText(index, value.toString().toUtf8());
        break;
    }
}

void SqlStatement::bindAll(const QVariantList &values)
{
    // A list shorter than the marks leaves the later ones bound as before.
    for (qsizetype i = 0; i < values.size(); ++i)
        bind(int(i), values[i]);
}

QString SqlStatement::nulRefused()
{
    return QStringLiteral("A text holds the character NUL, which no column keeps.");
}
