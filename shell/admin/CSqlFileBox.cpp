#include "CSqlFileBox.h"

namespace {

CSqlFileBox::ModalHook &modalHook()
{
    static CSqlFileBox::ModalHook hook;
    return hook;
}

} // namespace

CSqlFileBox::CSqlFileBox(Mode mode, const QString &proposedName, QWidget *parent)
    : QFileDialog(parent), m_mode(mode)
{
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(mode == Read ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    setFileMode(mode == Read ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    setNameFilter(QStringLiteral("SQL语句(*.sql)"));
    setDefaultSuffix(QStringLiteral("sql"));
    selectFile(proposedName);
}

void CSqlFileBox::SetModalHook(ModalHook hook)
{
    modalHook() = std::move(hook);
}

QString CSqlFileBox::Choose()
{
    if (const ModalHook hook = modalHook())
        return hook(*this);
    if (exec() != QDialog::Accepted || selectedFiles().isEmpty())
        return QString();
    return selectedFiles().constFirst();
}
