/*
 * Shows a modal file dialog, opened in the folder of the file to replace, and returns the path
 * picked.
 */
#include "CBmpFileDialog.h"

#include "toolkit/ModalRunner.h"
#include "toolkit/lists/CFileListModel.h"

CBmpFileDialog::CBmpFileDialog(const QString &title, const QString &initialFile, QWidget *parent)
    : QFileDialog(parent, title, QFileInfo(initialFile).absolutePath(), QStringLiteral("位图文件(*.bmp)"))
{
    // Qt's own dialog, so that the accept button carries the program's text.
    setOption(QFileDialog::DontUseNativeDialog);
    CFileListModel::Install(this);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
    setDefaultSuffix(QStringLiteral("bmp"));
    setLabelText(QFileDialog::Accept, QStringLiteral("&S.选定"));
    // The folder was set by the constructor's base call, so the bare name is enough.
    selectFile(QFileInfo(initialFile).fileName());
}

QString CBmpFileDialog::Choose(QWidget *parent, const QString &title, const QString &initialFile)
{
    CBmpFileDialog dialog(title, initialFile, parent);
    if (ModalRunner::current()->Run(dialog) != QDialog::Accepted)
        return QString();
    // value(0) gives an empty string, the same as a cancel, if no file is listed.
    return dialog.selectedFiles().value(0);
}
