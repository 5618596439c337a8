// Every picture of the program's bundles on one sheet, kept in the build
// folder for a person to look at.

#include "GuiApp.h"

#include <QDir>
#include <QDirIterator>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Gathers the PNG files of the Qt resource tree, measures a cell for each, then paints all of them
// onto one image and saves it. Measuring comes first because the sheet's height is known only
// after the last row is laid out. paths, images and cells share one index, so entry i of each
// belongs to the same picture. Both passes use zoomOf and labelOf, which keeps the room measured
// equal to what is drawn.
QStringList bundledPictures()
{
    QStringList paths;
    QDirIterator it(QStringLiteral(":/"), {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    // Qt's own resources are not the program's.
    paths.erase(std::remove_if(paths.begin(), paths.end(),
                               [](const QString& p) { return p.startsWith(QLatin1String(":/qt-project.org")); }),
                paths.end());
    // Sorting gives the sheet the same order on every run, whatever order the iterator delivers.
    paths.sort();
    return paths;
}

} // namespace

TEST(ContactSheet, AllBundledPicturesOnOneSheet)
{
    ensureGuiApp();
    const QStringList paths = bundledPictures();
    ASSERT_FALSE(paths.isEmpty());

    std::vector<QImage> images;
    for (const QString& path : paths) {
        images.emplace_back(path);
        // A picture that fails to load is reported but stays in the list as a 0x0 image, so the
        // indexes still line up.
        EXPECT_FALSE(images.back().isNull()) << path.toStdString();
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(10);
    const QFontMetrics metrics(font);
    auto zoomOf = [](const QImage& image) { return image.width() <= 32 && image.height() <= 32 ? 3 : 1; };
    auto labelOf = [&](std::size_t i) {
        return QStringLiteral("%1 %2x%3").arg(paths[i].mid(2)).arg(images[i].width()).arg(images[i].height());
    };
    // Cells flow left to right and wrap; each holds the picture on the tool
    // bar's grey and on white, and small ones enlarged beside them.
    const int sheetWidth = 1600, label = 13, gap = 10;
    struct Cell
    {
        QRect box;
        QSize content;
    };
    std::vector<Cell> cells;
    int x = 0, y = 0, rowHeight = 0;
    for (std::size_t i = 0; i < images.size(); ++i) {
        const QImage& image = images[i];
        const int zoom = zoomOf(image);
        const QSize framed = image.size() + QSize(8, 8);
        // Two framed copies, a 4 pixel gap after each, then the enlargement. A 24x24 picture has
        // frames of 32, so 2 * 32 + 4 + (72 + 4) = 144 wide and max(32, 72) = 72 high.
        const int width = 2 * framed.width() + 4 + (zoom > 1 ? image.width() * zoom + 4 : 0);
        const QSize content(width, std::max(framed.height(), image.height() * zoom));
        const int cellWidth = std::max(content.width(), metrics.horizontalAdvance(labelOf(i))) + gap;
        // A cell is never split: at x = 1500 a cell 154 wide would end at 1654, so it opens a new
        // row.
        if (x > 0 && x + cellWidth > sheetWidth) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        cells.push_back({QRect(x, y, cellWidth, label + content.height() + gap), content});
        x += cellWidth;
        rowHeight = std::max(rowHeight, label + content.height() + gap);
    }

    // y is the top of the last row, whose height has not been added yet.
    QImage sheet(sheetWidth, y + rowHeight, QImage::Format_RGB32);
    sheet.fill(QColor(250, 250, 250));
    QPainter p(&sheet);
    p.setFont(font);
    for (std::size_t i = 0; i < images.size(); ++i) {
        const QImage& image = images[i];
        const QRect box = cells[i].box;
        p.setPen(QColor(60, 60, 60));
        // drawText takes the baseline, so the text sits 10 pixels down in the 13 pixel label
        // strip.
        p.drawText(QPoint(box.left(), box.top() + 10), labelOf(i));
        const int top = box.top() + label;
        int left = box.left();
        for (const QColor& ground : {QColor(236, 236, 236), QColor(Qt::white)}) {
            p.fillRect(QRect(left, top, image.width() + 8, image.height() + 8), ground);
            p.drawImage(left + 4, top + 4, image);
            left += image.width() + 12;
        }
        const int zoom = zoomOf(image);
        if (zoom > 1) {
            // A checkerboard shows what is transparent.
            const QRect big(left, top, image.width() * zoom, image.height() * zoom);
            // Squares are 3 pixels wide, one source pixel at this zoom. Offsets (3, 0) give 1, a
            // dark square, and (3, 3) give 2, a light one.
            for (int cy = big.top(); cy <= big.bottom(); cy += 3)
                for (int cx = big.left(); cx <= big.right(); cx += 3)
                    p.fillRect(QRect(cx, cy, 3, 3).intersected(big),
                               ((cx - big.left() + cy - big.top()) / 3) % 2 ? QColor(205, 205, 205)
                                                                          : QColor(245, 245, 245));
            p.drawImage(big, image);
        }
    }
    p.end();
    // Saving does not create missing folders, so the path is made first.
    QDir().mkpath(QStringLiteral(LUMBRA_TEST_ARTEFACTS));
    EXPECT_TRUE(sheet.save(QStringLiteral(LUMBRA_TEST_ARTEFACTS "/bundled-pictures.png")));
}
