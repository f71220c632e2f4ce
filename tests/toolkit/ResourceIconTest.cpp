// The pictures the program asks for by icon id: every id has one, at the
// small and the large icon size, and no two look alike. A sheet of them
// all is saved beside the test binary.
#include "toolkit/pictures/ResourceIcon.h"
#include "ui/IconTheme.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

int OpaquePixels(const QImage &image)
{
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            opaque += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
    }
    return opaque;
}

TEST(ResourceIcon, EveryIconIdHasAPictureOfItsOwn)
{
    // The program's icon comes from the theme, as at start-up.
    IconTheme::install();
    constexpr int kSizes[] = {16, 32};
    QImage sheet(int(std::size(kIconIds)) * 36, 52, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    QList<QImage> seen;
    for (qsizetype i = 0; i < qsizetype(std::size(kIconIds)); ++i) {
        const int id = int(kIconIds[i]);
        const QIcon icon = LoadResourceIcon(kIconIds[i]);
        for (int size : kSizes) {
            const QImage image = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
            EXPECT_GE(OpaquePixels(image), size * size / 8) << "icon " << id << " at " << size << " pixels";
            painter.drawImage(QPoint(int(i) * 36 + 2, size == 16 ? 2 : 18), image);
        }
        const QImage small = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        for (qsizetype k = 0; k < seen.size(); ++k)
            EXPECT_NE(small, seen[k]) << "icons " << int(kIconIds[k]) << " and " << id << " look alike";
        seen.append(small);
    }
    painter.end();
    sheet.save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ResourceIcons.png")));
}

} // namespace
