/*
 * Sets up a Qt file dialog either to pick existing files to load or to name one file to write, and
 * hands back paths only when the dialog was accepted.
 */
#include "CDlSumFileBox.h"

#include "toolkit/ModalRunner.h"
#include "toolkit/lists/CFileListModel.h"

#include <QFileInfo>

CDlSumFileBox::CDlSumFileBox(Mode mode, const QStringList &extensions, const QString &proposedPath, QWidget *parent)
    : QFileDialog(parent), m_mode(mode)
{
    setOption(QFileDialog::DontUseNativeDialog);
    CFileListModel::Install(this);
    setWindowTitle(mode == Open ? QStringLiteral("接受上报汇总数据") : QStringLiteral("生成上报汇总数据"));
    setAcceptMode(mode == Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    setFileMode(mode == Open ? QFileDialog::ExistingFiles : QFileDialog::AnyFile);
    QStringList patterns;
    for (const QString &extension : extensions)
        patterns << QStringLiteral("*.") + extension;
    setNameFilter(QStringLiteral("用电营业管理数据汇总文件(%1)").arg(patterns.join(u' ')));
    // With no extensions, value(0) gives an empty suffix instead of reading past the list.
    setDefaultSuffix(extensions.value(0));
    const QFileInfo proposed(proposedPath);
    // A folder only decides where the box opens; other paths are split into folder and preselected
    // name.
    if (proposed.isDir()) {
        setDirectory(proposed.absoluteFilePath());
        return;
    }
    setDirectory(proposed.absolutePath());
    selectFile(proposed.fileName());
}

QStringList CDlSumFileBox::Choose()
{
    if (ModalRunner::current()->Run(*this) != QDialog::Accepted)
        return {};
    return selectedFiles();
}
