// The file box in which the operator chooses a statement file of SQL
// maintenance to read or to save: files "*.sql", the extension added when
// none is typed, the name the caller proposes, and a question before an
// existing file is replaced.
//
// Choose() runs it through the modal runner (ModalRunner). GUI thread
// only.
#pragma once

#include <QFileDialog>

class CSqlFileBox : public QFileDialog
{
    Q_OBJECT

public:
    enum Mode { Read, Save };

    CSqlFileBox(Mode mode, const QString &proposedName, QWidget *parent = nullptr);

    Mode BoxMode() const { return m_mode; }
    // Runs the box; the chosen file, empty after a cancel.
    QString Choose();

private:
    Mode m_mode;
};
