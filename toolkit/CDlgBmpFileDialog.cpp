/*
 * Sets up a file-open dialog in the given file's folder and returns the picked file's path, or an
 * empty string on cancel.
 */
#include "CDlgBmpFileDialog.h"

CDlgBmpFileDialog::CDlgBmpFileDialog(const QString &initialFile, QWidget *parent)
    : QFileDialog(parent, QStringLiteral("选择对话框背景图案"), QFileInfo(initialFile).absolutePath(),
                  QStringLiteral("位图文件(*.bmp)"))
{
    // Qt's own dialog, so that the accept button carries the program's text.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
    setDefaultSuffix(QStringLiteral("bmp"));
    setLabelText(QFileDialog::Accept, QStringLiteral("&S.选定"));
    // The name alone is enough, since the base constructor already received the folder.
    selectFile(QFileInfo(initialFile).fileName());
}

QString CDlgBmpFileDialog::Choose(QWidget *parent, const QString &initialFile)
{
    CDlgBmpFileDialog dialog(initialFile, parent);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // value(0) gives an empty string for an empty list.
    return dialog.selectedFiles().value(0);
}
