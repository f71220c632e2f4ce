// A piece of SQL (a whole statement or a condition) together with the values
// bound to its "?" marks, in order. A class that writes a statement or a
// condition for others to run or to build on hands it out in this form, so
// that a value from outside never becomes statement text: pieces are joined
// text to text and values to values, and the statement runs with them bound.
// Copied by value.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class CDatabase;

struct DlBoundSql
{
    DlBoundSql() = default;
    // A piece of the program's own text, without values.
    DlBoundSql(const QString &sqlText) : text(sqlText) {}
    DlBoundSql(const QString &sqlText, const QVariantList &values) : text(sqlText), params(values) {}

    bool IsEmpty() const { return text.isEmpty(); }
    DlBoundSql &operator+=(const DlBoundSql &piece);
    // The non-empty pieces joined with `separator` between them.
    static DlBoundSql Join(const QList<DlBoundSql> &pieces, const QString &separator);
    // "Insert Into <table>(<columns>) Values(?,...)" with one value per
    // column; table and column names are the program's own.
    static DlBoundSql Insert(const QString &table, const QStringList &columns, const QVariantList &values);

    // Unless empty, appends the text to `texts` and the values to `values`,
    // for callers that gather conditions to join.
    void AppendTo(QStringList &texts, QVariantList &values) const;

    // Runs the statement on the connection (ExecSql: the statement box on
    // failure).
    bool Exec(CDatabase *db) const;

    QString text;
    QVariantList params;
};

DlBoundSql operator+(DlBoundSql head, const DlBoundSql &tail);
