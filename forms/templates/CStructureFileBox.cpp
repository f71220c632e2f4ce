/*
 * Sets up a file dialog for one of two modes and hands back a single path, with an empty string
 * standing for no choice.
 */
#include "CStructureFileBox.h"

#include "toolkit/ModalRunner.h"
#include "toolkit/lists/CFileListModel.h"

#include <QFileInfo>

CStructureFileBox::CStructureFileBox(Mode mode, const QString &extension, const QString &proposedPath,
                                     QWidget *parent)
    : QFileDialog(parent)
{
    // Set before Install, because only Qt's own dialog is built of widgets and models that can be
    // altered.
    setOption(QFileDialog::DontUseNativeDialog);
    CFileListModel::Install(this);
    setAcceptMode(mode == Read ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    setFileMode(mode == Read ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    setNameFilter(QStringLiteral("文档结构文件(*.%1)").arg(extension));
    setDefaultSuffix(extension);
    const QFileInfo proposed(proposedPath);
    // For a bare file name, absolutePath gives the current directory.
    setDirectory(proposed.absolutePath());
    selectFile(proposed.fileName());
}

QString CStructureFileBox::Choose()
{
    if (ModalRunner::current()->Run(*this) != QDialog::Accepted || selectedFiles().isEmpty())
        return QString();
    return selectedFiles().constFirst();
}
