// The window icon from the icon theme: the theme's own pictures up to the
// largest size a window manager shows, the large ones left out.
#include "ui/IconTheme.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const QString kTheme = QStringLiteral("TqWindowIconTheme");

// One colour per size, so that a picture tells which file it came from.
QRgb ColourOfSize(int size)
{
    // Sizes other than 16 and 48 share blue, so a theme with a further size beside 512 would need
    // a colour of its own here.
    return size == 16 ? qRgb(255, 0, 0) : size == 48 ? qRgb(0, 255, 0) : qRgb(0, 0, 255);
}

// A theme of its own in a temporary folder, made the current theme while
// the object lives.
class ScopedIconTheme
{
public:
    // `icons`: name -> the sizes it is drawn in.
    explicit ScopedIconTheme(const QList<std::pair<QString, QList<int>>> &icons)
        : m_paths(QIcon::themeSearchPaths()), m_name(QIcon::themeName()), m_fallback(QIcon::fallbackThemeName())
    {
        const QDir theme(m_folder.path() + u'/' + kTheme);
        QStringList folders;
        QString sections;
        for (const auto &[name, sizes] : icons) {
            for (int size : sizes) {
                const QString folder = QStringLiteral("%1x%1/apps").arg(size);
                // Several icons may share a size, but its folder is listed and described once:
                // three icons at 512 give one section 512x512/apps.
                if (!folders.contains(folder)) {
                    folders << folder;
                    sections += QStringLiteral("[%1]\nSize=%2\nType=Fixed\n\n").arg(folder).arg(size);
                }
                theme.mkpath(folder);
                QImage picture(size, size, QImage::Format_ARGB32);
                picture.fill(ColourOfSize(size));
                picture.save(theme.filePath(folder + u'/' + name + QStringLiteral(".png")));
            }
        }
        QFile index(theme.filePath(QStringLiteral("index.theme")));
        index.open(QIODevice::WriteOnly);
        index.write(QStringLiteral("[Icon Theme]\nName=%1\nDirectories=%2\n\n%3")
                        .arg(kTheme, folders.join(u','), sections)
                        .toUtf8());
        // Closing writes out what is still buffered, so the index is complete on disk before the
        // loader is pointed at the folder.
        index.close();
        QIcon::setThemeSearchPaths({m_folder.path()});
        // The fallback is this theme too, so a name missing here is not picked up from the
        // fallback theme set before.
        QIcon::setFallbackThemeName(kTheme);
        QIcon::setThemeName(kTheme);
    }

    // Restores the process-wide settings before m_folder goes and takes the pictures with it.
    ~ScopedIconTheme()
    {
        QIcon::setThemeSearchPaths(m_paths);
        QIcon::setFallbackThemeName(m_fallback);
        QIcon::setThemeName(m_name);
    }

private:
    QTemporaryDir m_folder;
    QStringList m_paths;
    QString m_name;
    QString m_fallback;
};

QList<int> Widths(const QIcon &icon)
{
    QList<int> widths;
    for (const QSize &size : icon.availableSizes())
        widths << size.width();
    // Sorted so that the comparison does not hang on the order in which the icon lists its sizes.
    std::sort(widths.begin(), widths.end());
    return widths;
}

TEST(IconTheme, WindowIconKeepsTheThemesSmallPicturesOnly)
{
    struct Case
    {
        const char *what;
        QString name;
        QList<int> sizes;
    };
    // The first two icons are drawn in 16, 48 and 512 and must lose 512. The last has nothing but
    // 512, and dropping that would leave an empty icon.
    const Case cases[] = {
        {"the named icon", QStringLiteral("tq-program"), {16, 48}},
        {"the fallback for a missing name", QStringLiteral("tq-missing"), {16, 48}},
        {"a theme icon of large sizes only, kept whole", QStringLiteral("tq-large"), {512}},
    };
    // tq-missing is left out on purpose, which sends the second case to tq-fallback.
    ScopedIconTheme theme({{QStringLiteral("tq-program"), {16, 48, 512}},
                           {QStringLiteral("tq-fallback"), {16, 48, 512}},
                           {QStringLiteral("tq-large"), {512}}});
    for (const Case &c : cases) {
        const QIcon icon = IconTheme::windowIcon(c.name, QStringLiteral("tq-fallback"));
        EXPECT_EQ(Widths(icon), c.sizes) << c.what;
        for (int size : c.sizes) {
            // The ratio 1.0 asks for exactly this many pixels whatever the screen's scaling is.
            // The width is asserted first, so the middle pixel is read only from a picture of the
            // right size.
            const QImage picture = icon.pixmap(QSize(size, size), 1.0).toImage();
            ASSERT_EQ(picture.width(), size) << c.what;
            // A picture scaled down from 512 would have the right width as well, but it would be
            // blue instead of red or green.
            EXPECT_EQ(picture.pixel(size / 2, size / 2), ColourOfSize(size))
                << c.what << ": the theme's own picture of " << size << " pixels";
        }
    }
}

} // namespace
