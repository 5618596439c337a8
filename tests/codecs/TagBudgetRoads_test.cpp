// A tag block whose entries all name the same data expands to tens of
// millions of values. Every road that reads tags (JPEG and TIFF loads,
// their thumbnails) refuses the entries past the read's budget and still
// loads the image.

#include "tests/codecs/CodecTestSupport.h"
#include "tests/codecs/JpegFixtures.h"
#include "tests/codecs/TiffByteBuilder.h"
#include "tests/support/CriticalLog.h"
#include "tests/support/HostileInputs.h"

#include "codecs/FileFormatJpeg.h"
#include "codecs/FileFormatTiff.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const QString kRefused = QStringLiteral("TagsFileStruct::ReadMetaData() : ");

QByteArray jpegWithExpandingExif()
{
    const QByteArray jpeg = JpegTest::encodeJpeg(16, 16, [](int x, int y, int c) { return (x * 16 + y * 3 + c) & 0xFF; });
    return TestSupport::Hostile::withExifSegment(jpeg, TestSupport::Hostile::expandingTagBlock());
}

/// A 4 × 4 gray TIFF whose EXIF IFD is the expanding one (libtiff itself
/// never reads it).
QByteArray tiffWithExpandingExif()
{
    TiffBytes::Builder b = TiffBytes::StripImage(4, 4, 8, 1, 1, QByteArray(16, '\x40'), 4);
    const uint32_t exif = b.Data(QByteArray());
    b.Data(TestSupport::Hostile::expandingIfd(exif));
    b.Long(34665, {exif});
    return b.Build();
}

struct Road {
    const char* what;
    std::function<std::unique_ptr<CodecTest::FileFormatBase>()> codec;
    std::function<QByteArray()> bytes;
    bool thumbnail;
    int width;
};

TEST(TagBudgetRoads, ExpandingEntriesAreRefusedOnEveryRoadAndTheImageLoads)
{
    JpegTest::app();
    const Road roads[] = {
        {"JPEG load", [] { return std::make_unique<CodecTest::FileFormatJpeg>(); }, jpegWithExpandingExif, false, 16},
        {"JPEG thumbnail", [] { return std::make_unique<CodecTest::FileFormatJpeg>(); }, jpegWithExpandingExif, true, 16},
        {"TIFF load", [] { return std::make_unique<CodecTest::FileFormatTiff>(); }, tiffWithExpandingExif, false, 4},
        {"TIFF thumbnail", [] { return std::make_unique<CodecTest::FileFormatTiff>(); }, tiffWithExpandingExif, true, 4},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        const QByteArray bytes = road.bytes();
        ASSERT_LT(bytes.size(), 70000);
        TestSupport::CriticalLog log;
        QImage thumbnail;
        const CodecTest::Loaded loaded = CodecTest::LoadBytes(*road.codec(), bytes, road.thumbnail ? &thumbnail : nullptr);
        EXPECT_TRUE(loaded.ok) << loaded.error.toStdString();
        EXPECT_TRUE(log.containsPrefix(kRefused)) << log.joined().toStdString();
        if (road.thumbnail)
            EXPECT_FALSE(thumbnail.isNull());
        else
            EXPECT_EQ(loaded.plane.size().width, road.width);
    }
}

} // namespace
