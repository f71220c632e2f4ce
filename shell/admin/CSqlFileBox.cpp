/*
 * Sets up a Qt file dialog for reading or saving; Choose() runs it and gives an empty string for
 * anything but an accepted selection.
 */
#include "CSqlFileBox.h"

#include "toolkit/ModalRunner.h"
#include "toolkit/lists/CFileListModel.h"

CSqlFileBox::CSqlFileBox(Mode mode, const QString &proposedName, QWidget *parent)
    : QFileDialog(parent), m_mode(mode)
{
    // Set before the other properties, as Qt requires of this option.
    setOption(QFileDialog::DontUseNativeDialog);
    CFileListModel::Install(this);
    setAcceptMode(mode == Read ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    setFileMode(mode == Read ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    setNameFilter(QStringLiteral("SQL语句(*.sql)"));
    setDefaultSuffix(QStringLiteral("sql"));
    selectFile(proposedName);
}

QString CSqlFileBox::Choose()
{
    if (ModalRunner::current()->Run(*this) != QDialog::Accepted || selectedFiles().isEmpty())
        return QString();
    return selectedFiles().constFirst();
}
