// The file-open dialog in which the user chooses a background picture
// (of a dialog or of the main frame): bitmap files only, the picture file
// to be replaced proposed, the accept button reading "&S.选定".
#pragma once

#include <QFileDialog>

class CBmpFileDialog : public QFileDialog
{
    Q_OBJECT

public:
    CBmpFileDialog(const QString &title, const QString &initialFile, QWidget *parent = nullptr);

    // Runs the dialog; the chosen file, empty when the user cancels.
    static QString Choose(QWidget *parent, const QString &title, const QString &initialFile);
};
