// Painting 12 library cells of 1024² JPEG members through the list model and
// the icon delegate, against decoding the same 12 members alone. Nothing is
// cached, so a paint costs about one decode per cell: the ratio stays near 1.
//   QT_QPA_PLATFORM=offscreen ./build/bench/bench_texture_cells

#include "BenchTiming.h"
#include "ZipWriter.h"

#include "app/IconViewDelegate.h"
#include "app/myListModel.h"
#include "app/myZipArchive.h"
#include "core/PixelPlane.h"
#include "fileformat/FileFormatManager.h"
#include "metadata/MetaData.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

namespace {

// Makes twelve synthetic grey JPEGs, writes them to a zip library on disk and times two ways of
// turning them into pixels: painting through the archive's model and delegate, and decoding the
// byte arrays still held in memory. The library has to be written, closed, opened and its folder
// set in the list model before painting is timed. The seed shifts the wave pattern, so the members
// differ.
QByteArray jpegTexture(int seed)
{
    QImage image(1024, 1024, QImage::Format_RGB32);
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 1024; ++x) {
            // The sine and cosine product stays within -1 to 1, so g lies between 170 and 230 and
            // needs no clamping; at x = 0, y = 0 it is 200.
            const int g = 200 + int(30 * std::sin((x * (seed + 3) + y * 7) * 0.05) * std::cos(y * 0.03 + seed));
            image.setPixel(x, y, qRgb(g, g, g));
        }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to precede QApplication, which picks its platform plugin on construction; a value set by
    // the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int cells = 12;
    std::vector<QByteArray> members;
    ZipWriting::ZipWriter writer;
    writer.addFolder("3-Surface/");
    for (int i = 0; i < cells; ++i) {
        members.push_back(jpegTexture(i));
        // Stored without compression, so reading a member adds no inflating to the paint time.
        writer.addFile("3-Surface/t" + QByteArray::number(i) + ".jpg", members.back(), ZipWriting::Method::Stored);
    }
    QTemporaryDir dir;
    QFile file(dir.filePath("library.zip"));
    if (!file.open(QIODevice::WriteOnly) || file.write(writer.write()) < 0)
        return 1;
    // Flushes the buffered bytes before the archive opens the file by name.
    file.close();

    myZipArchive archive;
    // The order matters: the folder is looked up only after the directory has been read, and a
    // failure at any step skips the rest.
    if (!archive.open(file.fileName()) || !archive.readDir() ||
        !archive.listModel->setList(archive.getTreeIndexByPath("3-Surface")))
        return 1;

    QImage canvas(112 * 4, 112 * 3, QImage::Format_RGB32);
    const double paint = Bench::bestMilliseconds(3, [&] {
        QPainter painter(&canvas);
        for (int i = 0; i < cells; ++i) {
            QStyleOptionViewItem option;
            // Four columns by three rows fill the 448 × 336 canvas; cell 5 lands in column 1, row
            // 1, at (112, 112).
            option.rect = QRect((i % 4) * 112, (i / 4) * 112, 112, 112);
            option.decorationSize = QSize(112, 112);
            option.decorationPosition = QStyleOptionViewItem::Top;
            archive.iconDelegate->paint(&painter, option, archive.listModel->index(i, 0));
        }
    });

    Tavil::Document::FileFormat::FileFormatManager loader;
    const double decode = Bench::bestMilliseconds(3, [&] {
        for (QByteArray& bytes : members) {
            QBuffer buffer(&bytes);
            Tavil::DataStorage::PixelPlane plane;
            Tavil::Document::shared_ptr<Tavil::Document::MetaData> metadata(new Tavil::Document::MetaData);
            loader.LoadPlane(&buffer, QStringLiteral("jpg"), plane, metadata, nullptr, nullptr);
            Bench::keep(&plane);
        }
    });
    Bench::report("paint 12 cells of 1024² JPEG", paint, "decoding them alone", decode);
    return 0;
}
