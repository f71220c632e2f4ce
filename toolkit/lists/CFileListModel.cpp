#include "CFileListModel.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLocale>
#include <QTreeView>

namespace {

const QString kDateFormat = QStringLiteral("yyyy/MM/dd HH:mm");

} // namespace

CFileListModel::CFileListModel(QObject *parent) : QIdentityProxyModel(parent) {}

QString CFileListModel::SizeText(qint64 bytes)
{
    return QLocale().toString((bytes + 1023) / 1024) + QStringLiteral(" KB");
}

QVariant CFileListModel::data(const QModelIndex &index, int role) const
{
    const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
    if (role != Qt::DisplayRole || !files || (index.column() != SizeColumn && index.column() != DateColumn))
        return QIdentityProxyModel::data(index, role);
    const QModelIndex file = mapToSource(index);
    if (index.column() == DateColumn)
        return files->lastModified(file).toString(kDateFormat);
    return files->isDir(file) ? QString() : SizeText(files->size(file));
}

void CFileListModel::Install(QFileDialog *box)
{
    auto *view = box->findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!view)
        return;
    // A new model resets the columns: the box's own widths come back, and
    // the size and the date get room for their longest texts.
    QHeaderView *header = view->header();
    QList<int> widths;
    for (int column = 0; column < header->count(); ++column)
        widths << header->sectionSize(column);
    box->setProxyModel(new CFileListModel(box));
    for (int column = 0; column < widths.size(); ++column)
        header->resizeSection(column, widths[column]);
    const QFontMetrics metrics(view->font());
    const int margin = 2 * metrics.horizontalAdvance(u'0');
    const int size = metrics.horizontalAdvance(SizeText(Q_INT64_C(999999999) * 1024)) + margin;
    const int date = metrics.horizontalAdvance(QDateTime(QDate(2000, 12, 28), QTime(20, 8)).toString(kDateFormat));
    header->resizeSection(SizeColumn, qMax(header->sectionSize(SizeColumn), size));
    header->resizeSection(DateColumn, qMax(header->sectionSize(DateColumn), date + margin));
}
