#include "CElnetDoc.h"

#include "CElnet.h"
#include "CElnetQueryDlg.h"
#include "electricity/master/codes/CByq.h"

#include "shell/frame/COutBox.h"
#include "shell/frame/CTqApp.h"
#include "shell/frame/CTqMainFrm.h"
#include "toolkit/dialogs/CWaitBox.h"
#include "util/NumberText.h"
#include "util/TextUtil.h"

#include <QDate>
#include <QUndoStack>

#include <tuple>

namespace {

// The data-field ids of the columns.
enum ColumnId { NodeColumn = 2, NameColumn, AddressColumn, CapacityColumn, ModelColumn, MakerColumn, MadeColumn };

const QList<int> kTransformerColumns = {CapacityColumn, ModelColumn, MakerColumn, MadeColumn};

// The model's name, empty when no model has that code.
QString ModelName(const QList<CByq> &models, const QString &code)
{
    for (const CByq &model : models) {
        if (model.KNO == code)
            return model.NA;
    }
    return QString();
}

// The cell texts of a node by column id.
QString CellText(const CElnet &node, int id, const QList<CByq> &models)
{
    switch (id) {
    case NodeColumn:
        return node.KNO;
    case NameColumn:
        return node.NA;
    case AddressColumn:
        return node.ADR;
    case CapacityColumn:
        return node.RONL > 0 ? ReplaceAll(FormatNumber(node.RONL, 0, 0, 0), QStringLiteral(","), QString())
                             : QString();
    case ModelColumn:
        return ModelName(models, node.SPE);
    case MakerColumn:
        return node.SCC;
    default:
        return node.T0;
    }
}

} // namespace

CElnetDoc::CElnetDoc(QObject *parent) : CTqDoc(parent) {}

void CElnetDoc::LoadDocParams()
{
    if (CTqMainFrm *main = GetTqApp() ? GetTqApp()->MainFrame() : nullptr; main && main->OutBox())
        main->OutBox()->hide();
    const QDate today = QDate::currentDate();
    m_strPrintDate = QString::asprintf("打印日期： %d 年 %d 月 %d 日", today.year(), today.month(), today.day());
    // The node code used last is the list's one text.
    QStringList &params = *m_pDocParams;
    if (params.isEmpty())
        params.append(QString());
    params = params.mid(0, 1);
    m_strNodePrefix = params.first();
    m_strNodeName.clear();
}

bool CElnetDoc::AskOpenParams(bool)
{
    CElnetQueryDlg query(m_pDatabase, m_strNodePrefix);
    if (query.DoModal() != QDialog::Accepted)
        return false;
    m_strNodePrefix = query.NodeCode();
    (*m_pDocParams)[0] = m_strNodePrefix;
    m_strPeriod = query.Period();
    return true;
}

void CElnetDoc::InitDefaultForm(CFormStruct &form)
{
    form.sFna = QStringLiteral("供电网络表");
    form.nOpen = 0;
    form.nTopNum = 2;
}

void CElnetDoc::BuildDefaultColumns(CFormStruct &form)
{
    static const struct
    {
        int type;
        const char *descriptor;
        int fact;
    } columns[] = {
        {102, "网络节点/STRING/LEFT", 808},
        {103, "名    称/STRING/LEFT", 2020},
        // The capacity shows nine characters, so that its head "容量(kVA)"
        // shows whole; the address gives them up, the page keeps its width.
        {104, "变电站、变压器或\\供电线路终点地址/STRING/LEFT", 3740},
        {105, "变压器\\容量(kVA)/STRING/LEFT", 906},
        {106, "规格型号/STRING/LEFT", 1010},
        {107, "生产厂家/STRING/LEFT", 1212},
        {108, "出厂日期/STRING/LEFT", 808},
    };
    form.m_columns.clear();
    for (const auto &c : columns) {
        CFormColumn column;
        column.Set(c.type, c.fact, 0, 0, QString::fromUtf8(c.descriptor));
        form.m_columns.append(column);
    }
    ChooseColumns(form);
}

// The node and its name are always shown; the others as the form keeps them.
int CElnetDoc::IsDefaultColumn(const CFormStruct &form, int column)
{
    const int id = form.m_columns.value(column).nType % CFormColumn::kChosen;
    return id == NodeColumn || id == NameColumn ? 1 : 2;
}

void CElnetDoc::BuildDefaultNotes(CFormStruct &form)
{
    static const struct
    {
        const char *name;
        const char *text;
        bool tail;
        int row;
        int position;
    } notes[] = {
        {"网络节点前导", "网络节点：", false, 0, 1}, {"网络节点", "系统生成", false, 0, 10},
        {"节点名前导", "节点名：", false, 1, 1},     {"节点名", "系统生成", false, 1, 10},
        {"起用时间", "系统生成", false, 1, 60},      {"打印日期", "系统生成", false, 0, 37},
        {"页码", "第 #pp 页", false, 1, 88},         {"套打页码", "#pp", false, 1, 89},
        {"主管前导", "主管：", true, 0, 0},          {"主管名", "系统生成", true, 0, 10},
        {"制表员前导", "制表：", true, 0, 80},
    };
    form.m_headNotes.clear();
    for (const auto &n : notes) {
        CFormHeadNote note;
        note.Set(n.tail, n.row, n.position, true, false, QString::fromUtf8(n.name), QString::fromUtf8(n.text));
        form.m_headNotes.append(note);
    }
}

// Adjacent transformer columns share a head "变    压    器" over the upper
// half of the head rows, each with its own word below it.
void CElnetDoc::BuildDefaultColumnHeads(CFormStruct &form)
{
    if (form.nTopNum <= 1) {
        CTqDoc::BuildDefaultColumnHeads(form);
        return;
    }
    form.m_topWords.clear();
    AddColumnHeads(form, {NodeColumn, NameColumn, AddressColumn});
    int first = -1;
    QList<int> found;
    if (!AreColumnsAdjacent(*this, &form, first, found, kTransformerColumns) || found.size() < 2) {
        AddColumnHeads(form, kTransformerColumns);
        return;
    }
    static const QHash<int, QString> words = {{CapacityColumn, QStringLiteral("容量(kVA)")},
                                              {ModelColumn, QStringLiteral("规格型号")},
                                              {MakerColumn, QStringLiteral("生产厂家")},
                                              {MadeColumn, QStringLiteral("出厂日期")}};
    const int middle = form.nTopNum / 2;
    CFormTopWord common;
    common.Set(first + 1, 1, first + int(found.size()), middle, QStringLiteral("变    压    器"));
    form.m_topWords.append(common);
    for (int i = 0; i < found.size(); ++i) {
        CFormTopWord block;
        block.Set(first + 1 + i, middle + 1, first + 1 + i, form.nTopNum, words.value(found[i]));
        form.m_topWords.append(block);
    }
}

void CElnetDoc::LoadNodes()
{
    CWaitBox wait;
    CElnet prefixNode;
    prefixNode.T = m_strPeriod;
    prefixNode.KNO = m_strNodePrefix;
    // The table only shows what it reads: a read that failed has told so
    // in its box, and the name, the rows or the models stay empty.
    std::ignore = prefixNode.Load(m_pDatabase, CElnet::ThisNode);
    m_strNodeName = prefixNode.NA;

    // The prefix is bound as an escaped pattern of the node's subtree.
    QList<CElnet> nodes;
    if (prefixNode.LoadArray(m_pDatabase, nodes, CElnet::Subtree) == 0) {
        CElnet only;
        only.KNO = m_strNodePrefix;
        nodes = {only};
    }
    // Steps recorded on the rows read before would change other rows now.
    undoStack()->clear();
    m_rows.clear();
    m_rowFlags.clear();
    QList<CByq> models;
    std::ignore = CByq::LoadAll(models);
    for (const CElnet &node : std::as_const(nodes)) {
        QStringList row;
        QString flags;
        MakeBlankRow(row, flags);
        for (int id = NodeColumn; id <= MadeColumn; ++id) {
            const int ordinal = GetChosenColumnOrdinal(id);
            if (ordinal >= 0 && ordinal < row.size())
                row[ordinal] = CellText(node, id, models);
        }
        m_rows.append(row);
        m_rowFlags.append(flags);
    }
}
