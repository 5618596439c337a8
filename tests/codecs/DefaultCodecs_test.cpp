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
    EXPECT_EQ(names, QStringList({"jpg", "cr2", "nef"}));
    EXPECT_TRUE(registry.IsSupportedExtension(QStringLiteral("NEF"), FileFormatManager::ActionLoad));
    EXPECT_FALSE(registry.IsSupportedExtension(QStringLiteral("cr2"), FileFormatManager::ActionSave));
}

TEST(DefaultCodecs, APhotoNamedCr2IsDeclinedByTheRawReadersAndOpenedAsJpeg)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.cr2"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("../shared/corpus/exif-samples/Kodak_CX7530.jpg"), path));
    FileFormatManager registry;
    registry.SetSilentMode(true);
    DataStorage::PixelPlane plane;
    shared_ptr<MetaData> store(new MetaData);
    ASSERT_TRUE(registry.LoadPlane(path, plane, store, nullptr, nullptr)) << qPrintable(registry.LastErrorText());
    EXPECT_EQ(store->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), QStringLiteral("JPEG"));
    EXPECT_GT(plane.size().width, 0);
}
