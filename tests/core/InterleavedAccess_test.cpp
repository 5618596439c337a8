/*
 * Exercises the getData and setData overloads that move samples between planar channel storage and
 * a caller's interleaved buffer, described by a pixel format, a converter or a palette. Many tests
 * paint a patterned plane, transfer a rect and recompute the expected samples from the same
 * formula. Blue is single-coloured in the first 64 × 64 tile of that plane, so uniform and mixed
 * tiles are both read. Buffers are prefilled with a marker value where a test has to show what was
 * left unwritten. The last test covers the scratch buffers that each thread owns.
 */
#include "core/InterleavedAccess.h"

#include "colorconv/PixelFormatCode.h"
#include "core/CMMBuffers.h"

#include "tests/support/ChannelFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

namespace {

using namespace TestSupport;
using namespace Tavil::DataStorage;
using Tavil::CMM::cProcessing;
using Tavil::CMM::cXForm;
namespace PF = Tavil::CMM::PF;

// Format entries also carry codes other than the named sample types, such as the width of a skip
// entry or the 0 in the end marker, so a plain number has to be cast.
const auto rawType = [](int t) { return static_cast<ChannelType>(t); };

// Appends the end marker to its own copy of the list, so callers name just the real entries.
// PixelFormat receives a bare pointer without a count, and the marker is what ends the list.
PixelFormat formatOf(std::vector<ChannelDescriptor> entries)
{
    entries.push_back({kChannelListEnd, rawType(0)});
    return PixelFormat(entries.data());
}

PixelFormat rgba8()
{
    return formatOf({{Channel_Red, Type_8bit}, {Channel_Green, Type_8bit}, {Channel_Blue, Type_8bit},
                     {Channel_Alpha, Type_8bit}});
}

ChannelSet rgb()
{
    return ChannelSet(3, Channel_Red, Channel_Green, Channel_Blue);
}

/// Channel c of pixel (x, y) in the test images.
int sample(int c, int x, int y)
{
    // The mask wraps the sum into a byte: a pattern value of 200 in channel 1 gives 260 & 255 = 4.
    return (pattern(x, y) + 60 * c) & 0xFF;
}

/// A 100 × 90 8-bit RGB plane holding sample(c, x, y), with its tile 0 of
/// blue single-coloured (value 7).
PixelPlane rgbPlane()
{
    PixelPlane plane(rgb(), Type_8bit, SizeT<int>(100, 90), nullptr);
    // Adding c to Channel_Red reaches green and blue because the three ids are consecutive.
    for (int c = 0; c < 3; ++c)
        paint<unsigned char>(plane.channelWriteOnly(static_cast<Channel>(Channel_Red + c)), plane.rect(),
                             [c](int x, int y) { return sample(c, x, y); });
    const unsigned char seven = 7;
    // This has to follow the painting, which would otherwise overwrite the uniform area. The rect
    // covers exactly one whole tile.
    plane.channelWriteOnly(Channel_Blue).fillRect(RectT<int>(0, 0, 64, 64), &seven);
    return plane;
}

// Blue as rgbPlane leaves it: (63, 63) is still in the uniform tile and gives 7, while (64, 63)
// gives sample(2, 64, 63).
int expectedBlue(int x, int y)
{
    return x < 64 && y < 64 ? 7 : sample(2, x, y);
}

/// The same image in the three containers that getData reads.
struct Images {
    // The order of the two members matters: they are initialised as declared, and the pyramid is
    // built from the finished plane.
    PixelPlane plane = rgbPlane();
    DataPyramid pyramid{plane};
};

using Reader = std::function<void(const Images&, const RectT<int>&, void*, unsigned, const PixelFormat&)>;

// Gives the three overloads one signature, so a test can loop over them with the same
// expectations. The level reader uses level 0, which has the full resolution and therefore the
// same samples as the plane.
const struct {
    const char* name;
    Reader read;
} kReaders[] = {
    {"plane", [](const Images& i, const RectT<int>& r, void* b, unsigned s, const PixelFormat& f) { getData(i.plane, r, b, s, f); }},
    {"level", [](const Images& i, const RectT<int>& r, void* b, unsigned s, const PixelFormat& f) { getData(i.pyramid.Level(0), r, b, s, f); }},
    {"pyramid", [](const Images& i, const RectT<int>& r, void* b, unsigned s, const PixelFormat& f) { getData(i.pyramid, r, b, s, f); }},
};

TEST(InterleavedAccess, StraddlingRectFillsOnlyTheInnerPartFromItsOwnCorner)
{
    const Images images;
    const RectT<int> rect(90, -3, 110, 5); // 10 columns and 5 rows inside
    // Six bytes of padding after 20 four-byte pixels make a stride of 86, so a reader that assumed
    // tightly packed rows would misplace every row after the first.
    const unsigned rowStride = 20 * 4 + 6;
    for (const auto& reader : kReaders) {
        SCOPED_TRACE(reader.name);
        std::vector<unsigned char> buffer(rowStride * 8, 0xCD);
        reader.read(images, rect, buffer.data(), rowStride, rgba8());
        for (int by = 0; by < 8; ++by)
            for (int bx = 0; bx < 20; ++bx) {
                // Buffer positions count from the corner of the requested rect even when that
                // corner is outside the image: image pixel (90, 0) lands in column 0 of buffer row
                // 3.
                const unsigned char* p = &buffer[by * rowStride + bx * 4];
                const int x = rect.x0 + bx;
                const int y = rect.y0 + by;
                // The rect crosses just the right and top edges of the image, so the left and
                // bottom bounds need no check here.
                if (x >= 100 || y < 0) {
                    for (int c = 0; c < 4; ++c)
                        ASSERT_EQ(p[c], 0xCD) << bx << ", " << by;
                    continue;
                }
                ASSERT_EQ(p[0], sample(0, x, y)) << x << ", " << y;
                ASSERT_EQ(p[1], sample(1, x, y)) << x << ", " << y;
                ASSERT_EQ(p[2], expectedBlue(x, y)) << x << ", " << y;
                ASSERT_EQ(p[3], 255) << "missing alpha reads opaque";
            }
        EXPECT_EQ(buffer[rowStride - 1], 0xCD); // the bytes past each row
    }
}

// Whole tile rows through the one-pass path, the missing alpha at either end
// of the pixel (RGBA bytes and the toolkit's ARGB32 word); the single-coloured
// tile takes the plain path.
TEST(InterleavedAccess, WholePlaneIntoFourBytePixelsWithoutAlpha)
{
    const PixelPlane plane = rgbPlane();
    const struct {
        const char* name;
        PixelFormat format;
        // Positions in memory, not in the word: a little-endian 32-bit ARGB value has blue at
        // offset 0 and alpha at offset 3.
        int red, green, blue, alpha; // byte offsets
    } cases[] = {
        {"RGBA", rgba8(), 0, 1, 2, 3},
        {"ARGB32 word", PixelFormat::qrgbaFormat(), 2, 1, 0, 3},
        {"alpha first", formatOf({{Channel_Alpha, Type_8bit}, {Channel_Red, Type_8bit}, {Channel_Green, Type_8bit},
                                  {Channel_Blue, Type_8bit}}),
         1, 2, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> buffer(4 * 100 * 90, 0);
        // The plane spans two tile columns and two tile rows, of which the second are cut to 36
        // columns and 26 rows, so partly used tiles are read too.
        getData(plane, plane.rect(), buffer.data(), 4 * 100, c.format);
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 100; ++x) {
                const unsigned char* p = &buffer[std::size_t(4) * (y * 100 + x)];
                ASSERT_EQ(p[c.red], sample(0, x, y)) << x << ", " << y;
                ASSERT_EQ(p[c.green], sample(1, x, y)) << x << ", " << y;
                ASSERT_EQ(p[c.blue], expectedBlue(x, y)) << x << ", " << y;
                ASSERT_EQ(p[c.alpha], 255) << x << ", " << y;
            }
    }

    // An alpha that is single-coloured in every tile, as a decoder's opaque one.
    PixelPlane withAlpha(ChannelSet(4, Channel_Red, Channel_Green, Channel_Blue, Channel_Alpha), Type_8bit,
                         SizeT<int>(100, 90), nullptr);
    for (int c = 0; c < 3; ++c)
        paint<unsigned char>(withAlpha.channelWriteOnly(static_cast<Channel>(Channel_Red + c)), withAlpha.rect(),
                             [c](int x, int y) { return sample(c, x, y); });
    const unsigned char seven = 7;
    withAlpha.channelWriteOnly(Channel_Blue).fillRect(RectT<int>(0, 0, 64, 64), &seven);
    const unsigned char translucent = 200;
    // 200 differs from the 255 supplied for a missing alpha, so the check below tells a stored
    // alpha from a filled-in one.
    withAlpha.channelWriteOnly(Channel_Alpha).fillRect(withAlpha.rect(), &translucent);
    std::vector<unsigned char> buffer(4 * 100 * 90, 0);
    getData(withAlpha, withAlpha.rect(), buffer.data(), 4 * 100, rgba8());
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 100; ++x) {
            const unsigned char* p = &buffer[std::size_t(4) * (y * 100 + x)];
            ASSERT_EQ(p[0], sample(0, x, y)) << x << ", " << y;
            ASSERT_EQ(p[2], expectedBlue(x, y)) << x << ", " << y;
            ASSERT_EQ(p[3], 200) << x << ", " << y;
        }
}

TEST(InterleavedAccess, RectOutsideTheImageLeavesTheBufferUntouched)
{
    const Images images;
    for (const auto& reader : kReaders) {
        SCOPED_TRACE(reader.name);
        std::vector<unsigned char> buffer(64, 0xAB);
        // Both rects only touch the image: x = 100 comes right after the last column, 99, and the
        // exclusive end 0 stops just before the first pixel.
        reader.read(images, RectT<int>(100, 0, 104, 4), buffer.data(), 16, rgba8());
        reader.read(images, RectT<int>(-4, -4, 0, 0), buffer.data(), 16, rgba8());
        EXPECT_EQ(buffer, std::vector<unsigned char>(64, 0xAB));
    }
}

TEST(InterleavedAccess, MissingAlphaIsOpaqueInEveryTypeAndOtherMissingChannelsStayUntouched)
{
    const PixelPlane plane = rgbPlane();
    const struct {
        ChannelType type;
        // The bit pattern of full opacity as an integer. For float and double it is the IEEE 754
        // encoding of 1.0, which allows one exact comparison for all four types.
        std::uint64_t opaque;
    } cases[] = {{Type_8bit, 255}, {Type_16bit, 65535}, {Type_float, 0x3F800000u}, {Type_double, 0x3FF0000000000000ull}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // The plane lacks the mask as well as the alpha, which shows that only alpha gets a
        // default value.
        const PixelFormat format = formatOf({{Channel_Alpha, c.type}, {Channel_Mask, c.type}});
        const int size = sampleSize(c.type);
        std::vector<unsigned char> buffer(static_cast<std::size_t>(format.pixelSize()) * 3, 0x5A);
        // Columns 98 and 99 are inside the image and column 100 is not. A single row is read, so
        // the stride does not affect the result.
        getData(plane, RectT<int>(98, 10, 101, 11), buffer.data(), 100, format);
        for (int px = 0; px < 2; ++px) {
            // Cleared first because the copy fills just the low bytes for narrower types on a
            // little-endian machine; stale high bytes would spoil the comparison.
            std::uint64_t alpha = 0;
            std::memcpy(&alpha, &buffer[px * format.pixelSize()], static_cast<std::size_t>(size));
            EXPECT_EQ(alpha, c.opaque);
            // The first byte of the mask entry, directly behind the alpha.
            EXPECT_EQ(buffer[px * format.pixelSize() + size], 0x5A);
        }
        EXPECT_EQ(buffer[2 * format.pixelSize()], 0x5A); // outside the image
    }
}

TEST(InterleavedAccess, SkipEntriesAreNeitherReadNorWritten)
{
    PixelPlane plane = rgbPlane();
    // The middle entry names no channel and occupies two bytes, so a pixel takes 4 bytes with red
    // at offset 0 and blue at offset 3.
    const PixelFormat format = formatOf({{Channel_Red, Type_8bit}, {Channel_None, rawType(2)}, {Channel_Blue, Type_8bit}});
    std::vector<unsigned char> buffer(4 * 70, 0x11);
    // Row 70 lies below the single-coloured tile, so blue follows the pattern here, and 70 columns
    // cross from one tile into the next.
    getData(plane, RectT<int>(0, 70, 70, 71), buffer.data(), 4 * 70, format);
    for (int x = 0; x < 70; ++x) {
        EXPECT_EQ(buffer[4 * x], sample(0, x, 70));
        EXPECT_EQ(buffer[4 * x + 1], 0x11);
        EXPECT_EQ(buffer[4 * x + 2], 0x11);
        EXPECT_EQ(buffer[4 * x + 3], sample(2, x, 70));
    }
    for (unsigned char& b : buffer)
        b = 3;
    // Taken before the write so that green can be compared with its former self. That it is still
    // a clone afterwards shows the write left the channel alone, although the skipped bytes held 3
    // as well.
    const PixelPlane before(plane);
    setData(plane, RectT<int>(0, 70, 70, 71), buffer.data(), 4 * 70, format);
    EXPECT_EQ(at<unsigned char>(*plane.channel(Channel_Red), 5, 70), 3);
    EXPECT_EQ(at<unsigned char>(*plane.channel(Channel_Blue), 5, 70), 3);
    EXPECT_TRUE(plane.channel(Channel_Green)->fastIsClone(*before.channel(Channel_Green)));
}

TEST(InterleavedAccess, SampleTypesConvertBothWays)
{
    PixelPlane plane = rgbPlane();
    const PixelFormat wide = formatOf({{Channel_Green, Type_16bit}, {Channel_Blue, Type_float}});
    std::vector<unsigned char> buffer(6 * 100 * 90);
    getData(plane, plane.rect(), buffer.data(), 6 * 100, wide);
    // The entries are packed into 6 bytes, so the float of pixel 0 starts at byte 2, where a float
    // is not aligned. Copying the bytes avoids reading through a misaligned pointer.
    const auto wideAt = [&buffer](int x, int y) {
        std::uint16_t g;
        float b;
        std::memcpy(&g, &buffer[(y * 100 + x) * 6], 2);
        std::memcpy(&b, &buffer[(y * 100 + x) * 6 + 2], 4);
        return std::pair(g, b);
    };
    // Widening multiplies by 257, which takes 255 to exactly 65535 and so uses the full 16-bit
    // range.
    EXPECT_EQ(wideAt(70, 80).first, sample(1, 70, 80) * 257);
    // The comparison is exact: a conversion that divided by 255 instead of multiplying by this
    // factor could differ in the last bit and fail.
    EXPECT_EQ(wideAt(3, 3).second, 7 * 0.003921569f); // from the single-coloured tile
    EXPECT_EQ(wideAt(99, 89).second, sample(2, 99, 89) * 0.003921569f);

    // 16-bit back into 8 bits drops the remainder of the division by 257.
    const std::uint16_t value = 257 * 9 + 256;
    // The value is 2569, and 2569 / 257 is just under 10, so rounding would store 10 where
    // truncation stores 9. Only the green part of each pixel is replaced; the blue floats read
    // earlier stay in place and are written back.
    for (int x = 0; x < 100; ++x)
        std::memcpy(&buffer[(5 * 100 + x) * 6], &value, 2);
    // The pointer is advanced to row 5 because the buffer is taken to start at the corner of the
    // rect, not at the corner of the image.
    setData(plane, RectT<int>(0, 5, 100, 6), &buffer[5 * 100 * 6], 6 * 100, wide);
    EXPECT_EQ(at<unsigned char>(*plane.channel(Channel_Green), 42, 5), 9);
    EXPECT_EQ(at<unsigned char>(*plane.channel(Channel_Blue), 3, 5), 7); // float round trip
}

/// The bytes of `value` as a sample of `type`.
std::vector<unsigned char> sampleBytes(ChannelType type, double value)
{
    std::vector<unsigned char> bytes(static_cast<std::size_t>(sampleSize(type)));
    switch (type) {
    case Type_8bit: bytes[0] = static_cast<unsigned char>(value); break;
    case Type_16bit: {
        const auto v = static_cast<std::uint16_t>(value);
        std::memcpy(bytes.data(), &v, 2);
        break;
    }
    case Type_float: {
        const auto v = static_cast<float>(value);
        std::memcpy(bytes.data(), &v, 4);
        break;
    }
    // Doubles end up here, and the argument already has their representation. The copy needs 8
    // bytes of room, so a new narrower type needs its own case.
    default: std::memcpy(bytes.data(), &value, 8);
    }
    return bytes;
}

// The sample value of full intensity: the integer types use their whole range, the floating-point
// types end at 1. The low end is 0 for all of them.
double rangeEnd(ChannelType type)
{
    return type == Type_8bit ? 255 : type == Type_16bit ? 65535 : 1;
}

TEST(InterleavedAccess, EverySampleTypeConversionMapsRangeEndsToRangeEnds)
{
    const ChannelType types[] = {Type_8bit, Type_16bit, Type_float, Type_double};
    for (const ChannelType stored : types) {
        // Column 0 of tile 0 holds the low end and the rest the high end;
        // tile 1 is single-coloured at the high end: both read paths.
        PixelPlane plane(ChannelSet(1, Channel_Gray), stored, SizeT<int>(128, 1), nullptr);
        const std::vector<unsigned char> high = sampleBytes(stored, rangeEnd(stored));
        plane.channelWriteOnly(Channel_Gray).fillRect(plane.rect(), high.data());
        // A null value fills with zero. Coming after the high fill, it leaves tile 0 mixed, with
        // pixel 0 low and pixels 1 to 63 high, while tile 1 stays uniform.
        plane.channelWriteOnly(Channel_Gray).fillRect(RectT<int>(0, 0, 1, 1), nullptr);
        for (const ChannelType read : types) {
            SCOPED_TRACE(testing::Message() << "stored " << stored << ", read " << read);
            const PixelFormat format = formatOf({{Channel_Gray, read}});
            const int size = sampleSize(read);
            std::vector<unsigned char> buffer(static_cast<std::size_t>(size) * 128);
            getData(plane, plane.rect(), buffer.data(), static_cast<unsigned>(buffer.size()), format);
            const std::vector<unsigned char> low = sampleBytes(read, 0);
            const std::vector<unsigned char> top = sampleBytes(read, rangeEnd(read));
            // Pixels 0 and 1 come from the mixed tile, and the last one, pixel 127, from the
            // uniform tile. Comparing bytes demands the exact range ends, with no tolerance for
            // floats.
            EXPECT_EQ(std::vector<unsigned char>(buffer.begin(), buffer.begin() + size), low);
            EXPECT_EQ(std::vector<unsigned char>(buffer.begin() + size, buffer.begin() + 2 * size), top);
            EXPECT_EQ(std::vector<unsigned char>(buffer.end() - size, buffer.end()), top);
        }
    }
}

TEST(InterleavedAccess, OutOfRangeFloatsWrapAndNotANumberReadsAsZero)
{
    PixelPlane plane(ChannelSet(1, Channel_Gray), Type_float, SizeT<int>(4, 1), nullptr);
    const float values[] = {1.01f, -0.5f, std::numeric_limits<float>::quiet_NaN(), 1e30f};
    // Stored through a format of the same type, so the odd values reach the channel without
    // conversion and the narrowing happens in the read that follows.
    setData(plane, plane.rect(), values, sizeof values, formatOf({{Channel_Gray, Type_float}}));
    unsigned char bytes[4] = {};
    getData(plane, plane.rect(), bytes, sizeof bytes, formatOf({{Channel_Gray, Type_8bit}}));
    EXPECT_EQ(bytes[0], 1);   // trunc(257.55) keeps its low 8 bits
    EXPECT_EQ(bytes[1], 129); // trunc(-127.5) = -127
    EXPECT_EQ(bytes[2], 0);
    // 1e30 is far outside the range of any integer type here, and the expected result is 0, not a
    // clamped 255.
    EXPECT_EQ(bytes[3], 0);
}

// Reads each layout from a plane with a stored alpha and checks every entry, then writes those
// bytes into a fresh plane and reads them again. The second half shows that setData reverses
// getData for the channels the layout names.
TEST(InterleavedAccess, FourByteFastPathMatchesEveryLayout)
{
    const PixelPlane plane = rgbPlane();
    PixelPlane withAlpha(plane);
    withAlpha.addChannel(Channel_Alpha, Type_8bit);
    // With x below 100 and y below 90 the result stays under 128, so it fits a byte without
    // wrapping.
    paint<unsigned char>(withAlpha.channelWriteOnly(Channel_Alpha), withAlpha.rect(), [](int x, int y) { return x ^ y; });
    // Two layouts have three-byte pixels and so differ in size from the other two. In "R twice"
    // two entries share one channel; the round trip still holds because both carry the same value.
    const struct {
        const char* name;
        PixelFormat format;
    } layouts[] = {
        {"RGBA", rgba8()},
        {"BGRA", PixelFormat::qrgbaFormat()},
        {"RGB", formatOf({{Channel_Red, Type_8bit}, {Channel_Green, Type_8bit}, {Channel_Blue, Type_8bit}})},
        {"R twice", formatOf({{Channel_Red, Type_8bit}, {Channel_Red, Type_8bit}, {Channel_Blue, Type_8bit}})},
    };
    // The rect starts inside the first tile and runs to the far corner of the image, so it takes a
    // part of each of the four tiles.
    const RectT<int> rect(30, 30, 100, 90);
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.name);
        const int pixelSize = layout.format.pixelSize();
        const unsigned rowStride = static_cast<unsigned>(pixelSize * rect.width());
        std::vector<unsigned char> buffer(rowStride * rect.height());
        getData(withAlpha, rect, buffer.data(), rowStride, layout.format);
        for (int y = rect.y0; y < rect.y1; ++y)
            for (int x = rect.x0; x < rect.x1; ++x)
                for (int i = 0; i < layout.format.count(); ++i) {
                    const Channel id = layout.format.id(i);
                    // Subtracting Channel_Red turns the channel id into the index 0, 1 or 2 that
                    // sample expects; alpha and blue have their own rules.
                    const int expected = id == Channel_Alpha  ? (x ^ y)
                                         : id == Channel_Blue ? expectedBlue(x, y)
                                                              : sample(id - Channel_Red, x, y);
                    ASSERT_EQ(buffer[(y - rect.y0) * rowStride + (x - rect.x0) * pixelSize + layout.format.entryOffset(i)],
                              expected)
                        << x << ", " << y << " entry " << i;
                }

        // The new plane has the same channels but not the pattern, so matching bytes in the second
        // read must have come from setData.
        PixelPlane target(withAlpha.channelSet(Filter_Color | Filter_Extra), Type_8bit, plane.size(), nullptr);
        setData(target, rect, buffer.data(), rowStride, layout.format);
        std::vector<unsigned char> back(buffer.size());
        getData(target, rect, back.data(), rowStride, layout.format);
        EXPECT_EQ(back, buffer);
    }
}

TEST(InterleavedAccess, PyramidWritesRecordChangesAndReadsOfLevelOneAreReduced)
{
    DataPyramid pyramid(ChannelSet(1, Channel_Gray), Type_8bit, SizeT<int>(256, 256), nullptr);
    // Pending changes are flushed before the counter is connected and the write begins, so the
    // region checked below holds nothing but the write.
    pyramid.channelReadOnly(Channel_Gray);
    pyramid.NotifyChanges();
    int updates = 0;
    QObject::connect(&pyramid, &DataPyramid::Updated, [&updates](int) { ++updates; });

    std::vector<unsigned char> buffer(20 * 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            buffer[y * 20 + x] = static_cast<unsigned char>(x * 10);
    const PixelFormat gray = formatOf({{Channel_Gray, Type_8bit}});
    setData(pyramid, RectT<int>(100, 100, 120, 120), buffer.data(), 20, gray);
    // Writing emits no signal by itself; it only adds to the pending region.
    EXPECT_EQ(updates, 0);
    ASSERT_EQ(pyramid.changedRegion().size(), 1u);
    // The region is recorded in whole tiles: the written square runs from 100 to 120 on both axes,
    // which widens to 64 and 128.
    EXPECT_EQ(pyramid.changedRegion()[0], RectT<int>(64, 64, 128, 128));

    std::vector<unsigned char> reduced(10 * 10);
    // Level 1 has half the resolution, so its columns 50 to 59 cover columns 100 to 119 of level
    // 0, which is the square just written.
    getData(pyramid.Level(1), RectT<int>(50, 50, 60, 60), reduced.data(), 10, gray);
    // Each level-1 sample averages two columns of 20k and two of 20k + 10.
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(reduced[x], 20 * x + 5);
}

TEST(InterleavedAccess, WritingAChannelTheImageLacksCreatesNothing)
{
    PixelPlane plane = rgbPlane();
    // The channel that the plane lacks comes first, so red sits at offset 1. Two bytes a pixel
    // over 10 columns give the stride of 20.
    const PixelFormat withMask = formatOf({{Channel_Mask, Type_8bit}, {Channel_Red, Type_8bit}});
    const std::vector<unsigned char> buffer(2 * 10 * 10, 1);
    setData(plane, RectT<int>(0, 0, 10, 10), buffer.data(), 20, withMask);
    EXPECT_FALSE(plane.hasChannel(Channel_Mask));
    EXPECT_EQ(plane.channelCount(), 3);
    // An absent channel drops its own entry and not the whole call: red is still stored.
    EXPECT_EQ(at<unsigned char>(*plane.channel(Channel_Red), 9, 9), 1);

    DataPyramid pyramid(plane);
    setData(pyramid, RectT<int>(0, 0, 10, 10), buffer.data(), 20, withMask);
    EXPECT_FALSE(pyramid.hasChannel(Channel_Mask));
}

/// Stored RGB 8-bit to one gray byte (r + 2g + b) / 4, and back as r = g = b.
class GrayConverter : public cProcessing {
public:
    // The transform takes the input format first. Reading out of storage is RGB to gray and
    // writing into storage is gray to RGB, so the flag swaps the two arguments.
    explicit GrayConverter(bool toStorage)
        : cProcessing(Tavil::SmartPtr<cXForm>(toStorage ? new cXForm(grayCode(), rgbCode()) : new cXForm(rgbCode(), grayCode())))
    {
    }
    static unsigned rgbCode() { return PF::makeCode(PF::SpaceRGB, 3, 0, PF::Bytes8); }
    static unsigned grayCode() { return PF::makeCode(PF::SpaceGray, 1, 0, PF::Bytes8); }

    // The direction is derived from the transform's input format instead of a stored flag. The
    // count is in pixels, so the RGB side spans three bytes for each.
    void Do(const void* source, void* destination, int count) const override
    {
        calls.push_back(count);
        const auto* in = static_cast<const unsigned char*>(source);
        auto* out = static_cast<unsigned char*>(destination);
        const bool toStorage = GetXForm()->GetInputFormat() == grayCode();
        for (int i = 0; i < count; ++i) {
            // The weighted sum is formed in int and reaches at most 255 + 510 + 255 = 1020, so a
            // quarter of it fits a byte; fractions are dropped.
            if (toStorage)
                out[3 * i] = out[3 * i + 1] = out[3 * i + 2] = in[i];
            else
                out[i] = static_cast<unsigned char>((in[3 * i] + 2 * in[3 * i + 1] + in[3 * i + 2]) / 4);
        }
    }

    // The pixel count of each Do call, in order; mutable because Do is const. Appending is not
    // synchronised, so one converter must not be used by several threads at once.
    mutable std::vector<int> calls;
};

TEST(InterleavedAccess, ConverterReadsConvertRowsAndUniformTilesOnce)
{
    PixelPlane plane = rgbPlane();
    const unsigned char values[3] = {10, 20, 30};
    // Rows 64 to 89 are all that the image has of tile (0, 1), so the fill makes that tile uniform
    // in the three channels.
    for (int c = 0; c < 3; ++c)
        plane.channelWriteOnly(static_cast<Channel>(Channel_Red + c)).fillRect(RectT<int>(0, 64, 64, 90), &values[c]);
    GrayConverter converter(false);
    std::vector<unsigned char> gray(100 * 90, 0);
    getData(plane, plane.rect(), gray.data(), 100, &converter);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 100; ++x) {
            const int blue = expectedBlue(x, y);
            const int expected = x < 64 && y >= 64 ? (10 + 40 + 30) / 4
                                                   : (sample(0, x, y) + 2 * sample(1, x, y) + blue) / 4;
            ASSERT_EQ(gray[y * 100 + x], expected) << x << ", " << y;
        }
    // Tile (0, 1) is single-coloured in every channel: one pixel converted.
    EXPECT_EQ(std::count(converter.calls.begin(), converter.calls.end(), 1), 1);
    // One call for each of the 64 rows in both upper tiles, 26 for the lower right tile and one
    // for the uniform tile, 155 together. Tile (0, 0) still goes row by row, because only its blue
    // is uniform.
    EXPECT_EQ(converter.calls.size(), 64u + 64u + 26u + 1u);
}

TEST(InterleavedAccess, ConverterWritesSpreadIntoTheStoredChannels)
{
    DataPyramid pyramid(rgb(), Type_8bit, SizeT<int>(70, 70), nullptr);
    GrayConverter converter(true);
    std::vector<unsigned char> gray(70 * 70);
    // Values wrap at 256: pixel (69, 68) is element 4829 and holds 14487 mod 256 = 151, which all
    // three channels must show.
    for (std::size_t i = 0; i < gray.size(); ++i)
        gray[i] = static_cast<unsigned char>(i * 3);
    setData(pyramid, pyramid.rect(), gray.data(), 70, &converter);
    for (const Channel id : {Channel_Red, Channel_Green, Channel_Blue})
        EXPECT_EQ(at<unsigned char>(pyramid.channelReadOnly(id), 69, 68), static_cast<unsigned char>((68 * 70 + 69) * 3));

    // A stored side the image does not hold: nothing happens.
    PixelPlane grayPlane(ChannelSet(1, Channel_Gray), Type_8bit, SizeT<int>(10, 10), nullptr);
    setData(grayPlane, grayPlane.rect(), gray.data(), 70, &converter);
    // A new channel is uniform and the buffer is not, so a channel that is still monotone has
    // received no samples.
    EXPECT_TRUE(grayPlane.channel(Channel_Gray)->isMonotone());
    // Here the channels match but the sample type does not: the converter expects 8-bit storage,
    // so the read must leave the buffer as it was.
    PixelPlane sixteen(rgb(), Type_16bit, SizeT<int>(10, 10), nullptr);
    std::vector<unsigned char> untouched(100, 0xEE);
    const GrayConverter reader(false);
    getData(sixteen, sixteen.rect(), untouched.data(), 10, &reader);
    EXPECT_EQ(untouched, std::vector<unsigned char>(100, 0xEE));
}

TEST(InterleavedAccess, PaletteReadsExpandIndices)
{
    DataPalette palette;
    palette.setRgbCount(3);
    palette.setRgb(0, 0xFF000000u);
    palette.setRgb(1, 0xFF112233u);
    palette.setRgb(2, 0x80445566u);
    PixelPlane plane(DataPalettePtr(new DataPalette(palette)), SizeT<int>(80, 10), nullptr);
    const unsigned char two = 2;
    plane.channelWriteOnly(Channel_Indexed).fillRect(RectT<int>(0, 0, 64, 10), &two);
    // One index of 1 makes the second tile mixed, while its other pixels keep index 0. The three
    // pixels checked below thus cover a uniform tile, a mixed tile and all three palette entries.
    plane.channelWriteOnly(Channel_Indexed).setElementT<unsigned char>(PointT<int>(70, 5), 1);
    std::vector<std::uint32_t> pixels(80 * 10, 7);
    getData(plane, plane.rect(), pixels.data(), 80 * 4, palette);
    EXPECT_EQ(pixels[5 * 80 + 3], 0x80445566u);
    EXPECT_EQ(pixels[5 * 80 + 70], 0xFF112233u);
    EXPECT_EQ(pixels[5 * 80 + 71], 0xFF000000u);

    const PixelPlane noIndices = rgbPlane();
    std::vector<std::uint32_t> untouched(4, 7);
    // Without an index channel there is nothing to look up, so the call returns with the buffer
    // unchanged.
    getData(noIndices, RectT<int>(0, 0, 2, 2), untouched.data(), 8, palette);
    EXPECT_EQ(untouched, std::vector<std::uint32_t>(4, 7));
}

TEST(InterleavedAccess, SingleChannelCopiesRawSamplesAndSkipsWhatIsOutside)
{
    DataChannel channel(SizeT<int>(130, 70), Type_16bit);
    std::vector<std::uint16_t> buffer(150 * 80);
    // Each element holds its own position, so a sample reveals where it came from. The 12000
    // positions fit into 16 bits.
    for (std::size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = static_cast<std::uint16_t>(i);
    // The rect overhangs the channel by 10 columns and 5 rows on each side. Channel element (0, 0)
    // therefore takes buffer element 5 * 150 + 10 = 760.
    setData(channel, RectT<int>(-10, -5, 140, 75), buffer.data(), 150 * 2);
    EXPECT_EQ(at<std::uint16_t>(channel, 0, 0), 5 * 150 + 10);
    EXPECT_EQ(at<std::uint16_t>(channel, 129, 69), 74 * 150 + 139);
    std::vector<std::uint16_t> back(130 * 70);
    getData(channel, channel.rect(), back.data(), 130 * 2);
    // Column 64 is the first of the second tile column; it came from buffer column 74 and row 74
    // after the shift by (10, 5).
    EXPECT_EQ(back[69 * 130 + 64], 74 * 150 + 74);
}

TEST(ScratchBuffers, GrowToTheLargestRequestPerThread)
{
    // A new thread begins with buffers of the initial size, whatever earlier tests requested on
    // the main thread.
    std::thread([] {
        auto& buffers = Private::threadCMMBuffers();
        EXPECT_EQ(buffers.inputSize(), 65536u);
        void* large = GetCMMInpBuf(100000);
        EXPECT_EQ(buffers.inputSize(), 100000u);
        // A smaller request returns the same buffer and does not shrink it.
        EXPECT_EQ(GetCMMInpBuf(10), large);
        // The two buffers grow separately: the large input request left the output size alone.
        EXPECT_EQ(buffers.outputSize(), 65536u);
        void* out = GetCMMOutBuf(10);
        // The full initial size is usable even though just 10 bytes were requested.
        std::memset(out, 0, 65536);
        // Joined while the outer thread still owns its buffer, so the inner thread cannot be given
        // the same address by chance.
        std::thread([large] { EXPECT_NE(GetCMMInpBuf(10), large); }).join();
    }).join();
}

} // namespace
