/*
 * Steps the whole number in an edit field by one per arrow click, held within a range. The number
 * is kept only as the buddy's text: SetPos() writes it, ReadValue() parses it, and Step() joins
 * the two before it tells listeners.
 */
#include "CSpinButton.h"

#include "ui/ControlIds.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

CSpinButton::CSpinButton(QLineEdit *buddy, QWidget *parent) : QWidget(parent), m_buddy(buddy)
{
    auto *arrows = new QVBoxLayout(this);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    for (const auto &[arrow, delta] : {std::pair{Qt::UpArrow, 1}, std::pair{Qt::DownArrow, -1}}) {
        auto *button = new QToolButton(this);
        button->setArrowType(arrow);
        button->setFixedSize(16, 11);
        button->setAutoRepeat(true);
        // A click leaves the keyboard focus in the field being edited.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, [this, d = delta] { Step(d); });
        arrows->addWidget(button);
    }
}

CSpinButton *CSpinButton::Create(QWidget *parent, int editId, int spinId)
{
    auto *edit = new QLineEdit(parent);
    edit->setMaximumWidth(50);
    SetControlId(edit, editId);
    auto *spin = new CSpinButton(edit, parent);
    SetControlId(spin, spinId);
    return spin;
}

QHBoxLayout *CSpinButton::MakeRow()
{
    auto *row = new QHBoxLayout;
    row->addWidget(m_buddy);
    row->addWidget(this);
    row->addStretch();
    return row;
}

void CSpinButton::SetRange(int lower, int upper)
{
    m_nUpper = upper;
    // std::clamp in Step() needs the lower bound not above the upper; SetRange(5, 3) gives 3 to 3.
    m_nLower = std::min(lower, upper);
}

void CSpinButton::SetPos(int pos)
{
    m_buddy->setText(QString::number(pos));
}

bool CSpinButton::ReadValue(int &value) const
{
    // On a text that is no whole number, value stays untouched; Step() relies on that.
    bool ok = false;
    const int read = m_buddy->text().trimmed().toInt(&ok);
    if (ok)
        value = read;
    return ok;
}

bool CSpinButton::ReadInRange(int &value) const
{
    int read = 0;
    if (!ReadValue(read) || read < m_nLower || read > m_nUpper)
        return false;
    value = read;
    return true;
}

void CSpinButton::EnableWithBuddy(bool enable)
{
    setEnabled(enable);
    m_buddy->setEnabled(enable);
}

void CSpinButton::Step(int delta)
{
    // The start for an empty or unreadable field: with a range of 1 to 10, the up arrow then gives
    // 2. A typed 250 in 0 to 100 becomes 100 with either arrow.
    int value = m_nLower;
    ReadValue(value);
    value = std::clamp(value + delta, m_nLower, m_nUpper);
    SetPos(value);
    Q_EMIT stepped(value);
}
