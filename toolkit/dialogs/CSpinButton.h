// The up-down arrows beside an edit field (its buddy) that holds a whole
// number: the arrows step the number within a range, and the dialogs read
// the buddy's text back, so a number typed beyond the range stays visible
// and is refused by the dialog's own check rather than clamped here.
//
// The spin does not own its buddy; both are children of the same dialog.
// GUI thread only.
#pragma once

#include <QWidget>

class QHBoxLayout;
class QLineEdit;

class CSpinButton : public QWidget
{
    Q_OBJECT

public:
    CSpinButton(QLineEdit *buddy, QWidget *parent);
    // A buddy edit for whole numbers and its spin, with their control ids.
    static CSpinButton *Create(QWidget *parent, int editId, int spinId);
    // The buddy and the spin side by side, for a dialog's layout.
    QHBoxLayout *MakeRow();

    QLineEdit *Buddy() const { return m_buddy; }
    // The range; a lower bound above the upper one is taken as equal to it.
    void SetRange(int lower, int upper);
    int Lower() const { return m_nLower; }
    int Upper() const { return m_nUpper; }
    // Writes the number into the buddy.
    void SetPos(int pos);
    // The buddy's text as a whole number (blanks around it allowed); false
    // when it holds none.
    bool ReadValue(int &value) const;
    // ReadValue, and the number within the range.
    bool ReadInRange(int &value) const;
    // The buddy and the arrows enabled or not together.
    void EnableWithBuddy(bool enable);

Q_SIGNALS:
    // An arrow changed the number.
    void stepped(int value);

private:
    void Step(int delta);

    QLineEdit *m_buddy;
    int m_nLower = 0;
    int m_nUpper = 100;
};
