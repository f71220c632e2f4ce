// The file box of the summary upload files: in Save mode the one file to
// write (the extension added when none is typed, a question before an
// existing file is replaced), in Open mode the files to accept, several at
// once. Files "用电营业管理数据汇总文件(*.<extension>)", the first extension
// being the one a typed name gets. The box opens on the proposed file, or
// in the proposed folder, above the window its command gives.
//
// Choose() runs it through the modal runner (ModalRunner). GUI thread
// only.
#pragma once

#include <QFileDialog>

class CDlSumFileBox : public QFileDialog
{
    Q_OBJECT

public:
    enum Mode { Save, Open };

    CDlSumFileBox(Mode mode, const QStringList &extensions, const QString &proposedPath, QWidget *parent);

    Mode BoxMode() const { return m_mode; }
    // Runs the box; the chosen files, none after a cancel.
    QStringList Choose();

private:
    Mode m_mode;
};
