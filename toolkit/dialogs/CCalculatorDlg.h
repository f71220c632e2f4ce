// The calculator: evaluates an arithmetic expression with the expression
// evaluator and, when its caller can take a value, sends the result back.
//
//   CCalculatorDlg dlg(canSend, expression, this);
//   if (dlg.DoModal() == QDialog::Accepted && canSend)
//       field->setText(dlg.Result());
//
// Callers that take nothing back pass false and an empty expression.
#pragma once

#include "CTqDlg.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CCalculatorDlg : public CTqDlg
{
    Q_OBJECT

public:
    enum ControlId { IdExpression = 1000, IdSend = 1001, IdClear = 1002, IdCompute = 1003, IdResult = 1004 };

    CCalculatorDlg(bool canSend, const QString &expression, QWidget *parent = nullptr);

    QString Expression() const { return m_strExpression; }
    // The last computed result: the number's text (empty for zero) or the
    // evaluator's message.
    QString Result() const { return m_strResult; }

    // Evaluates the expression field into the result field; true when the
    // evaluation succeeded.
    bool Compute();
    // Computes and, on success, closes with Accepted.
    void Send();
    void Clear();

protected:
    bool OnInitDialog() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildControls();
    void ShowMembers();

    QPushButton *m_btnSend = nullptr;
    QPlainTextEdit *m_editExpression = nullptr;
    QLineEdit *m_editResult = nullptr;
    QString m_strExpression;
    QString m_strResult;
    bool m_bCanSend;
};
