// The list of files in the program's file boxes as the office's
// workstations have always shown it: sizes in whole KB ("1 KB" for any
// file up to 1024 bytes, thousands grouped), the time of the last change
// as "2026/03/05 14:07", and columns wide enough for both.
//
// A proxy over the file box's own model: names, types, sorting and
// everything else stay the box's. GUI thread only.
#pragma once

#include <QIdentityProxyModel>

class QFileDialog;

class CFileListModel : public QIdentityProxyModel
{
    Q_OBJECT

public:
    // The columns of the box's detail list.
    enum Column { NameColumn = 0, SizeColumn = 1, TypeColumn = 2, DateColumn = 3 };

    explicit CFileListModel(QObject *parent = nullptr);

    // Puts the list into a file box drawn by Qt (not the desktop's own);
    // the box owns it.
    static void Install(QFileDialog *box);

    // "0 KB", "1 KB" … as the size column shows a file of that many bytes.
    static QString SizeText(qint64 bytes);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};
