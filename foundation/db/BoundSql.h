// A piece of statement text together with the values bound to its "?"
// marks, in order: a whole statement, or a condition that a caller joins
// into its own statement. Joining pieces joins their texts and their values
// in the same order, so that a mark never parts from its value. The texts
// joined are the program's own (keywords, names, marks); a value from
// outside goes into `params` only.
//
// A plain value type; run it with the helpers' (sql, params) overloads:
// ExecSql(db, statement.text, statement.params).
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

struct BoundSql
{
    BoundSql() = default;
    BoundSql(QString sqlText, QVariantList values = {}) : text(std::move(sqlText)), params(std::move(values)) {}

    bool isEmpty() const { return text.isEmpty(); }

    // "?,?,...,?": `count` marks, for a list of values.
    static QString Marks(qsizetype count);
    // "Insert Into <table>(<columns>) Values(?,...)" with the values, one per
    // column in order.
    static BoundSql Insert(const QString &table, const QStringList &columns, const QVariantList &values);
    // The same row, inserted only where `where` (" Where ..." over the
    // table, with its values) picks no row: "Insert Into <table>(...)
    // Select ?,... Where Not Exists (Select 1 From <table> Where ...)".
    static BoundSql InsertIfNone(const QString &table, const QStringList &columns, const QVariantList &values,
                                 const BoundSql &where);
    // Adds another row of values, one per column, to such an Insert, so
    // that several rows go in by one statement.
    void AddRow(const QVariantList &values);

    BoundSql &operator+=(const BoundSql &other);

    QString text;
    QVariantList params;
};

BoundSql operator+(BoundSql left, const BoundSql &right);
