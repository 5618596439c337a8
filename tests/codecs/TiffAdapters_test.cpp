// The TIFF sample adapters: packed fields at every depth, scaling,
// min-is-white inverting colour only, Lab offsets around the engine's neutral, the
// floating encodings, and the last field of a row read inside the buffer.

#include "codecs/tiffpixels/TiffAdapters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

using namespace Tavil::Document::FileFormat;

namespace {

/// An adapter of exactly the row's bytes, filled with them.
template <class A>
std::unique_ptr<A> Filled(const std::vector<unsigned char>& bytes)
{
    // The size passed is exactly the row's, with no slack, so a read past the row is not hidden by
    // this helper.
    auto adapter = std::make_unique<A>(unsigned(bytes.size()));
    std::memcpy(adapter->bytes(), bytes.data(), bytes.size());
    return adapter;
}

// The loader hides the adapter's type behind a std::function, so adapters of different classes fit
// in one table.
struct PackedCase {
    const char* name;
    std::vector<unsigned char> row;
    std::function<std::vector<unsigned>(const std::vector<unsigned char>&)> load;   // samples 0, 1, ...
    std::vector<unsigned> expected;
};

// Makes a loader that builds a fresh adapter from the row and reads samples 0 to n - 1. All of
// them are read at the same channel position, which defaults to 0, a colour channel.
template <class A>
std::function<std::vector<unsigned>(const std::vector<unsigned char>&)> LoadFirst(unsigned n, unsigned position = 0)
{
    return [n, position](const std::vector<unsigned char>& row) {
        const auto adapter = Filled<A>(row);
        std::vector<unsigned> out;
        // The qualified name calls A's own Load without virtual dispatch, so the class named in
        // the table is the one tested.
        for (unsigned i = 0; i < n; ++i)
            out.push_back(adapter->A::Load(i, position));
        return out;
    };
}

TEST(TiffAdapters, PackedFieldsScaleInvertAndIndex)
{
    // Fields are packed from the top bit down and may straddle bytes: 00 7F F0 splits into
    // 0000000001 and 1111111111, that is 1 and 1023. Pixel adapters stretch up to 6 bits to 0..255
    // and deeper fields to 0..65535, rounding down, while palette adapters return the bare index.
    // Inversion comes before scaling: a 14-bit 1 becomes 16382, then 16382 * 65535 / 16383 =
    // 65530, whereas scaling first would give 65535 - 4 = 65531.
    const std::vector<PackedCase> cases = {
        {"1 bit", {0x80, 0x01}, LoadFirst<Array1pixel>(16),
         {255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255}},
        {"1 bit inverted", {0x80, 0x01}, LoadFirst<Array1pixelInv>(16),
         {0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0}},
        {"2 bits", {0x1B}, LoadFirst<Array2pixel>(4), {0, 85, 170, 255}},
        {"2 bits inverted", {0x1B}, LoadFirst<Array2pixelInv>(4), {255, 170, 85, 0}},
        {"2-bit indices", {0x1B}, LoadFirst<Array2palette>(4), {0, 1, 2, 3}},
        {"4 bits", {0xF1}, LoadFirst<Array4pixel>(2), {255, 17}},
        {"4 bits inverted", {0xF1}, LoadFirst<Array4pixelInv>(2), {0, 238}},
        {"4-bit indices", {0xF1}, LoadFirst<Array4palette>(2), {15, 1}},
        {"6-bit indices", {0xFC, 0x0F, 0xC0}, LoadFirst<Array6palette>(4), {63, 0, 63, 0}},
        {"6 bits", {0xFC, 0x0F, 0xC0}, LoadFirst<Array6pixel>(4), {255, 0, 255, 0}},
        {"6 bits, middle", {0x80, 0x00, 0x00}, LoadFirst<Array6pixel>(1), {32 * 255 / 63}},
        {"6 bits inverted", {0xFC, 0x0F, 0xC0}, LoadFirst<Array6pixelInv>(4), {0, 255, 0, 255}},
        {"10 bits", {0xFF, 0xC0, 0x00}, LoadFirst<Array10pixel>(2), {65535, 0}},
        {"10-bit indices", {0x00, 0x7F, 0xF0}, LoadFirst<Array10palette>(2), {1, 1023}},
        {"10 bits inverted", {0xFF, 0xC0, 0x00}, LoadFirst<Array10pixelInv>(2), {0, 65535}},
        {"12-bit indices", {0xAB, 0xCD, 0xEF}, LoadFirst<Array12palette>(2), {0xABC, 0xDEF}},
        {"12 bits", {0xAB, 0xCD, 0xEF}, LoadFirst<Array12pixel>(2), {0xABC * 65535u / 4095, 0xDEF * 65535u / 4095}},
        {"14-bit indices", {0xFF, 0xFC, 0x00, 0x10}, LoadFirst<Array14palette>(2), {16383, 1}},
        {"14 bits inverted", {0xFF, 0xFC, 0x00, 0x10}, LoadFirst<Array14pixelInv>(2), {0, 16382u * 65535 / 16383}},
        // Min-is-white stores alpha as usual: only colour is inverted.
        {"inverted alpha kept", {0xF1}, LoadFirst<Array4pixelInv>(2, 1), {255, 17}},
    };
    for (const PackedCase& c : cases)
        EXPECT_EQ(c.load(c.row), c.expected) << c.name;
}

TEST(TiffAdapters, LastFieldOfARowEndingOnItsLastByteStaysInside)
{
    // Rows whose last field ends exactly on the last byte; a read beyond the
    // buffer shows under the sanitizer.
    EXPECT_EQ(Filled<Array1pixel>({0x01})->Array1pixel::Load(7, 0), 255u);
    // Four 6-bit fields fill three bytes, so index 3 is the low six bits of the last one.
    EXPECT_EQ(Filled<Array6palette>({0x00, 0x00, 0x3F})->Array6palette::Load(3, 0), 63u);
    EXPECT_EQ(Filled<Array10palette>({0, 0, 0, 0, 0, 0, 0, 0, 0x03, 0xFF})->Array10palette::Load(7, 0), 1023u);
    EXPECT_EQ(Filled<Array12palette>({0x00, 0x0F, 0xFF})->Array12palette::Load(1, 0), 4095u);
    // Eight 14-bit fields fill 14 bytes. The last takes the low six bits of byte 12 and all of
    // byte 13, hence 0x3F and 0xFF for 16383.
    std::vector<unsigned char> row14(14, 0);
    row14[12] = 0x3F;
    row14[13] = 0xFF;
    EXPECT_EQ(Filled<Array14palette>(row14)->Array14palette::Load(7, 0), 16383u);
}

TEST(TiffAdapters, InvertedWholeSamplesInvertColourOnlyBothWays)
{
    // Position 0 is colour, so 10 becomes 255 - 10 = 245; position 1 is alpha and passes through.
    // Save applies the same inversion as Load, so doing both restores the stored value.
    const auto bytes = Filled<InvertedArray8>({10, 200});
    EXPECT_EQ(bytes->InvertedArray8::Load(0, 0), 245u);
    EXPECT_EQ(bytes->InvertedArray8::Load(1, 1), 200u);
    EXPECT_EQ(bytes->InvertedArray8::Save(0, 0), 245u);
    EXPECT_EQ(bytes->InvertedArray8::Save(1, 1), 200u);
    InvertedArray16 words(4);
    words.data()[0] = 1000;
    words.data()[1] = 60000;
    EXPECT_EQ(words.InvertedArray16::Load(0, 0), 64535u);
    EXPECT_EQ(words.InvertedArray16::Load(1, 1), 60000u);
    EXPECT_EQ(words.InvertedArray16::Save(0, 0), 64535u);
    EXPECT_EQ(words.InvertedArray16::Save(1, 1), 60000u);
}

TEST(TiffAdapters, LabPutsTheStoredZeroOfAStarAndBStarAtTheEngineNeutral)
{
    struct Case {
        signed char stored;
        unsigned position;
        unsigned loaded;
    };
    // Positions 1 and 2 are signed and move up by 128, so -128 loads as 0 and 127 as 255.
    // Positions 0 and 3 keep their bit pattern: -1 is the byte 255 and loads as 255.
    for (const Case c : {Case{-128, 1, 0}, Case{-127, 1, 1}, Case{0, 2, 128}, Case{0, 1, 128}, Case{127, 1, 255},
                         Case{-1, 0, 255} /* L* unsigned */, Case{-128, 3, 128} /* alpha as is */}) {
        const auto lab = Filled<Array8Lab>({static_cast<unsigned char>(c.stored)});
        EXPECT_EQ(lab->Array8Lab::Load(0, c.position), c.loaded) << int(c.stored) << " at " << c.position;
    }
    // Save takes the 128 off again at positions 1 and 2, and the result is read back as a signed
    // byte. Lightness at position 0 stays 255.
    const auto image = Filled<Array8Lab>({0, 255, 128});
    EXPECT_EQ(static_cast<signed char>(image->Array8Lab::Save(0, 1)), -128);
    EXPECT_EQ(static_cast<signed char>(image->Array8Lab::Save(1, 2)), 127);
    EXPECT_EQ(static_cast<signed char>(image->Array8Lab::Save(2, 1)), 0);
    EXPECT_EQ(image->Array8Lab::Save(1, 0), 255u);

    struct Case16 {
        short stored;
        unsigned position;
        unsigned loaded;
    };
    // The offset is 32768 at this depth. 40000 - 65536 is -25536, the signed form of the bits of
    // 40000, which must load unsigned at position 0.
    for (const Case16 c : {Case16{-32768, 1, 0}, Case16{-32767, 2, 1}, Case16{0, 1, 32768}, Case16{32767, 2, 65535},
                           Case16{short(40000 - 65536), 0, 40000} /* L* above 32768 unchanged */}) {
        Array16Lab lab(2);
        lab.data()[0] = static_cast<unsigned short>(c.stored);
        EXPECT_EQ(lab.Array16Lab::Load(0, c.position), c.loaded) << c.stored << " at " << c.position;
    }
    Array16Lab words(6);
    words.data()[0] = 0;
    words.data()[1] = 65535;
    words.data()[2] = 32768;
    EXPECT_EQ(static_cast<short>(words.Array16Lab::Save(0, 1)), -32768);
    EXPECT_EQ(static_cast<short>(words.Array16Lab::Save(1, 2)), 32767);
    EXPECT_EQ(static_cast<short>(words.Array16Lab::Save(2, 1)), 0);
}

// A stored sample that loads and saves back must come out as it was, or
// every save of a Lab file moves its colours.
TEST(TiffAdapters, LabSamplesSurviveLoadAndSave)
{
    // Positions 0 to 3 cover lightness, both signed channels and alpha, each with every value the
    // depth can store.
    for (unsigned position = 0; position < 4; ++position) {
        SCOPED_TRACE(position);
        for (unsigned v = 0; v < 256; ++v) {
            const auto stored = Filled<Array8Lab>({static_cast<unsigned char>(v)});
            // Save reads from its adapter's own buffer, so the loaded value goes into a second
            // adapter that plays the image.
            const auto image = Filled<Array8Lab>({static_cast<unsigned char>(stored->Array8Lab::Load(0, position))});
            ASSERT_EQ(image->Array8Lab::Save(0, position), v);
        }
        // One pair of adapters serves all 65536 values, each overwriting element 0.
        Array16Lab stored(2), image(2);
        for (unsigned v = 0; v < 65536; ++v) {
            stored.data()[0] = static_cast<unsigned short>(v);
            image.data()[0] = static_cast<unsigned short>(stored.Array16Lab::Load(0, position));
            ASSERT_EQ(image.Array16Lab::Save(0, position), v);
        }
    }
}

TEST(TiffAdapters, FloatingEncodings)
{
    // The three bytes run from least to most significant, so 00 00 80 is 0x800000. The divisor is
    // 2^24 - 1, which makes the largest value exactly 1 and puts 0x800000 just above a half.
    const auto full = Filled<Array24>({0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80});
    EXPECT_EQ(full->Array24::Load(0, 0), 1.0f);
    EXPECT_EQ(full->Array24::Load(1, 0), float(0x800000) / 16777215.0f);
    EXPECT_EQ(Filled<Array24Inv>({0xFF, 0xFF, 0xFF})->Array24Inv::Load(0, 0), 0.0f);

    Array32 words(8);
    // Here the divisor is 2^32, so 0x80000000 is exactly 0.5. In single precision 65535 * 65536 +
    // 65535 rounds up to 2^32, so the largest value loads as 1 and its inverse below is exactly 0.
    std::memcpy(words.bytes(), std::vector<uint32_t>{0x80000000u, 0xFFFFFFFFu}.data(), 8);
    EXPECT_EQ(words.Array32::Load(0, 0), 0.5f);
    EXPECT_EQ(words.Array32::Load(1, 0), (65535.0f * 65536.0f + 65535.0f) / 4294967296.0f);
    Array32Inv inverted(4);
    std::memcpy(inverted.bytes(), std::vector<uint32_t>{0xFFFFFFFFu}.data(), 4);
    EXPECT_EQ(inverted.Array32Inv::Load(0, 0), 0.0f);

    ArrayFloat floats(8);
    // Floats pass through unscaled and unclamped, so a negative value below -1 must survive Save.
    floats.data()[0] = 0.25f;
    floats.data()[1] = -3.5f;
    EXPECT_EQ(floats.ArrayFloat::Load(0, 0), 0.25f);
    EXPECT_EQ(floats.ArrayFloat::Save(1, 1), -3.5f);

    ArrayDbl doubles(16);
    // Unlike the floats above, these doubles load at 1/1024 of what is stored.
    std::memcpy(doubles.bytes(), std::vector<double>{1024.0, 512.0}.data(), 16);
    EXPECT_EQ(doubles.ArrayDbl::Load(0, 0), 1.0);
    EXPECT_EQ(doubles.ArrayDbl::Load(1, 0), 0.5);
}

} // namespace
