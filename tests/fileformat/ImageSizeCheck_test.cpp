/*
 * Pins down the limits on image dimensions and declared byte counts. CheckImageSize returns the
 * byte total or throws FileFormatError, and sizeError turns that into an optional message so one
 * table can cover both outcomes. The pixel cap depends on the decode purpose, while the limit on a
 * side does not. CheckDeclaredSize is tried against an in-memory device, at its start and after a
 * seek.
 */
#include "fileformat/FileFormatError.h"
#include "fileformat/ImageSizeCheck.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <optional>

using namespace Tavil::Document::FileFormat;

namespace {

std::optional<QString> sizeError(qint64 w, qint64 h, qint64 bpp, DecodePurpose purpose)
{
    try {
        CheckImageSize(w, h, bpp, purpose);
        return std::nullopt;
    } catch (const FileFormatError& e) {
        return e.Message();
    }
}

} // namespace

TEST(ImageSizeCheck, DimensionsAndPixelCapsAtAndPastTheLimits)
{
    struct Case {
        qint64 w, h;
        DecodePurpose purpose;
        const char* error; // null: accepted
    };
    const auto full = DecodePurpose::FullLoad;
    const auto thumb = DecodePurpose::Thumbnail;
    // A side may be 1 to 1048576. The 1 x 1048577 row has far fewer pixels than the thumbnail cap,
    // so it fails for its side alone, with the other message. The 8192 x 8193 size appears under
    // both purposes to show that only the thumbnail cap refuses it.
    const Case cases[] = {
        {1, 1, full, nullptr},
        {0, 0, full, "Bad image size!"},
        {0, 5, full, "Bad image size!"},
        {-1, 5, full, "Bad image size!"},
        {1, 1048576, full, nullptr},
        {1048577, 1, full, "Bad image size!"},
        {1, 1048577, thumb, "Bad image size!"},
        {32768, 32768, full, nullptr},            // 2^30 pixels exactly
        {32768, 32769, full, "Image is too large!"},
        {1048576, 1048576, full, "Image is too large!"}, // would wrap in 32 bits
        {8192, 8192, thumb, nullptr},              // 64 MP exactly
        {8192, 8193, thumb, "Image is too large!"},
        {8192, 8193, full, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        const std::optional<QString> error = sizeError(c.w, c.h, 4, c.purpose);
        if (c.error)
            EXPECT_EQ(error.value_or(QString()), QString::fromLatin1(c.error));
        else
            EXPECT_FALSE(error.has_value()) << qPrintable(error.value_or(QString()));
    }
}

TEST(ImageSizeCheck, ReturnsTheByteTotalIn64Bits)
{
    // 2^30 pixels of 8 bytes make 2^33, too big for 32 bits; the expected value is widened before
    // the shift for the same reason.
    EXPECT_EQ(CheckImageSize(32768, 32768, 8, DecodePurpose::FullLoad), qint64(8) << 30);
    EXPECT_EQ(CheckImageSize(1, 7, 3, DecodePurpose::FullLoad), 21);
}

TEST(ImageSizeCheck, DeclaredSizeAgainstWhatTheDeviceHolds)
{
    QByteArray bytes(16, 'x');
    QBuffer device(&bytes);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    EXPECT_NO_THROW(CheckDeclaredSize(device, 16));
    EXPECT_THROW(CheckDeclaredSize(device, 17), FileFormatError);
    EXPECT_THROW(CheckDeclaredSize(device, -1), FileFormatError);
    // The limit is what remains after the read position: 16 - 10 leaves 6 bytes, so 6 passes and 7
    // throws.
    device.seek(10);
    EXPECT_NO_THROW(CheckDeclaredSize(device, 6));
    EXPECT_THROW(CheckDeclaredSize(device, 7), FileFormatError);
}
