/*
 * Runs the calculator dialog around two texts, the expression and the result, which ShowMembers
 * copies into the fields. Compute is the one place that reads the expression field back; Send
 * builds on it and closes the dialog only when it succeeds. Enter in the expression is caught by
 * the event filter and passed to the dialog's default button, which OnInitDialog chooses.
 */
#include "CCalculatorDlg.h"

#include "eval/CCaculate.h"
#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "ui/ControlIds.h"
#include "util/NumberText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

QPushButton *addButton(QHBoxLayout *row, QWidget *parent, const QString &text, int id)
{
    auto *button = new QPushButton(text, parent);
    SetControlId(button, id);
    row->addWidget(button);
    return button;
}

} // namespace

CCalculatorDlg::CCalculatorDlg(bool canSend, const QString &expression, QWidget *parent)
    : CTqDlg(Idd::Calculator, parent), m_strExpression(expression), m_bCanSend(canSend)
{
    setWindowTitle(QStringLiteral("Vorlan计算器"));
    BuildControls();
}

void CCalculatorDlg::BuildControls()
{
    m_editExpression = new QPlainTextEdit(this);
    SetControlId(m_editExpression, IdExpression);
    // Tab moves to the next control instead of being typed into the expression.
    m_editExpression->setTabChangesFocus(true);
    m_editExpression->setFixedHeight(m_editExpression->fontMetrics().lineSpacing() * 3 + 12);
    // Enter in the expression goes to the dialog's default button.
    m_editExpression->installEventFilter(this);

    m_editResult = new QLineEdit(this);
    SetControlId(m_editResult, IdResult);
    m_editResult->setReadOnly(true);

    auto *resultRow = new QHBoxLayout;
    resultRow->addWidget(new QLabel(QStringLiteral("计算结果："), this));
    resultRow->addWidget(m_editResult, 1);

    auto *buttons = new QHBoxLayout;
    connect(addButton(buttons, this, QStringLiteral("&D.计算"), IdCompute), &QPushButton::clicked, this,
            &CCalculatorDlg::Compute);
    connect(addButton(buttons, this, QStringLiteral("&C.清空"), IdClear), &QPushButton::clicked, this,
            &CCalculatorDlg::Clear);
    m_btnSend = addButton(buttons, this, QStringLiteral("&S.送数"), IdSend);
    connect(m_btnSend, &QPushButton::clicked, this, &CCalculatorDlg::Send);
    addButton(buttons, this, QStringLiteral("&X.取消"), DlgId::Cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_editExpression);
    layout->addLayout(resultRow);
    layout->addLayout(buttons);
}

bool CCalculatorDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    m_btnSend->setEnabled(m_bCanSend);
    // Enter sends the result when the caller can take one, and otherwise only computes it.
    SetDefaultId(m_bCanSend ? IdSend : IdCompute);
    ShowMembers();
    return true;
}

// Overwrites both fields, so text typed since the last Compute is lost unless it has been read
// into m_strExpression first.
void CCalculatorDlg::ShowMembers()
{
    m_editExpression->setPlainText(m_strExpression);
    m_editResult->setText(m_strResult);
}

bool CCalculatorDlg::Compute()
{
    m_strExpression = m_editExpression->toPlainText();
    CCaculate evaluator;
    double value = 0;
    const bool evaluated = evaluator.EvaluateNumber(value, m_strExpression);
    if (evaluated) {
        // Commas are taken out so that the text is a plain number for the caller's field:
        // "1,234.5" would become "1234.5".
        m_strResult = FormatNumber(value, 0, 0, 6).remove(u',');
    } else {
        int code = 0;
        // The evaluator's message takes the result's place and is what Result() then returns; the
        // error code is not used.
        evaluator.GetError(code, m_strResult);
    }
    ShowMembers();
    m_editExpression->setFocus();
    return evaluated;
}

// When the evaluation fails the dialog stays open with the message in the result field.
void CCalculatorDlg::Send()
{
    // The result goes back as computed; the dialog's own data check is not
    // asked.
    if (Compute())
        QDialog::accept();
}

void CCalculatorDlg::Clear()
{
    m_strExpression.clear();
    m_strResult.clear();
    ShowMembers();
    m_editExpression->setFocus();
}

bool CCalculatorDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editExpression && event->type() == QEvent::KeyPress
        && IsEnterKey(static_cast<QKeyEvent *>(event))) {
        OnEnterKey();
        // Reporting the key as handled keeps the text field from adding a line break.
        return true;
    }
    return CTqDlg::eventFilter(watched, event);
}
