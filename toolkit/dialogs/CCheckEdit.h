// The edit field of typed input: keystrokes and pasted or set texts that
// would make the text invalid for the field kind (see ValidateValue) are
// refused, and F12 opens the calculator, which can send its result back
// into a writable field. Without a kind every text passes.
#pragma once

#include <QLineEdit>

class CCheckEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit CCheckEdit(QWidget *parent = nullptr);
    // The field of a dialog: its control id and value kind set.
    CCheckEdit(int id, const QString &kind, int p1, int p2, QWidget *parent);

    // "MDBSTRING" is kept as "STRING NOT |[]'"; p1 and p2 as ValidateValue
    // takes them.
    void SetValueKind(const QString &kind, int p1, int p2);
    QString ValueKind() const { return m_strKind; }

    // Whether the text may stand in the field.
    bool IsValid(const QString &text) const;
    // F12: the calculator with the field's number as the expression.
    void OpenCalculator();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void OnTextChanged(const QString &text);
    bool IsWritable() const;
    QString TextWithTyped(const QString &typed) const;

    QString m_strKind;
    int m_nP1 = -1;
    int m_nP2 = -1;
    QString m_strLastValid;
};
