#include "fileformat/FileFormatManager.h"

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
    EXPECT_EQ(names, QStringList({"png", "bmp", "cr2", "nef"}));
    EXPECT_TRUE(registry.IsSupportedExtension(QStringLiteral("NEF"), FileFormatManager::ActionLoad));
    EXPECT_FALSE(registry.IsSupportedExtension(QStringLiteral("cr2"), FileFormatManager::ActionSave));
}

TEST(DefaultCodecs, APhotoNamedCr2IsDeclinedByEveryReader)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.cr2"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("../shared/corpus/exif-samples/Kodak_CX7530.jpg"), path));
    FileFormatManager registry;
    registry.SetSilentMode(true);
    DataStorage::PixelPlane plane;
    shared_ptr<MetaData> store(new MetaData);
    EXPECT_FALSE(registry.LoadPlane(path, plane, store, nullptr, nullptr));
    EXPECT_EQ(registry.LastErrorText(), QStringLiteral("Bad File Format"));
    EXPECT_TRUE(registry.LastLoadedFileName().isEmpty());
}

TEST(DefaultCodecs, ImagesOpenByTheirContentWhateverTheirName)
{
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
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!QFile::exists(QString::fromLatin1(c.source)))
            GTEST_SKIP() << "no corpus";
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(QString::fromLatin1(c.source), path));
        FileFormatManager registry;
        registry.SetSilentMode(true);
        DataStorage::PixelPlane plane;
        shared_ptr<MetaData> store(new MetaData);
        QImage thumbnail;
        ASSERT_TRUE(registry.LoadPlane(path, plane, store, &thumbnail, nullptr))
            << registry.LastErrorText().toStdString();
        EXPECT_EQ(plane.size().width, c.width);
        EXPECT_FALSE(thumbnail.isNull());
        EXPECT_EQ(store->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), QString::fromLatin1(c.format));
    }
}
