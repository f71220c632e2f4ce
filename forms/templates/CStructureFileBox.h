// The file box in which the operator chooses a document-structure file to
// write or to read: files "*.<data code>templ", the extension added when
// none is typed, the proposed path given, and a question before an
// existing file is replaced.
//
// Choose() runs it through the modal runner (ModalRunner). GUI thread
// only.
#pragma once

#include <QFileDialog>

class CStructureFileBox : public QFileDialog
{
    Q_OBJECT

public:
    enum Mode { Read, Save };

    CStructureFileBox(Mode mode, const QString &extension, const QString &proposedPath, QWidget *parent = nullptr);

    // Runs the box; the chosen file, empty after a cancel.
    QString Choose();
};
