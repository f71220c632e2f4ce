/*
 * Lets the operator pick or type a folder path, with the edit as the deciding value. A selection
 * in the tree runs through OnTreeSelection, which copies the path into m_strFolder and the edit;
 * typing does not move the tree. OnInitDialog positions the tree and then restores the given path,
 * because positioning it overwrites both. On OK, CheckData reads the edit back into m_strFolder,
 * checks it and, if wanted, creates the folder; returning false keeps the dialog open with the
 * focus in the edit.
 */
#include "CFolderBrowseDlg.h"

#include "core/MessageBox.h"
#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "ui/ControlIds.h"
#include "util/CFileNameCheck.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

namespace {

const QString kRoot = QStringLiteral("/");

bool existsOnDisk(const QString &path)
{
    // Paths may be written with backslashes; they are turned into slashes on a copy, so the
    // caller's text keeps its form.
    return QFileInfo::exists(QString(path).replace(u'\\', u'/'));
}

} // namespace

CFolderBrowseDlg::CFolderBrowseDlg(const QString &folder, QWidget *parent)
    : CTqDlg(Idd::FolderBrowse, parent), m_strFolder(folder)
{
    setWindowTitle(QStringLiteral("文件夹浏览"));
    m_bEnterMovesFocus = false;
    BuildControls();
}

void CFolderBrowseDlg::BuildControls()
{
    m_editFolder = new QLineEdit(this);
    SetControlId(m_editFolder, IdFolder);

    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_model->setReadOnly(true);
    m_model->setRootPath(kRoot);
    m_tree = new QTreeView(this);
    SetControlId(m_tree, IdTree);
    m_tree->setModel(m_model);
    m_tree->setHeaderHidden(true);
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_tree->hideColumn(column);
    // Connected after setModel, because setting a model gives the view a new selection model and a
    // connection to an earlier one would be lost.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, &CFolderBrowseDlg::OnTreeSelection);

    auto *ok = new QPushButton(QStringLiteral("&S.确认"), this);
    SetControlId(ok, DlgId::Ok);
    auto *cancel = new QPushButton(QStringLiteral("&X.取消"), this);
    SetControlId(cancel, DlgId::Cancel);

    auto *layout = new QGridLayout(this);
    layout->addWidget(m_editFolder, 0, 0, 1, 2);
    layout->addWidget(m_tree, 1, 0, 3, 1);
    layout->addWidget(ok, 1, 1);
    layout->addWidget(cancel, 2, 1);
    // The empty last row takes the spare height, which keeps both buttons at the top beside the
    // tree.
    layout->setRowStretch(3, 1);
    m_tree->setMinimumSize(240, 320);
}

// The tree opens at the folder given, or at the nearest folder above it
// that exists (a folder still to be made), else at the root. Selecting it
// sets the path: the given one is put back.
bool CFolderBrowseDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    const QString remembered = m_strFolder;
    QString shown = kRoot;
    if (!remembered.isEmpty())
        shown = QFileInfo(QString(remembered).replace(u'\\', u'/')).absoluteFilePath();
    // Climbs one level at a time: for "/data/a/b" where only "/data" exists, it tries "/data/a"
    // and stops at "/data". The test against the root ends the loop in every case.
    while (!QFileInfo(shown).isDir() && shown != kRoot)
        shown = QFileInfo(shown).absolutePath();
    m_tree->expand(m_model->index(kRoot));
    SelectFolder(shown);
    m_tree->expand(m_tree->currentIndex());
    m_strFolder = remembered;
    m_editFolder->setText(m_strFolder);
    return true;
}

bool CFolderBrowseDlg::SelectFolder(const QString &folder)
{
    const QModelIndex index = m_model->index(folder);
    if (!index.isValid())
        return false;
    m_tree->scrollTo(index);
    // Changing the current item fires currentChanged, so OnTreeSelection also updates the path and
    // the edit.
    m_tree->setCurrentIndex(index);
    return true;
}

void CFolderBrowseDlg::OnTreeSelection()
{
    const QModelIndex index = m_tree->currentIndex();
    if (!index.isValid() || !m_model->isDir(index))
        return;
    m_strFolder = m_model->filePath(index);
    m_editFolder->setText(m_strFolder);
}

bool CFolderBrowseDlg::CheckData()
{
    m_strFolder = m_editFolder->text();
    if (m_strFolder.isEmpty()) {
        ShowMessage(QStringLiteral("没有指定文件夹名！"), MsgButtons::Ok, MsgIcon::Stop);
        m_editFolder->setFocus();
        return false;
    }
    CFileNameCheck check(m_strFolder);
    check.CheckExists();
    QString text;
    if (check.GetStatusText(&text) != CFileNameCheck::Valid) {
        ShowMessage(text, MsgButtons::Ok, MsgIcon::Stop);
        m_editFolder->setFocus();
        return false;
    }
    if (existsOnDisk(m_strFolder))
        return true;
    const QString question = QStringLiteral("文件夹“") + m_strFolder + QStringLiteral("”不存在，要创建它吗？");
    // Answering No still accepts the path, so after OK Folder() may name a folder that does not
    // exist.
    if (ShowMessage(question, MsgButtons::YesNo, MsgIcon::Question) != IDYES)
        return true;
    // A folder that could not be made is not reported as chosen.
    check.CreateFolders(m_strFolder);
    // The same check object now reports the outcome of CreateFolders instead of that of
    // CheckExists.
    if (check.GetStatusText(&text) != CFileNameCheck::Valid) {
        ShowMessage(text, MsgButtons::Ok, MsgIcon::Stop);
        m_editFolder->setFocus();
        return false;
    }
    return true;
}
