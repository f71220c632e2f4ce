// The list of files in the program's file boxes as the office's
// workstations have always shown it: sizes in whole KB ("1 KB" for any
// file up to 1024 bytes, thousands grouped), the time of the last change
// as "2026/03/05 14:07", and as its type a file of the box's own kind
// bears the name the box gives that kind ("SQL语句" for a file that the
// filter "SQL语句(*.sql)" lists); other files keep the desktop's type.
// Every column is as wide as its texts in the font the list is shown in,
// the list as wide as its columns (up to most of the screen) and the
// box's places beside it as wide as their names; the box, grown so, stays
// over the window it was opened from and on the screen (WindowPlace).
//
// A proxy over the file box's own model: names, sorting and everything
// else stay the box's. GUI thread only.
#pragma once

#include <QIdentityProxyModel>
#include <QList>
#include <QStringList>

class QFileDialog;

class CFileListModel : public QIdentityProxyModel
{
    Q_OBJECT

public:
    // The columns of the box's detail list.
    enum Column { NameColumn = 0, SizeColumn = 1, TypeColumn = 2, DateColumn = 3 };

    // The box's filters name the kinds of its files.
    explicit CFileListModel(QFileDialog *box);

    // Puts the list into a file box drawn by Qt (not the desktop's own);
    // the box owns it.
    static void Install(QFileDialog *box);

    // "0 KB", "1 KB" … as the size column shows a file of that many bytes.
    static QString SizeText(qint64 bytes);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    struct Kind
    {
        QString name;
        QStringList patterns;
    };

    // The name of the first of the box's filters that lists the file, other
    // than one that lists every file; empty when none does.
    QString KindOf(const QString &fileName) const;

    QFileDialog *m_box;
    // The kinds, read from the filters they were read from.
    mutable QStringList m_filters;
    mutable QList<Kind> m_kinds;
};
