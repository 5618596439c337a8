/*
 * Checks the two raw readers as placeholders: they name a format, but loading, metadata, thumbnail
 * and save calls all fail with the same error text. One table of calls runs against both readers
 * through the FileFormatBase interface, sharing the output objects of that reader's pass. A last
 * test asks the format registry for raw post-processing filters and checks who owns them.
 */
#include "fileformat/FileFormatManager.h"
#include "raw/FileFormatRaw.h"
#include "raw/PostProcessing.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

using namespace Tavil;
using namespace Tavil::Document;
using namespace Tavil::Document::FileFormat;

TEST(RawReaders, NameTheirFormatsAndCannotSave)
{
    const FileFormatCr2 cr2;
    const FileFormatNef nef;
    EXPECT_STREQ(cr2.Extension(), "cr2");
    EXPECT_STREQ(cr2.SupportedExtensions(), "Canon raw format(*.cr2)");
    EXPECT_EQ(cr2.BaseCaps().toInt(), 0);
    EXPECT_STREQ(nef.Extension(), "nef");
    EXPECT_STREQ(nef.SupportedExtensions(), "Nikon raw format(*.nef)");
    EXPECT_EQ(nef.BaseCaps().toInt(), 0x8);
    EXPECT_EQ(cr2.demosaicMode, DemosaicFull);
}

TEST(RawReaders, DeclineEveryCallWithBadFileFormat)
{
    QFile photo(QStringLiteral("../shared/corpus/exif-samples/Nikon_D70.jpg"));
    ASSERT_TRUE(photo.open(QIODevice::ReadOnly));
    const std::unique_ptr<FileFormatBase> readers[] = {std::make_unique<FileFormatCr2>(), std::make_unique<FileFormatNef>()};
    for (const auto& reader : readers) {
        SCOPED_TRACE(reader->Extension());
        DataStorage::PixelPlane plane;
        SmartPtr<CMM::cProfile> profile;
        shared_ptr<MetaData> store(new MetaData);
        QImage image;
        snapshots_t snapshots;
        // The lambdas capture by reference, so a reader's calls share one plane, profile, store
        // and image. The bool() turns the returned save options into a null test, which lets that
        // call sit in the same table.
        const std::function<bool()> calls[] = {
            [&] { return reader->CanLoadFile(&photo); },
            [&] { return reader->LoadPlane(&photo, plane, profile, store, &image, nullptr); },
            [&] { return reader->LoadMetaInfo(&photo, store); },
            [&] { return reader->LoadThumbnail(&photo, image, 128, nullptr); },
            [&] { return reader->LoadData(&photo, snapshots, nullptr); },
            [&] { return bool(reader->CreateSaveOptions(DataStorage::ColorSpace_RGB, DataStorage::Type_8bit, {1, 1}, {}, {})); },
            [&] { return reader->Save(nullptr, nullptr); },
        };
        for (const auto& call : calls) {
            // Clearing first makes each call set the text itself; otherwise the message left by
            // the previous call would satisfy the check.
            reader->errorText.clear();
            EXPECT_FALSE(call());
            EXPECT_EQ(reader->errorText, QStringLiteral("Bad File Format"));
        }
        EXPECT_TRUE(snapshots.list.empty());
    }
}

TEST(RawReaders, RegistryMakesRawFilters)
{
    FileFormatManager registry(std::vector<std::unique_ptr<FileFormatBase>>{});
    SmartPtr<PostProcessing> a = registry.RawFilter();
    SmartPtr<PostProcessing> b = registry.PostProcessingFilter(QStringLiteral("Raw"));
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    // Two requests give two objects, and a count of 1 shows that the registry keeps no reference
    // of its own.
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->refCount(), 1);
    EXPECT_FALSE(registry.PostProcessingFilter(QStringLiteral("Sharpen")));
}
