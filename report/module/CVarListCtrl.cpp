/*
 * Shows a set of report variables as a list and carries out the commands that change it. The
 * control works on its own set, m_variables, and row n shows the variable at index n. Commands
 * read and change the set, not the row texts, and then call Fill to rebuild the rows. Adding and
 * modifying go through CVarEditDlg, while copy and paste use a text of four escaped lines per
 * variable. SetUp makes the columns and the first rows, so it comes before any other use of the
 * list.
 */
#include "CVarListCtrl.h"

#include "CVarEditDlg.h"

#include "core/MessageBox.h"
#include "res/CommandIds.h"
#include "toolkit/desktop/ClipboardText.h"
#include "toolkit/lists/ColumnWidth.h"
#include "toolkit/lists/ControlClipboardText.h"
#include "ui/MenuBuilder.h"
#include "util/NumberText.h"

#include <QAction>
#include <QMenu>
#include <QTreeView>

namespace {

// One text of a variable as one line of the clipboard text.
QString EscapeLine(const QString &text)
{
    QString escaped = text;
    // Backslashes are doubled first; done later, this would also double those of the inserted "\n"
    // marks. "\r\n" goes before the single line feed so that no carriage return is left behind.
    escaped.replace(u'\\', QLatin1String("\\\\"));
    escaped.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    escaped.replace(u'\n', QLatin1String("\\n"));
    return escaped;
}

// Undoes EscapeLine in one pass from left to right. Separate replacements would misread an escaped
// backslash followed by the letter n as a line break. A single backslash at the very end is kept
// as it is.
QString UnescapeLine(const QString &line)
{
    QString text;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == u'\\' && i + 1 < line.size()) {
            ++i;
            text += line[i] == u'n' ? QChar(u'\n') : line[i];
        } else {
            text += line[i];
        }
    }
    return text;
}

// The formula on one line of the list.
QString OneLine(const QString &text)
{
    // For display only: the set keeps the line breaks, which is why modify and copy take the
    // formula from there.
    QString line = text;
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(u'\n', u' ');
    return line;
}

} // namespace

CVarListCtrl::CVarListCtrl(const CReportVarSet &variables, QWidget *parent)
    : CTqListCtrl(parent), m_variables(variables)
{
    onCommand(Cmd::LoadDefaultVariables, [this] { OnLoadDefaults(); });
}

void CVarListCtrl::SetUp()
{
    Initialize();
    AddExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    SetViewType(LVS_REPORT);
    // The order of the columns is that of the texts Fill passes to AddRow.
    InsertColumns({QStringLiteral("变量名"), QStringLiteral("公式"), QStringLiteral("类型"), QStringLiteral("说明")},
                  {65, 400, 50, 160});
    Fill();
}

void CVarListCtrl::Fill()
{
    // Rebuilding drops the selection, so commands that want a row selected choose it after Fill.
    DeleteAllItems();
    for (int i = 0; i < m_variables.GetSize(); ++i) {
        const CReportVar variable = m_variables.GetAt(i);
        AddRow({variable.m_strName, OneLine(variable.m_strFormula), TypeText(variable.m_nType), variable.m_strNote},
               0);
    }
    // A note may be longer than its column.
    ColumnWidth::WidenToContents(qobject_cast<QTreeView *>(CurrentView()), NoteColumn, this);
}

QString CVarListCtrl::TypeText(int type)
{
    if (type == CReportVar::TypeText)
        return QStringLiteral("字符");
    return type == CReportVar::TypeNumber ? QStringLiteral("数值") : QStringLiteral("自动");
}

// Writes name, formula, type number and note, each ended by a line feed. "#A" with formula 1+1,
// type 4 and no note becomes "#A", "1+1", "4" and an empty line.
QString CVarListCtrl::ClipboardText(const QList<CReportVar> &variables)
{
    QString text;
    for (const CReportVar &variable : variables) {
        for (const QString &part : {variable.m_strName, variable.m_strFormula, QString::number(variable.m_nType),
                                    variable.m_strNote})
            text += EscapeLine(part) + u'\n';
    }
    return text;
}

QList<CReportVar> CVarListCtrl::ParseClipboardText(const QString &text)
{
    // One variable has four line feeds and so splits into five pieces: 0 + 4 < 5 takes it, 4 + 4 <
    // 5 ends the loop. Text cut off after three line feeds has four pieces and yields nothing.
    const QStringList lines = text.split(u'\n');
    QList<CReportVar> variables;
    // The last piece follows the last line feed: whole variables only.
    for (qsizetype i = 0; i + 4 < lines.size(); i += 4) {
        variables.append(CReportVar(UnescapeLine(lines[i]), UnescapeLine(lines[i + 1]), ReadLeadingInt(lines[i + 2]),
                                    UnescapeLine(lines[i + 3])));
    }
    return variables;
}

QString CVarListCtrl::GetClipboardFormat() const
{
    return ControlClipboardText::Format(kClipboardFormat);
}

void CVarListCtrl::GetIcons(QList<IconId> &ids)
{
    ids.append(kIcon);
}

// "取默认值" and a separator take the place of cut.
void CVarListCtrl::OnPrepareContextMenu(QMenu *popup)
{
    for (QAction *action : popup->actions()) {
        if (MenuBuilder::commandOf(action) != Cmd::EditCut)
            continue;
        auto *defaults = new QAction(QStringLiteral("取默认值"), popup);
        defaults->setData(Cmd::LoadDefaultVariables);
        // Cut marks the place for both insertions, so it can be removed only after them. A menu
        // without cut stays unchanged.
        popup->insertAction(action, defaults);
        popup->insertSeparator(action);
        popup->removeAction(action);
        break;
    }
}

bool CVarListCtrl::CanDoCommand(int id)
{
    // Opening and modifying work on a single row. Commands under default are allowed even with
    // nothing selected, so OnDelete and OnCopy test for that themselves.
    switch (id) {
    case Cmd::Open:
    case Cmd::Modify:
        return GetSelectedCount() == 1;
    case Cmd::EditCut:
        return false;
    default:
        return true;
    }
}

// The rows come in ascending order, which OnDelete relies on.
QList<int> CVarListCtrl::SelectedRows() const
{
    QList<int> rows;
    for (int row = 0; row < GetItemCount(); ++row) {
        if (IsItemSelected(row))
            rows.append(row);
    }
    return rows;
}

// The selected variable, its name aside, is where a new one starts.
void CVarListCtrl::OnAdd()
{
    CReportVar start;
    start.m_nType = CReportVar::TypeAny;
    if (const int row = GetSelectedItem(); row >= 0)
        start = m_variables.GetAt(row);
    // CheckData refuses a bare "#", so the operator has to complete the name before the variable
    // can be added.
    start.m_strName = QStringLiteral("#");
    CVarEditDlg dialog(QStringLiteral("新增变量"), QString(), m_variables, this);
    dialog.SetVariable(start);
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    m_variables.Add(dialog.Variable());
    Fill();
    SelectOnly(GetItemCount() - 1);
}

void CVarListCtrl::OnModify()
{
    const int row = GetSelectedItem();
    if (row < 0)
        return;
    const CReportVar variable = m_variables.GetAt(row);
    CVarEditDlg dialog(QStringLiteral("修改变量"), variable.m_strName, m_variables, this);
    dialog.SetVariable(variable);
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    // The set is not touched while the dialog is open, so the row still means the same variable,
    // and it keeps its place.
    m_variables.SetAt(row, dialog.Variable());
    Fill();
    SelectOnly(row);
}

void CVarListCtrl::OnDelete()
{
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return;
    // Removal runs from the last row up, because each one shifts the rows after it: with rows 1
    // and 3 selected, removing 1 first would turn 3 into 2.
    for (qsizetype i = rows.size() - 1; i >= 0; --i)
        m_variables.RemoveAt(rows[i]);
    Fill();
    // Selects the row that moved into the first gap, or the last row if the end was deleted: of
    // five rows without 3 and 4, three remain and qMin(3, 2) gives 2.
    SelectOnly(qMin(rows.first(), GetItemCount() - 1));
}

void CVarListCtrl::OnCopy()
{
    QList<CReportVar> copied;
    for (int row : SelectedRows())
        copied.append(m_variables.GetAt(row));
    // With nothing selected the clipboard keeps what it had.
    if (!copied.isEmpty())
        CopyTextToClipboard(ClipboardText(copied), GetClipboardFormat(), this);
}

void CVarListCtrl::OnPaste()
{
    QString text;
    if (!PasteTextFromClipboard(text, GetClipboardFormat(), this))
        return;
    for (const CReportVar &pasted : ParseClipboardText(text)) {
        // The lookup sees variables added earlier in this loop, so a name that occurs twice in the
        // pasted text brings up the question the second time.
        const int existing = m_variables.IndexOf(pasted.m_strName);
        if (existing < 0) {
            m_variables.Add(pasted);
            continue;
        }
        const QString question = QStringLiteral("变量“") + pasted.m_strName + QStringLiteral("”已存在，覆盖它吗？");
        // Any answer but yes keeps the existing variable and goes on with the next one.
        if (ShowMessage(question, MsgButtons::YesNo, MsgIcon::Warning, QStringLiteral("黄牌警告："), IDNO) == IDYES)
            m_variables.SetAt(existing, pasted);
    }
    Fill();
    SelectOnly(GetItemCount() - 1);
}

// The set's module and report numbers stay: they say whose defaults come.
void CVarListCtrl::OnLoadDefaults()
{
    // An empty set has nothing to lose, so the defaults load without a question.
    if (m_variables.GetSize() > 0
        && ShowMessage(QStringLiteral("取默认值时将先清除当前变量表，继续吗？"), MsgButtons::YesNo, MsgIcon::Question)
               != IDYES)
        return;
    // The variables are taken out one by one instead of assigning a new set, which would lose the
    // numbers LoadDefaults needs.
    while (m_variables.GetSize() > 0)
        m_variables.RemoveAt(m_variables.GetSize() - 1);
    m_variables.LoadDefaults();
    Fill();
}
