// The dialog that asks for a folder (IDD 804, "文件夹浏览"): a tree of the
// file system beside an edit that holds the chosen path. The tree opens at
// the folder given (or the nearest one above it that exists). Selecting a
// folder in the tree puts its path into the edit; the operator may also
// type one.
//
// On OK the path must not be empty and must pass CFileNameCheck (a file of
// that name is refused); a folder that does not exist is created when the
// operator agrees. After OK, Folder() is the chosen path. Enter closes the
// dialog instead of moving to the next field. GUI thread only.
#pragma once

#include "CTqDlg.h"

class QFileSystemModel;
class QLineEdit;
class QTreeView;

class CFolderBrowseDlg : public CTqDlg
{
    Q_OBJECT

public:
    enum ControlId { IdFolder = 1013, IdTree = 1014 };

    CFolderBrowseDlg(const QString &folder, QWidget *parent = nullptr);

    QString Folder() const { return m_strFolder; }
    // Selects the folder's item in the tree, as a click on it would; false
    // when the tree has no such folder.
    bool SelectFolder(const QString &folder);

protected:
    bool OnInitDialog() override;
    bool CheckData() override;

private:
    void BuildControls();
    void OnTreeSelection();

    QString m_strFolder;
    QLineEdit *m_editFolder = nullptr;
    QTreeView *m_tree = nullptr;
    QFileSystemModel *m_model = nullptr;
};
