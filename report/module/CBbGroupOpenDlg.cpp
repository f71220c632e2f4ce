/*
 * Lets the user pick a group entry and values of its format's keys, and turns them into report
 * paths. Each entry chosen replaces m_current and rebuilds the key lists in the band, one list per
 * key. On OK the keys and their chosen values are collected from those lists and combined with the
 * entry's pattern; the paths are kept in m_paths.
 */
#include "CBbGroupOpenDlg.h"

#include "CBbGroupKeyList.h"

#include "core/MessageBox.h"
#include "res/DialogIds.h"
#include "ui/ControlIds.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <numeric>

CBbGroupOpenDlg::CBbGroupOpenDlg(CDatabase *db, QWidget *parent)
    : CTqDlg(Idd::ReportGroupOpen, parent), m_pDatabase(db), m_entries(new QComboBox(this)), m_band(new QWidget(this))
{
    SetControlId(m_entries, IdEntries);
    m_band->setFixedSize(kBandWidth, kBandHeight);
    auto *label = new QLabel(QStringLiteral("报表："), this);
    SetControlId(label, IdReportLabel);
    label->setBuddy(m_entries);
    auto *layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(m_entries, 0, 1);
    layout->addWidget(m_band, 1, 0, 1, 2);
    layout->addWidget(CreateOkCancelBox(QStringLiteral("&O.打开"), QStringLiteral("&X.取消")), 2, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    connect(m_entries, &QComboBox::activated, this, &CBbGroupOpenDlg::OnEntryChosen);
}

bool CBbGroupOpenDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    setWindowTitle(QStringLiteral("用报表(文件)组打开"));
    m_entryRows = CBbGroupEntry::ReadAll(m_pDatabase);
    if (m_entryRows.isEmpty()) {
        ShowMessage(QStringLiteral("未定义格式化报表组！"));
        EndUnshown();
        return true;
    }
    for (const CBbGroupEntry &entry : std::as_const(m_entryRows))
        m_entries->addItem(entry.sNa);
    m_entries->setCurrentIndex(0);
    // The combo box emits activated only for a choice by the user, not for setCurrentIndex, so the
    // first entry is made current and its lists are built here.
    m_current = m_entryRows.first();
    BuildKeyLists();
    return true;
}

// Choosing the entry that is current keeps the lists and their choices.
void CBbGroupOpenDlg::OnEntryChosen(int index)
{
    if (index < 0 || index >= m_entryRows.size() || m_entryRows[index].nNo == m_current.nNo)
        return;
    m_current = m_entryRows[index];
    BuildKeyLists();
}

// Divides the band among the lists in proportion to their natural widths, after taking off the
// gaps between them. For a band of 600, natural widths of 100 and 200 and an assumed gap of 10,
// the room is 590 and the widths are 196 and 393. Rounding down keeps the total within the band.
// The 64-bit sums keep room * width from overflowing an int.
QList<int> CBbGroupOpenDlg::SharedWidths(int band, const QList<int> &natural)
{
    const qint64 sum = std::accumulate(natural.begin(), natural.end(), qint64(0));
    const qint64 room = band - kListGap * (qint64(natural.size()) - 1);
    QList<int> widths;
    for (int width : natural)
        widths.append(sum > 0 ? int(room * width / sum) : 0);
    return widths;
}

void CBbGroupOpenDlg::BuildKeyLists()
{
    // The old lists go first, and the values chosen in them are lost with them.
    qDeleteAll(m_keyLists);
    m_keyLists.clear();
    const QList<CBbGroupKey> keys = CBbGroupKey::ReadKeys(m_pDatabase, m_current.nFormat);
    QList<int> natural;
    for (int i = 0; i < keys.size(); ++i) {
        auto *list = new CBbGroupKeyList(keys[i], m_band);
        // Control ids follow the key order, so the third list has IdFirstKeyList + 2.
        SetControlId(list, IdFirstKeyList + i);
        m_keyLists.append(list);
        natural.append(list->NaturalWidth());
    }
    const QList<int> widths = SharedWidths(kBandWidth, natural);
    int left = 0;
    for (int i = 0; i < m_keyLists.size(); ++i) {
        CBbGroupKeyList *list = m_keyLists[i];
        list->setGeometry(left, 0, widths[i], kBandHeight);
        list->InsertColumns({keys[i].sNa}, {widths[i]});
        for (const QString &value : keys[i].values)
            list->AddRow({value}, 0);
        // A child created after its parent is visible stays hidden until shown, which is the case
        // when another entry is chosen.
        list->show();
        left += widths[i] + kListGap;
    }
}

// keys and chosen are filled in step, so index i in both belongs to the same list. Without a path
// the dialog stays open and m_paths keeps its former content.
bool CBbGroupOpenDlg::CheckData()
{
    QList<CBbGroupKey> keys;
    QList<QStringList> chosen;
    for (const CBbGroupKeyList *list : std::as_const(m_keyLists)) {
        keys.append(list->Key());
        chosen.append(list->ChosenValues());
    }
    const QStringList paths = CBbGroupKey::BuildPaths(m_current.sPth, keys, chosen);
    if (paths.isEmpty()) {
        ShowMessage(QStringLiteral("没有选择报表！"));
        return false;
    }
    m_paths = paths;
    return true;
}
