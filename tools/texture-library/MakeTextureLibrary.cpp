// Writes the texture library: a "3-Surface" folder of procedural paper
// textures as PNG and JPEG members, some stored, some deflated.
//   make_texture_library <output.zip> [<sheet.png>]
// The optional sheet shows each texture repeated 2×2, to check the seams by eye.

#include "PaperTextures.h"
#include "ZipWriter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

// Returns an empty array when the image cannot be saved, which main() takes as failure.
QByteArray encode(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG gets an explicit quality of 92; -1 leaves the choice to Qt's default for the format.
    if (!image.save(&buffer, format, qstrcmp(format, "JPEG") == 0 ? 92 : -1))
        return QByteArray();
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make_texture_library <output.zip> [<sheet.png>]\n");
        return 2;
    }
    using ZipWriting::Method;
    struct Member
    {
        const char* name;
        QImage (*make)(int);
        int size;
        const char* format;
        Method method;
    };
    // The sizes matter for seamless tiling: laidLines() needs a multiple of 128, and canvasWeave()
    // an even number of 8-pixel threads.
    const Member members[] = {
        {"3-Surface/Fine grain.jpg", PaperTextures::fineGrain, 1024, "JPEG", Method::Stored},
        {"3-Surface/Fibres.png", PaperTextures::fibres, 512, "PNG", Method::Stored},
        {"3-Surface/Laid lines.jpg", PaperTextures::laidLines, 1024, "JPEG", Method::Deflated},
        {"3-Surface/Canvas weave.png", PaperTextures::canvasWeave, 512, "PNG", Method::Deflated},
        {"3-Surface/Rough watercolour.jpg", PaperTextures::roughWatercolour, 1024, "JPEG", Method::Stored},
    };
    ZipWriting::ZipWriter writer;
    writer.addFolder("3-Surface/");
    QImage sheet;
    if (argc == 3) {
        // The 5 is the number of entries in members, each taking a 512-pixel column, so the two
        // must change together.
        sheet = QImage(5 * 2 * 256, 2 * 256, QImage::Format_Grayscale8);
        sheet.fill(Qt::white);
    }
    int column = 0;
    for (const Member& m : members) {
        const QImage texture = m.make(m.size);
        if (!sheet.isNull()) {
            // The painter lives only in this block, so it has let go of the sheet before the next
            // round or the final save.
            QPainter painter(&sheet);
            const QImage tile = texture.scaled(256, 256, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            // i % 2 picks the tile's column and i / 2 its row; in texture column 1, i = 3 lands at
            // (768, 256).
            for (int i = 0; i < 4; ++i)
                painter.drawImage(column * 512 + (i % 2) * 256, (i / 2) * 256, tile);
        }
        ++column;
        const QByteArray bytes = encode(texture, m.format);
        if (bytes.isEmpty()) {
            std::fprintf(stderr, "make_texture_library: cannot encode %s\n", m.name);
            return 1;
        }
        writer.addFile(m.name, bytes, m.method);
    }
    QFile out(QString::fromLocal8Bit(argv[1]));
    // The archive is complete in memory before the output is opened, so an encoding failure above
    // leaves an existing file untouched.
    const QByteArray archive = writer.write();
    if (!out.open(QIODevice::WriteOnly) || out.write(archive) != archive.size()) {
        std::fprintf(stderr, "make_texture_library: cannot write %s\n", argv[1]);
        return 1;
    }
    // The sheet is saved last; if that fails, the archive has already been written and the exit
    // code is still 1.
    if (!sheet.isNull() && !sheet.save(QString::fromLocal8Bit(argv[2])))
        return 1;
    return 0;
}
