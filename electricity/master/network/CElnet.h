// One node of the supply network (a substation, a line or a transformer)
// in one network period, as the table Elnet keeps it, with every operation
// on that table: loading, the reference check, insertion, deletion (an
// only child that is referenced merges into its parent), a new code for a
// node with its subtree and every reference, the next free code below a
// parent, and the copy of a subtree.
//
// Codes nest by prefix without a separator: a line's code is its
// substation's code followed by its own segment, and so on; the segment
// widths are system parameters 1 to 3, read afresh at each use. The level
// of a node follows from the length of its code.
//
// A change that touches the node rows and the rows that refer to them
// (customers, fee records, node summaries) is one transaction whose first
// step locks those tables: it takes effect whole or not at all. Values
// reach the statements only bound, codes as escaped LIKE patterns.
// Records are copied by value; one thread.
#pragma once

#include "db/BoundSql.h"
#include "db/CFieldSpec.h"

#include <QList>
#include <QStringList>

#include <optional>

class CDatabase;
class ScopedTransaction;

class CElnet
{
public:
    // Which rows a condition selects, all within this record's period:
    // the node itself, the node with its subtree, or the direct children
    // of this record's code.
    enum WhereKind { ThisNode = 0, Subtree = 1, Children = 2 };

    // Every text empty, RONL 0.
    void ClearValues();
    // T and KNO with `key`, the other fields without.
    void CopyFields(const CElnet &source, bool key);
    bool IsSameKey(const CElnet &other) const { return T == other.T && KNO == other.KNO; }

    // "<table> Where <condition>" pieces whose rows refer to this node or a
    // node of its subtree.
    void GetReferences(QList<BoundSql> &references) const;
    // The two edit fields: the code and the name.
    void SetFieldSpecs(QList<CFieldSpec> &specs) const;

    static QString GetColumnList();
    // The values of GetColumnList's columns, in its order.
    QVariantList GetValues() const;
    BoundSql BuildWhere(int kind) const;
    static QString BuildOrderBy() { return QStringLiteral("Order By KNO"); }

    // Copies the first row of the kind into this record (unchanged when
    // there is none); the number of rows, none when they could not be
    // read. A failing select shows "错误1：" and the statement, in
    // LoadArray "错误2：" (or the notice of the lost connection).
    [[nodiscard]] std::optional<int> Load(CDatabase *db, int kind);
    // Appends the rows of the given where and order texts (or of the
    // kind's where and the code order for empty texts); how many, none
    // (nothing appended) when they could not be read.
    [[nodiscard]] std::optional<int> LoadArray(CDatabase *db, QList<CElnet> &nodes, int kind,
                                               const BoundSql &where = {}, const QString &order = QString()) const;
    // Whether customers or node summaries name the node or a node below
    // it; none when they could not be counted (the count's message has
    // shown).
    [[nodiscard]] std::optional<bool> IsReferenced(CDatabase *db) const;

    // 1 the node may go with its subtree; 2 it is referenced but the only
    // child of its parent (or the only substation, with descendants), so
    // it merges into the parent; 0 it may not go (`message` says why, and
    // is empty when what decides it could not be read).
    int DeleteChecked(CDatabase *db, QString &message) const;
    bool Delete(CDatabase *db, bool showMessage);
    // Validates and adds this node; a parent's first child takes over what
    // referred to the parent.
    bool Insert(CDatabase *db, bool showMessage);
    // Replaces the node `oldNode` names by this record: the row, its
    // subtree's codes and every reference to them.
    bool ChangeCode(CDatabase *db, const CElnet &oldNode, bool showMessage);
    // The field checks of the code and the name.
    bool Validate(bool showMessage) const;

    // The longest code in this node's subtree; none when it could not be
    // read.
    [[nodiscard]] std::optional<int> MaxCodeLength(CDatabase *db) const;
    // The next free child code below this record's code (the first
    // substation code for an empty one); empty when the greatest could not
    // be read.
    QString NextCode(CDatabase *db) const;
    // The parent of a code, empty for a substation.
    static QString ParentCode(const QString &code);

    // Copies the source node of the source database with its subtree under
    // this record's code and period in the target database, all rows or
    // none; onto the source node itself it makes a duplicate beside it.
    bool PasteTree(CDatabase *target, CDatabase *source, const CElnet &sourceNode, bool showMessage);

    QString T;
    QString KNO;
    QString NA;
    QString ADR;
    QString SPE;
    QString SCC;
    QString T0;
    int RONL = 0;

private:
    // Appends the rows of the where and order texts; how many, none
    // (nothing appended) when they could not be read (the heading above
    // the statement shown).
    std::optional<int> ReadRows(CDatabase *db, QList<CElnet> &nodes, const BoundSql &where, const QString &order,
                                const QString &errorHeading) const;
    // Inside the caller's transaction; false when a statement failed.
    bool DeleteRows(CDatabase *db, int kind) const;
    // 1 the row is there once, 0 the insert failed, 2 or more the code
    // existed already.
    int InsertRow(CDatabase *db);
    bool RenameSubtree(CDatabase *db, const CElnet &oldNode) const;
    // The code has the length of a substation, a line or a transformer.
    bool FitsALevel(bool showMessage) const;
    bool RenameCode(CDatabase *db, const CElnet &oldNode) const;
    // Begins the work on the network rows and what refers to them.
    static bool LockNetwork(ScopedTransaction &transaction);
};
