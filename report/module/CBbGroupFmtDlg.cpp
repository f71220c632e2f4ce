/*
 * Chains three lists so that each is filled from the selection in the one before it. A new
 * selection among the formats refills the keys and selects the first, and that selection in turn
 * refills the values. Changes to the order of creation, setup or connection affect this chain.
 */
#include "CBbGroupFmtDlg.h"

#include "CBbGroupFmtList.h"

#include "res/DialogIds.h"
#include "ui/ControlIds.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>

// Each list takes the one above it as an argument, so the members must stay declared in the order
// formats, keys, values.
CBbGroupFmtDlg::CBbGroupFmtDlg(CDatabase *db, QWidget *parent)
    : CTqDlg(Idd::ReportGroupFormats, parent),
      m_formats(new CBbGroupFmtList(db, CBbGroupFmtTable::Formats, nullptr, this)),
      m_keys(new CBbGroupFmtList(db, CBbGroupFmtTable::Keys, m_formats, this)),
      m_values(new CBbGroupFmtList(db, CBbGroupFmtTable::Values, m_keys, this))
{
    SetControlId(m_formats, IdFormats);
    SetControlId(m_keys, IdKeys);
    SetControlId(m_values, IdValues);
    m_formats->setMinimumSize(210, 260);
    m_keys->setMinimumSize(210, 260);
    m_values->setMinimumSize(350, 260);
    // The values' caption stands upright beside their list.
    auto *valuesCaption = new QLabel(QStringLiteral("关\n键\n字\n的\n值"), this);
    valuesCaption->setAlignment(Qt::AlignCenter);
    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("报表组格式表："), this), 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("组格式的关键字表："), this), 0, 1);
    layout->addWidget(m_formats, 1, 0);
    layout->addWidget(m_keys, 1, 1);
    layout->addWidget(valuesCaption, 1, 2);
    layout->addWidget(m_values, 1, 3);
}

bool CBbGroupFmtDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    setWindowTitle(QStringLiteral("报表组格式"));
    // The order matters: a list reads its rows by the selection above, so row 0 is selected before
    // the next list is set up.
    const QList<std::pair<CBbGroupFmtList *, int>> lists = {{m_formats, 140}, {m_keys, 140}, {m_values, 280}};
    for (const auto &[list, width] : lists) {
        list->SetUp(width);
        if (list->GetItemCount() > 0)
            list->SelectOnly(0);
    }
    // Connected only after all three lists are filled, so the first selections do not fill the
    // lower lists a second time.
    connect(m_formats->CurrentView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { FollowSelection(m_keys); });
    connect(m_keys->CurrentView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { FollowSelection(m_values); });
    return true;
}

// The operator stays in the list where he chose.
void CBbGroupFmtDlg::FollowSelection(CBbGroupFmtList *below)
{
    // Fill takes the focus for the list it fills, so the widget that had it is noted first and
    // gets it back at the end.
    QWidget *focus = QApplication::focusWidget();
    below->Fill();
    if (below->GetItemCount() > 0)
        below->SelectOnly(0);
    if (focus)
        focus->setFocus();
}
