// The fields of a record class listed in the order of its columns, by
// kind (integers, reals, texts), so that one piece of code reads a row
// into them by position and writes their values into an insert. A text
// column may hold a one-digit number that the record keeps as an int.
// Holds pointers into one record; lives no longer than it.
#pragma once

#include <QList>
#include <QStringList>
#include <QVariantList>

#include <variant>

class CDatabase;
class CTqDbRd;

class DlRecordFields
{
public:
    using TextField = std::variant<QString *, int *>;

    // "Select <integers>,<reals>,<texts> From <table> " with the recordset
    // bound to that many columns on the database.
    static QString BindSelect(CTqDbRd &rd, CDatabase &db, const QStringList &ints, const QStringList &reals,
                              const QStringList &texts, const QString &table);
    // Fills the fields from the recordset's current row; a text read into
    // an int field gives the number it holds, 0 for none.
    void Read(const CTqDbRd &rd) const;
    // The texts (digit fields as their digit's text), then the integers,
    // to be bound in that order.
    QVariantList TextAndIntValues() const;

    QList<int *> ints;
    QList<double *> reals;
    QList<TextField> texts;
};
