// The file-open dialog in which the user chooses a dialog's background
// picture: bitmap files only, the dialog's own picture file proposed.
#pragma once

#include <QFileDialog>

class CDlgBmpFileDialog : public QFileDialog
{
    Q_OBJECT

public:
    CDlgBmpFileDialog(const QString &initialFile, QWidget *parent = nullptr);

    // Runs the dialog; the chosen file, empty when the user cancels.
    static QString Choose(QWidget *parent, const QString &initialFile);
};
