/*
 * Changes how a file box lists its files: sizes in KB, kinds named after the box's own name
 * filters, and dates in one fixed format. Install() puts the model between the box's file system
 * model and its views, and ties the widths of the list and the places to their contents. data()
 * replaces the display text of those columns and passes everything else through, with KindOf()
 * supplying the kind from a cache of parsed filters.
 */
#include "CFileListModel.h"

#include "toolkit/dialogs/WindowPlace.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListView>
#include <QLocale>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTreeView>

namespace {

const QString kDateFormat = QStringLiteral("yyyy/MM/dd HH:mm");

// The list takes at most this share of the screen's width.
constexpr int kMostOfTheScreen = 3;
// Multiplied before dividing, since both are integers: 1920 * 3 / 4 = 1440, while 3 / 4 alone
// would be 0.
constexpr int kOfTheScreen = 4;

// The list as wide as its columns' texts (the last column may stretch
// beyond), with its frame and its scroll bar.
void fitListToColumns(QTreeView *tree)
{
    const QHeaderView *header = tree->header();
    // QTreeView makes sizeHintForColumn() protected; through the base class it can be called.
    const QAbstractItemView *view = tree;
    int width = 2 * view->frameWidth() + view->verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < header->count(); ++column) {
        if (!header->isSectionHidden(column))
            width += qMax(header->sectionSizeHint(column), view->sizeHintForColumn(column));
    }
    if (const QScreen *screen = view->screen())
        width = qMin(width, screen->availableGeometry().width() * kMostOfTheScreen / kOfTheScreen);
    tree->setMinimumWidth(width);
}

// The places as wide as their widest name with its icon.
void fitPlaces(QListView *places)
{
    places->setMinimumWidth(places->sizeHintForColumn(0) + 2 * places->frameWidth());
}

} // namespace

CFileListModel::CFileListModel(QFileDialog *box) : QIdentityProxyModel(box), m_box(box) {}

QString CFileListModel::SizeText(qint64 bytes)
{
    // Rounded up, so that a file with any content shows at least 1 KB: 1 and 1024 bytes give 1,
    // 1025 gives 2, and 0 stays 0.
    return QLocale().toString((bytes + 1023) / 1024) + QStringLiteral(" KB");
}

QString CFileListModel::KindOf(const QString &fileName) const
{
    const QStringList filters = m_box->nameFilters();
    // Asked for many rows as the list is drawn, so the filters are parsed again only when the box
    // has others.
    if (filters != m_filters) {
        m_filters = filters;
        m_kinds.clear();
        // Splits "Text (*.txt *.log)" into the name "Text" and the patterns "*.txt *.log"; a
        // filter without a name or a closing bracket at its end gives no kind.
        static const QRegularExpression named(QStringLiteral("^(.*\\S)\\s*\\(([^()]*)\\)$"));
        for (const QString &filter : filters) {
            const QRegularExpressionMatch match = named.match(filter.trimmed());
            if (!match.hasMatch())
                continue;
            QStringList patterns = match.captured(2).split(u' ', Qt::SkipEmptyParts);
            // A pattern for all files would give its name to every file that reaches it, so it is
            // dropped, and a filter left with none is passed over.
            patterns.removeIf([](const QString &pattern) { return pattern == u"*" || pattern == u"*.*"; });
            if (!patterns.isEmpty())
                m_kinds.append(Kind{match.captured(1), patterns});
        }
    }
    // The first filter that matches wins, in the box's order.
    for (const Kind &kind : std::as_const(m_kinds)) {
        if (QDir::match(kind.patterns, fileName))
            return kind.name;
    }
    return QString();
}

QVariant CFileListModel::data(const QModelIndex &index, int role) const
{
    const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
    // Other roles, such as icons and alignment, come unchanged from the source, as do names and
    // any source that is not a file system model.
    if (role != Qt::DisplayRole || !files || index.column() == NameColumn)
        return QIdentityProxyModel::data(index, role);
    const QModelIndex file = mapToSource(index);
    switch (index.column()) {
    case SizeColumn:
        return files->isDir(file) ? QString() : SizeText(files->size(file));
    case TypeColumn:
        if (!files->isDir(file)) {
            // A file that no filter names falls through to the file system's own description, as
            // folders do.
            const QString kind = KindOf(files->fileName(file.siblingAtColumn(NameColumn)));
            if (!kind.isEmpty())
                return kind;
        }
        return QIdentityProxyModel::data(index, role);
    case DateColumn:
        return files->lastModified(file).toString(kDateFormat);
    default:
        return QIdentityProxyModel::data(index, role);
    }
}

void CFileListModel::Install(QFileDialog *box)
{
    auto *view = box->findChild<QTreeView *>(QStringLiteral("treeView"));
    // A box without this tree among its children is left wholly as it was.
    if (!view)
        return;
    // The list widens the box as its folder is read: the box is kept over
    // its window and on the screen.
    WindowPlace::KeepOverParent(box);
    // Set before the first fit, which measures the texts this model supplies.
    box->setProxyModel(new CFileListModel(box));
    QHeaderView *header = view->header();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    QObject::connect(header, &QHeaderView::sectionResized, view, [view] { fitListToColumns(view); });
    fitListToColumns(view);
    // The model is checked too: the connections need it, and without one the width hint is -1.
    if (auto *places = box->findChild<QListView *>(QStringLiteral("sidebar")); places && places->model()) {
        const auto fit = [places] { fitPlaces(places); };
        QObject::connect(places->model(), &QAbstractItemModel::rowsInserted, places, fit);
        QObject::connect(places->model(), &QAbstractItemModel::dataChanged, places, fit);
        fitPlaces(places);
    }
}
