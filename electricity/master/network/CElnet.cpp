/*
 * Stores the supply network as a tree that exists only in the codes: a node's code begins with its
 * parent's, and the three segment widths come from the system parameters. Reads build their
 * condition in BuildWhere and collect rows in ReadRows. Insert, ChangeCode, Delete and PasteTree
 * each lock the same tables, change the node rows and then let RenameCode carry customers, fee
 * records and node summaries over to the code that now holds them. PasteTree works by calling
 * Insert for each row inside its own transaction. Node rows are read and written within the period
 * T of the record.
 */
#include "CElnet.h"

#include "db/ActionNotice.h"
#include "db/CTqDbRd.h"
#include "db/ScopedTransaction.h"
#include "db/SqlHelpers.h"
#include "db/SqlLiteral.h"
#include "electricity/master/cardbooks/CKBook.h"
#include "electricity/master/module/CDlDataType.h"
#include "electricity/master/module/DlStatementRunners.h"
#include "toolkit/dialogs/CWaitBox.h"
#include "util/NumberText.h"
#include "util/TextUtil.h"
#include "util/ValidateValue.h"

namespace {

// Widths of the three code segments, not lengths of whole codes. With widths 2, 3 and 3, codes at
// the three levels are 2, 5 and 8 characters long.
struct Lengths
{
    int p1;
    int p2;
    int p3;
    int full() const { return p1 + p2 + p3; }
};

Lengths CodeLengths()
{
    return {DlIntParam(DlSystemParams::SubstationLength), DlIntParam(DlSystemParams::LineLength),
            DlIntParam(DlSystemParams::TransformerLength)};
}

// The length of the direct children of a code; -1 below a transformer.
int ChildLength(int length)
{
    // Works by ranges, so a code of uneven length counts toward the level it has begun. With
    // widths 2, 3 and 3, length 0 gives 2, lengths 1 to 2 give 5, 3 to 5 give 8 and longer ones
    // -1, which no stored code length equals, so such a node has no children.
    const Lengths l = CodeLengths();
    if (length == 0)
        return l.p1;
    if (length <= l.p1)
        return l.p1 + l.p2;
    if (length <= l.p1 + l.p2)
        return l.full();
    return -1;
}

// The width of the segment a child adds to a code of that length.
int ChildSegmentWidth(int length)
{
    // Unlike ChildLength this accepts only exact level lengths; at any other length, also that of
    // a full code, there is no segment to add and the width is 0.
    const Lengths l = CodeLengths();
    if (length == 0)
        return l.p1;
    if (length == l.p1)
        return l.p2;
    if (length == l.p1 + l.p2)
        return l.p3;
    return 0;
}

BoundSql CodesFrom(const QString &column, const QString &code)
{
    // A prefix match takes in the code itself and everything below it, and an empty code matches
    // every row. Wildcard characters in the code are escaped so that they stand for themselves.
    return {SqlLikeParameter(column), {SqlLikeEscape(code) + u'%'}};
}

// "<column>=?||substr(<column>,<old length + 1>,30)": the old prefix of a
// code replaced by the new one.
BoundSql NewPrefix(const QString &column, const QString &oldCode, const QString &newCode)
{
    // SQL counts positions from 1, hence the old length plus 1. Renaming 01003 to 02001 takes
    // 01003007 from position 6, giving 007, and makes it 02001007; the node's own code has no tail
    // and becomes the new code alone.
    return {QStringLiteral("%1=?||substr(%1,%2,30)").arg(column).arg(oldCode.size() + 1), {newCode}};
}

// After the notice of a lost connection a refusal would only blame the
// node for it.
void Tell(bool show, const QString &text)
{
    if (show && !text.isEmpty())
        ActionNotice::ShowWorkFailure(text);
}

QString Quoted(const QString &code)
{
    return QStringLiteral("“") + code + QStringLiteral("”");
}

const QString kCopyPrefix = QStringLiteral("复件：");

} // namespace

void CElnet::ClearValues()
{
    *this = CElnet();
}

void CElnet::CopyFields(const CElnet &source, bool key)
{
    // With `key` only the period and code are taken over; without it only the other fields, so a
    // record can receive a node's data and keep its own place in the tree.
    if (key) {
        T = source.T;
        KNO = source.KNO;
        return;
    }
    NA = source.NA;
    ADR = source.ADR;
    T0 = source.T0;
    RONL = source.RONL;
    SPE = source.SPE;
    SCC = source.SCC;
}

void CElnet::GetReferences(QList<BoundSql> &references) const
{
    // Each entry is the part of a statement after From, which IsReferenced completes. The prefix
    // match also counts references to nodes below this one, and as no period is named, those of
    // any period count.
    references << QStringLiteral("UserInfo Where ") + CodesFrom(QStringLiteral("WO"), KNO)
               << QStringLiteral("Dlrpt2 Where ") + CodesFrom(QStringLiteral("KNO"), KNO);
}

void CElnet::SetFieldSpecs(QList<CFieldSpec> &specs) const
{
    const int full = CodeLengths().full();
    // Validate pairs these by position with its own values: 0 is the code, 1 the name.
    specs.resize(2);
    specs[0].m_strColumn = QStringLiteral("KNO");
    specs[0].Set(QStringLiteral("代码"), QStringLiteral("STRING DIGIT"), full, full, 0);
    specs[1].m_strColumn = QStringLiteral("NA");
    specs[1].Set(QStringLiteral("名称"), QStringLiteral("MDBSTRING"), 40, 0, 0);
}

QString CElnet::GetColumnList()
{
    // This order is a contract: GetValues binds in it, ReadRows expects the number first and the
    // seven texts after it, and InsertRow splits the list at the commas. A new column has to be
    // added in all these places.
    return QStringLiteral("RONL,T,KNO,NA,ADR,SPE,SCC,T0");
}

QVariantList CElnet::GetValues() const
{
    QVariantList values{RONL};
    for (const QString *text : {&T, &KNO, &NA, &ADR, &SPE, &SCC, &T0})
        values << *text;
    return values;
}

BoundSql CElnet::BuildWhere(int kind) const
{
    const BoundSql period(QStringLiteral("T=?"), {T});
    switch (kind) {
    case ThisNode:
        return QStringLiteral("Where ") + period + BoundSql(QStringLiteral(" And KNO=?"), {KNO});
    case Subtree:
        return QStringLiteral("Where (") + period + QStringLiteral(" And ") + CodesFrom(QStringLiteral("KNO"), KNO)
               + QStringLiteral(")");
    default:
        // Direct children are the subtree's rows of exactly the next level's length. With widths
        // 2, 3 and 3, code 01 selects codes of length 5 that begin with 01, and an empty code
        // selects the top level.
        return QStringLiteral("Where ") + period + QStringLiteral(" And ") + CodesFrom(QStringLiteral("KNO"), KNO)
               + QStringLiteral(" And len(KNO)=%1").arg(ChildLength(int(KNO.size())));
    }
}

std::optional<int> CElnet::LoadArray(CDatabase *db, QList<CElnet> &nodes, int kind, const BoundSql &where,
                                     const QString &order) const
{
    return ReadRows(db, nodes, where.isEmpty() ? BuildWhere(kind) : where, order.isEmpty() ? BuildOrderBy() : order,
                    QStringLiteral("错误2：\n"));
}

// The count covers all rows found, but only the first is taken into the record. Loading the
// children therefore replaces the record by its first child, which is why callers that still need
// it load into a copy. With no row or a failed read it stays as it was.
std::optional<int> CElnet::Load(CDatabase *db, int kind)
{
    QList<CElnet> nodes;
    const std::optional<int> count =
        ReadRows(db, nodes, BuildWhere(kind), BuildOrderBy(), QStringLiteral("错误1：\n"));
    if (count > 0)
        *this = nodes.first();
    return count;
}

std::optional<int> CElnet::ReadRows(CDatabase *db, QList<CElnet> &nodes, const BoundSql &where,
                                    const QString &order, const QString &errorHeading) const
{
    // The reader takes one number and seven texts, matching GetColumnList; the pointer array below
    // assigns the texts in that same order.
    CTqDbRd rd(1, 0, 7, db);
    rd.SetErrorHeading(errorHeading);
    if (!rd.Open(QStringLiteral("Select %1 From Elnet %2 %3").arg(GetColumnList(), where.text, order), where.params))
        return std::nullopt;
    QList<CElnet> read;
    for (; !rd.IsEOF(); rd.MoveNext()) {
        CElnet node;
        node.RONL = rd.m_lValues[0];
        QString *texts[] = {&node.T, &node.KNO, &node.NA, &node.ADR, &node.SPE, &node.SCC, &node.T0};
        for (int i = 0; i < 7; ++i)
            *texts[i] = rd.m_strValues[i];
        read.append(node);
    }
    // A row that could not be fetched ends the rows early.
    if (!rd.GetLastError().isEmpty())
        return std::nullopt;
    nodes += read;
    return int(read.size());
}

std::optional<bool> CElnet::IsReferenced(CDatabase *db) const
{
    QList<BoundSql> references;
    GetReferences(references);
    for (const BoundSql &reference : std::as_const(references)) {
        const std::optional<int> count =
            ReadLong(db, QStringLiteral("Select Count(*) From ") + reference.text, reference.params);
        if (!count)
            return std::nullopt;
        if (*count > 0)
            return true;
    }
    return false;
}

// Returns what Delete is to do: 0 refuses, 1 removes the node with its subtree because nothing
// refers to it, 2 lets it give way to its parent. The message may be filled along with 2, but
// Delete shows it only for 0.
int CElnet::DeleteChecked(CDatabase *db, QString &message) const
{
    message.clear();
    const std::optional<bool> referenced = IsReferenced(db);
    if (!referenced)
        return 0;
    if (!*referenced)
        return 1;
    message = Quoted(KNO) + QStringLiteral("已被引用，不能删除！");
    CElnet parent;
    parent.T = T;
    parent.KNO = ParentCode(KNO);
    // The parent's children include this node, so 0 means that it is gone as well. With more than
    // one child, the references could not go to the parent without mixing levels, and the refusal
    // stands.
    const std::optional<int> siblings = parent.Load(db, Children);
    // A read that failed has told so itself.
    if (!siblings) {
        message.clear();
        return 0;
    }
    if (*siblings == 0) {
        message = Quoted(KNO) + QStringLiteral("已不存在！");
        return 0;
    }
    if (*siblings > 1)
        return 0;
    if (!ParentCode(KNO).isEmpty())
        return 2;
    CElnet subtree = *this;
    const std::optional<int> nodes = subtree.Load(db, Subtree);
    if (!nodes)
        message.clear();
    return nodes > 1 ? 2 : 0;
}

bool CElnet::Delete(CDatabase *db, bool showMessage)
{
    // What decides the deletion is read under the lock: a customer another
    // workstation adds meanwhile would point at a node that is gone.
    ScopedTransaction transaction(db);
    if (!LockNetwork(transaction))
        return false;
    QString message;
    const int how = DeleteChecked(db, message);
    if (how == 0) {
        transaction.Finish(false);
        Tell(showMessage, message);
        return false;
    }
    if (how == 1)
        return transaction.Finish(DeleteRows(db, Subtree));
    // The only child gives way to its parent: its subtree hangs below the
    // parent and what referred to it refers to the parent.
    const CElnet oldNode = *this;
    // RenameSubtree and RenameCode take the new code from this record, so it becomes the parent's
    // code first. After success the record keeps that code; after a failure the old one is put
    // back.
    KNO = ParentCode(oldNode.KNO);
    // The node's own row must go first: the subtree rename matches it too and would give it the
    // parent's code, which is taken. Afterwards, when 01003 gives way to 01, node 01003007 becomes
    // 01007 and customers at 01003 move to 01.
    const bool ok = oldNode.DeleteRows(db, ThisNode) && RenameSubtree(db, oldNode) && RenameCode(db, oldNode);
    if (!transaction.Finish(ok)) {
        KNO = oldNode.KNO;
        return false;
    }
    return true;
}

bool CElnet::DeleteRows(CDatabase *db, int kind) const
{
    return ExecSql(db, QStringLiteral("Delete From Elnet ") + BuildWhere(kind));
}

// The result is the number of rows found under the key after the insert: 1 is success, 0 a failure
// and more a duplicate. Reading back also refreshes the record with what the database stored.
int CElnet::InsertRow(CDatabase *db)
{
    if (!ExecSql(db, BoundSql::Insert(QStringLiteral("Elnet"), GetColumnList().split(u','), GetValues())))
        return 0;
    // A row that could not be read back (its box has shown) is no insert
    // to keep.
    return Load(db, ThisNode).value_or(0);
}

bool CElnet::LockNetwork(ScopedTransaction &transaction)
{
    // Covers the node table, the tables IsReferenced counts in and those RenameCode updates. A
    // table added to either of them belongs in this list too.
    return transaction.LockTables({QStringLiteral("Elnet"), QStringLiteral("UserInfo"), QStringLiteral("DLDF"),
                                   QStringLiteral("DLDFPer"), QStringLiteral("Dlrpt2")});
}

bool CElnet::Insert(CDatabase *db, bool showMessage)
{
    if (!Validate(showMessage))
        return false;
    ScopedTransaction transaction(db);
    if (!LockNetwork(transaction))
        return false;
    // The node's unique key would refuse the row with a statement error.
    CElnet existing = *this;
    const std::optional<int> found = existing.Load(db, ThisNode);
    // Folds three outcomes into one number: 0 when the check failed, 2 when the key is taken,
    // otherwise what InsertRow reports. The check loads into a copy because a row found would
    // overwrite the values to be inserted.
    const int inserted = !found ? 0 : *found > 0 ? 2 : InsertRow(db);
    if (inserted != 1) {
        transaction.Finish(false);
        Tell(showMessage, inserted >= 2 ? QStringLiteral("产生重码，不能插入！")
                                        : QStringLiteral("插入失败，可能是某些字段不合要求！"));
        return false;
    }
    // A parent's first child takes over the customers, fee records and
    // node summaries that were attached to the parent.
    CElnet parent;
    parent.T = T;
    parent.KNO = ParentCode(KNO);
    CElnet children = parent;
    // Counted after the insert, so 1 means that the new node is the only child. The load goes into
    // `children` because `parent` must keep its code for the rename. Top-level nodes have no
    // parent to take from and count as 0.
    const std::optional<int> siblings = parent.KNO.isEmpty() ? std::optional<int>(0) : children.Load(db, Children);
    if (!siblings)
        return transaction.Finish(false);
    return transaction.Finish(siblings != 1 || RenameCode(db, parent));
}

bool CElnet::ChangeCode(CDatabase *db, const CElnet &oldNode, bool showMessage)
{
    if (!Validate(showMessage))
        return false;
    // The old node is read afresh, so that the checks and the rename use the stored row and not
    // what the caller last saw.
    CElnet old = oldNode;
    const std::optional<int> found = old.Load(db, ThisNode);
    if (!found)
        return false;
    if (*found == 0) {
        Tell(showMessage, QStringLiteral("源对象") + Quoted(oldNode.KNO) + QStringLiteral("已不存在，不能修改！"));
        return false;
    }
    const std::optional<int> longest = old.MaxCodeLength(db);
    if (!longest)
        return false;
    // The whole subtree shifts by the difference in length, so its longest code decides. With a
    // full length of 8 and a longest code of 8, moving 01 to 02001 would need 8 + 5 - 2 = 11
    // characters and is refused.
    if (*longest + KNO.size() - old.KNO.size() > CodeLengths().full()) {
        Tell(showMessage, QStringLiteral("源对象") + Quoted(old.KNO) + QStringLiteral("修改成") + Quoted(KNO)
                              + QStringLiteral("后代码超长，不能修改！"));
        return false;
    }
    // The subtree would take its own new code as one of its members.
    if (KNO.size() > old.KNO.size() && KNO.startsWith(old.KNO)) {
        Tell(showMessage, QStringLiteral("目标代码") + Quoted(KNO) + QStringLiteral("在源对象") + Quoted(old.KNO)
                              + QStringLiteral("之下，不能修改！"));
        return false;
    }
    const QString duplicate = QStringLiteral("目标代码") + Quoted(KNO) + QStringLiteral("产生重码，不能修改！");
    ScopedTransaction transaction(db);
    if (!LockNetwork(transaction))
        return false;
    // The old row is removed before the target is looked up; otherwise a change that keeps the
    // code and alters only other fields would find itself as a duplicate.
    if (!old.DeleteRows(db, ThisNode)) {
        transaction.Finish(false);
        return false;
    }
    CElnet target = *this;
    const std::optional<int> taken = target.Load(db, ThisNode);
    // An empty optional is unequal to 0 as well, so a failed read also ends here, but only a row
    // really found is reported as a duplicate.
    if (taken != 0) {
        transaction.Finish(false);
        if (taken)
            Tell(showMessage, duplicate);
        return false;
    }
    const int inserted = InsertRow(db);
    if (inserted != 1) {
        transaction.Finish(false);
        Tell(showMessage, inserted == 0 ? QStringLiteral("修改失败，可能是某些字段不合要求！") : duplicate);
        return false;
    }
    // With the same key only other fields have changed, and neither descendants nor references
    // need a new code.
    if (IsSameKey(old))
        return transaction.Finish(true);
    return transaction.Finish(RenameSubtree(db, old) && RenameCode(db, old));
}

bool CElnet::RenameSubtree(CDatabase *db, const CElnet &oldNode) const
{
    // The condition comes from the old node and includes its period, so the same codes in other
    // periods stay. The old node's own row must already be deleted, as it would be renamed with
    // the rest.
    const BoundSql set = NewPrefix(QStringLiteral("KNO"), oldNode.KNO, KNO);
    return ExecSql(db, QStringLiteral("Update Elnet Set ") + set + QStringLiteral(" ") + oldNode.BuildWhere(Subtree));
}

// Customer versions that began before this period and fee records of
// earlier months keep the old code; node summaries change in every month.
bool CElnet::RenameCode(CDatabase *db, const CElnet &oldNode) const
{
    CWaitBox wait;
    if (!ExecSql(db, QStringLiteral("Update Dlrpt2 Set ") + NewPrefix(QStringLiteral("KNO"), oldNode.KNO, KNO)
                           + QStringLiteral(" Where ") + CodesFrom(QStringLiteral("KNO"), oldNode.KNO)))
        return false;
    // The card book codes are read once and handed to all three runs below, so each works through
    // the same list.
    QStringList books;
    if (!CKBook::LoadCodes(books, db))
        return false;
    const BoundSql wo = CodesFrom(QStringLiteral("WO"), oldNode.KNO);
    const BoundSql set = NewPrefix(QStringLiteral("WO"), oldNode.KNO, KNO);
    const BoundSql from(QStringLiteral("?"), {T});
    // The runs stop at the first failure and report it by the result; undoing what was already
    // changed is left to the caller's transaction.
    return ExecPerCardBook(QStringLiteral("Update UserInfo Set ") + set + QStringLiteral(" Where ") + wo
                               + QStringLiteral(" And (T0>=") + from + QStringLiteral(" Or T0='')"),
                           db, &books)
           && ExecPerCardBook(QStringLiteral("Update DLDF Set ") + set + QStringLiteral(" Where MT>=") + from
                                  + QStringLiteral(" And ") + wo,
                              db, &books)
           && ExecPerCardBook(QStringLiteral("Update DLDFPer Set ") + set + QStringLiteral(" Where MT>=") + from
                                  + QStringLiteral(" And ") + wo,
                              db, &books);
}

bool CElnet::Validate(bool showMessage) const
{
    QList<CFieldSpec> specs;
    SetFieldSpecs(specs);
    // The checks work on trimmed copies, so the record keeps its text exactly as entered and is
    // written that way.
    QString values[] = {KNO, NA};
    for (QString &value : values)
        TrimMode(value, 2);
    for (int i = 0; i < 2; ++i) {
        const CFieldSpec &spec = specs[i];
        if (values[i].isEmpty()) {
            Tell(showMessage, Quoted(spec.m_strCaption) + QStringLiteral("不能为空！"));
            return false;
        }
        if (!ValidateValue(values[i], QString(), 0, spec.m_strKind, spec.m_nP1, spec.m_nP2)) {
            Tell(showMessage, spec.m_strCaption + QStringLiteral(" ：") + Quoted(values[i]) + QStringLiteral("不合适！"));
            return false;
        }
    }
    return true;
}

std::optional<int> CElnet::MaxCodeLength(CDatabase *db) const
{
    const BoundSql where = BuildWhere(Subtree);
    // The subtree includes the node itself, so a node without descendants yields its own code
    // length.
    return ReadLong(db, QStringLiteral("Select Max(len(KNO)) From Elnet ") + where.text, where.params);
}

QString CElnet::NextCode(CDatabase *db) const
{
    CTqDbRd rd(2, 0, 0, db);
    const BoundSql where = BuildWhere(Children);
    // Reads the children's last segments as numbers, starting right after this code. For 01 with
    // children 01001 and 01007 the greatest is 7 and the result 01008; gaps are not filled. A
    // failed read gives an empty code, which callers must test for.
    if (!rd.Open(QStringLiteral("Select Count(*),Max(cast(substr(rtrim(KNO),%1,20) As INT)) From Elnet ")
                         .arg(KNO.size() + 1)
                     + where.text,
                 where.params))
        return QString();
    // Without children the maximum has no value, so the count decides whether to use it; numbering
    // then starts at 1.
    const int greatest = rd.IsEOF() || rd.m_lValues[0] == 0 ? 0 : rd.m_lValues[1];
    QString segment;
    IntToZeroPad(greatest + 1, segment, ChildSegmentWidth(int(KNO.size())), false);
    return KNO + segment;
}

QString CElnet::ParentCode(const QString &code)
{
    // Cuts back to the nearest level boundary below the code's length. With widths 2, 3 and 3,
    // 01003007 gives 01003, that gives 01, and a top-level code gives an empty one.
    const Lengths l = CodeLengths();
    if (code.size() > l.p1 + l.p2)
        return code.left(l.p1 + l.p2);
    if (code.size() > l.p1)
        return code.left(l.p1);
    return QString();
}

bool CElnet::PasteTree(CDatabase *target, CDatabase *source, const CElnet &sourceNode, bool showMessage)
{
    // The record is reused for every row written, so the caller's code is kept aside to be
    // restored when the paste fails.
    const QString targetCode = KNO;
    QList<CElnet> rows;
    const std::optional<int> read = sourceNode.LoadArray(source, rows, Subtree);
    if (!read)
        return false;
    if (*read == 0) {
        Tell(true, QStringLiteral("源对象") + Quoted(sourceNode.KNO) + QStringLiteral("已不存在，不能粘贴！"));
        return false;
    }
    // The whole subtree arrives or nothing of it: a half copy would be a
    // tree nobody asked for.
    ScopedTransaction transaction(target);
    if (!LockNetwork(transaction))
        return false;
    // Taking the first row as the top needs an order that puts a code before the longer ones
    // beginning with it. The loop below relies on the same order to insert parents ahead of their
    // children.
    const CElnet top = rows.first();
    // If the target exists, this fills the record with the stored node, whose name and fields are
    // then the ones a duplicate starts from.
    const std::optional<int> existing = Load(target, ThisNode);
    if (!existing)
        return transaction.Finish(false);
    if (*existing == 0) {
        CopyFields(top, false);
        KNO = targetCode;
    } else if (target->GetDatabaseName().compare(source->GetDatabaseName(), Qt::CaseInsensitive) == 0
               && IsSameKey(top)) {
        // A copy onto the node itself: a duplicate beside it.
        CElnet parent = top;
        parent.KNO = ParentCode(top.KNO);
        KNO = parent.NextCode(target);
        if (KNO.isEmpty()) {
            KNO = targetCode;
            return transaction.Finish(false);
        }
        // Copying a copy does not stack the prefix.
        if (!NA.startsWith(kCopyPrefix))
            NA = kCopyPrefix + NA;
    } else {
        transaction.Finish(false);
        Tell(showMessage, QStringLiteral("目标对象") + Quoted(KNO) + QStringLiteral("已存在，不能覆盖！"));
        return false;
    }
    const QString newTop = KNO;
    bool ok = true;
    for (qsizetype i = 0; ok && i < rows.size(); ++i) {
        // Row 0 is already prepared in the record, perhaps with a changed name, and must not be
        // copied again. For later rows the top's code is exchanged: from 01003 to 01004, row
        // 01003007 keeps its tail 007 and becomes 01004007.
        if (i > 0) {
            CopyFields(rows[i], false);
            KNO = newTop + rows[i].KNO.mid(top.KNO.size());
        }
        // Insert treats each row as any new node, so a tree pasted below a childless parent takes
        // over that parent's customers and fee records, and they pass on to the first child
        // inserted at each level. The first failure ends the loop and makes the outer transaction
        // undo all rows.
        ok = FitsALevel(showMessage) && Insert(target, showMessage);
    }
    // The loop leaves the code of the last row in the record, so the top's code is set again for
    // the caller.
    KNO = newTop;
    if (!transaction.Finish(ok)) {
        KNO = targetCode;
        return false;
    }
    return true;
}

bool CElnet::FitsALevel(bool showMessage) const
{
    const Lengths l = CodeLengths();
    const qsizetype length = KNO.size();
    // With widths 2, 3 and 3 only lengths 2, 5 and 8 pass. A row of length 4 would lie between two
    // levels, where BuildWhere finds it as nobody's child.
    if (length == l.p1 || length == l.p1 + l.p2 || length == l.full())
        return true;
    // Rows of another year database may follow other code lengths.
    Tell(showMessage, QStringLiteral("代码 ：") + Quoted(KNO) + QStringLiteral("不合适！"));
    return false;
}
