/*
 * Guards a line edit at two points that share IsValid. keyPressEvent works out what a typed
 * character would make of the text and swallows the key when the kind forbids it. OnTextChanged
 * sees a change after the fact and puts back m_strLastValid, which covers pastes, deletions and
 * setText. F12 is claimed first as a shortcut override in event, then handled as the key press
 * that opens the calculator.
 */
#include "CCheckEdit.h"

#include "CCalculatorDlg.h"
#include "ui/ControlIds.h"
#include "util/NumberText.h"
#include "util/ValidateValue.h"

#include <QKeyEvent>

namespace {

bool isCalculatorKey(const QKeyEvent *event)
{
    return event->key() == Qt::Key_F12 && event->modifiers() == Qt::NoModifier;
}

// Typed text that is checked: printable characters without Ctrl or Meta.
bool isTypedCharacter(const QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

} // namespace

CCheckEdit::CCheckEdit(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &CCheckEdit::OnTextChanged);
}

CCheckEdit::CCheckEdit(int id, const QString &kind, int p1, int p2, QWidget *parent) : CCheckEdit(parent)
{
    SetControlId(this, id);
    SetValueKind(kind, p1, p2);
}

void CCheckEdit::SetValueKind(const QString &kind, int p1, int p2)
{
    m_strKind = kind == QStringLiteral("MDBSTRING") ? QStringLiteral("STRING NOT |[]'") : kind;
    m_nP1 = p1;
    m_nP2 = p2;
}

bool CCheckEdit::IsValid(const QString &text) const
{
    return m_strKind.isEmpty() || ValidateValue(text, QString(), 0, m_strKind, m_nP1, m_nP2);
}

QString CCheckEdit::TextWithTyped(const QString &typed) const
{
    QString result = text();
    // Typing replaces a selection: with "12345", "234" selected and 9 typed, the result is "195".
    if (hasSelectedText())
        return result.replace(selectionStart(), selectedText().size(), typed);
    return result.insert(cursorPosition(), typed);
}

bool CCheckEdit::event(QEvent *event)
{
    // F12 belongs to the field, not to the dialog's calculator shortcut.
    if (event->type() == QEvent::ShortcutOverride && isCalculatorKey(static_cast<QKeyEvent *>(event))) {
        // Accepting the override makes Qt deliver F12 as an ordinary key press, which
        // keyPressEvent turns into OpenCalculator.
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void CCheckEdit::keyPressEvent(QKeyEvent *event)
{
    if (isCalculatorKey(event)) {
        OpenCalculator();
        return;
    }
    if (isTypedCharacter(event) && !IsValid(TextWithTyped(event->text()))) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CCheckEdit::OnTextChanged(const QString &text)
{
    // setText re-enters this slot with m_strLastValid; the comparison below ends the round even
    // when that text, empty at the start, is itself invalid for the kind.
    if (IsValid(text))
        m_strLastValid = text;
    else if (text != m_strLastValid)
        setText(m_strLastValid);
}

bool CCheckEdit::IsWritable() const
{
    return !isReadOnly() && isEnabled() && isVisible();
}

void CCheckEdit::OpenCalculator()
{
    // Read once before the dialog runs, so the mode the calculator opened in also decides whether
    // its result is taken.
    const bool writable = IsWritable();
    const QString expression = FormatNumber(StrToDouble(text()), 0, 0, 6).remove(u',');
    CCalculatorDlg calculator(writable, expression, this);
    if (calculator.DoModal() == QDialog::Accepted && writable)
        setText(calculator.Result());
}
