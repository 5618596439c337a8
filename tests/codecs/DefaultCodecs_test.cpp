/*
 * Checks the default set of codecs as a whole: which formats are registered and in what order, and
 * that loading picks the codec by a file's content. The second test copies corpus images into a
 * temporary folder under right and wrong extensions, loads each through a fresh manager and reads
 * the recognised format back from the metadata store.
 */
#include "fileformat/FileFormatManager.h"
#include "tests/support/SharedMaterial.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Tavil;
using namespace Tavil::Document;
using namespace Tavil::Document::FileFormat;

TEST(DefaultCodecs, TheProgramsCodecsInTheirOrder)
{
    FileFormatManager registry;
    QStringList names;
    for (FileFormatBase* codec : registry.Codecs())
        names << QString::fromLatin1(codec->Extension());
    // The whole list is compared, so adding, removing or moving a codec means updating this line.
    EXPECT_EQ(names, QStringList({"png", "bmp", "jpg", "cr2", "nef", "tif"}));
    // The codec gives its extension as "nef", so this also shows that the lookup ignores case.
    EXPECT_TRUE(registry.IsSupportedExtension(QStringLiteral("NEF"), FileFormatManager::ActionLoad));
    EXPECT_FALSE(registry.IsSupportedExtension(QStringLiteral("cr2"), FileFormatManager::ActionSave));
}

TEST(DefaultCodecs, ImagesOpenByTheirContentWhateverTheirName)
{
    // `format` is the text expected in the FileFormat hint, and a width of -1 leaves the width
    // unchecked.
    const struct {
        const char* source;
        const char* name;
        const char* format;
        int width;
    } cases[] = {
        {"../shared/corpus/pngsuite/png/basn2c08.png", "image.png", "PNG", 32},
        {"../shared/corpus/bmpsuite/g/rgb24.bmp", "image.bmp", "BMP", 127},
        {"../shared/corpus/pngsuite/png/basn2c08.png", "misnamed.bmp", "PNG", 32},
        {"../shared/corpus/bmpsuite/g/pal8rle.bmp", "misnamed.png", "BMP", 127},
        {"../shared/corpus/exif-samples/Kodak_CX7530.jpg", "photo.jpg", "JPEG", 100},
        {"../shared/corpus/exif-samples/Kodak_CX7530.jpg", "photo.cr2", "JPEG", 100},
        {"../shared/corpus/pngsuite/png/basn2c08.png", "misnamed.jpg", "PNG", 32},
        {"../shared/corpus/exif-samples/tiff/Tless0.tiff", "scan.tif", "TIFF", -1},
        {"../shared/corpus/exif-samples/tiff/Tless0.tiff", "misnamed.png", "TIFF", -1},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!QFile::exists(QString::fromLatin1(c.source)))
            SKIP_WITHOUT_SHARED("the corpus");
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        // The folder is shared by all cases and "misnamed.png" occurs twice. QFile::copy does not
        // overwrite, so the earlier copy has to go first.
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(QString::fromLatin1(c.source), path));
        // A new manager for each case keeps the outcome of one load from influencing the next.
        FileFormatManager registry;
        registry.SetSilentMode(true);
        DataStorage::PixelPlane plane;
        shared_ptr<MetaData> store(new MetaData);
        QImage thumbnail;
        ASSERT_TRUE(registry.LoadPlane(path, plane, store, &thumbnail, nullptr))
            << registry.LastErrorText().toStdString();
        if (c.width > 0) {
            EXPECT_EQ(plane.size().width, c.width);
        }
        EXPECT_FALSE(thumbnail.isNull());
        EXPECT_EQ(store->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), QString::fromLatin1(c.format));
    }
}
