/*
 * Checks the option records behind the save panels: how they take values from the settings store,
 * bring them into range, derive others from the image and write back when destroyed. A test fills
 * the store first and makes the record afterwards, because the values are read on construction.
 * The records share one store, so the lifetime of one decides what the next one reads; a temporary
 * writes back at the end of its statement. The last two cases run without the fixture: with no
 * store the defaults and the image rules still hold, and with no application object there is no
 * panel.
 */
#include "OptionsStoreFixture.h"

#include "fileformat/FileSaveOptions.h"

#include <gtest/gtest.h>

using namespace FileFormatTest;

using SaveOptions = OptionsStoreFixture;

TEST_F(SaveOptions, TiffDefaultsAndTheWholeImageLimit)
{
    // 2236 x 2236 is 4,999,696 pixels, just under the limit of 5,000,000 that the large image
    // below meets exactly. So this one keeps division 0 and the large one starts with strips.
    auto small = make<FileSaveOptionsTiff>(&codec, ColorSpace_RGB, Type_8bit, Detail::SizeT<int>(2236, 2236),
                                           CapsFlags(), LostFlags());
    EXPECT_EQ(small->compression, 1);
    EXPECT_EQ(small->planar, 1);
    EXPECT_EQ(small->quality, 100u);
    EXPECT_FALSE(small->invertGray);
    EXPECT_EQ(small->byteOrder, 0x4949);
    EXPECT_EQ(small->tileWidth, 64u);
    EXPECT_EQ(small->tileHeight, 64u);
    EXPECT_EQ(small->rowsPerStrip, 20u);
    EXPECT_EQ(small->division, 0);
    EXPECT_EQ(small->allowedCompressions, 0x1F);
    EXPECT_EQ(small->bitsPerSample, 8);
    auto large = make<FileSaveOptionsTiff>(&codec, ColorSpace_RGB, Type_16bit, Detail::SizeT<int>(2500, 2000),
                                           CapsFlags(), LostFlags());
    EXPECT_EQ(large->division, 1);
    // The bit 0x10 is there for 8-bit samples and gone for 16-bit and float ones, just as the
    // panel's JPEG button is enabled for 8 bits only.
    EXPECT_EQ(large->allowedCompressions, 0x0F);
    EXPECT_EQ(large->bitsPerSample, 16);
    auto floats = make<FileSaveOptionsTiff>(&codec, ColorSpace_Gray, Type_float, Detail::SizeT<int>(1, 1),
                                            CapsFlags(), LostFlags());
    EXPECT_EQ(floats->bitsPerSample, 32);
    EXPECT_EQ(floats->allowedCompressions, 0x0F);
}

TEST_F(SaveOptions, StoredValuesOutOfRangeOrOfTheWrongTypeAreNormalised)
{
    // Values are normalised in two ways: tile sizes are rounded down, 100 to 96 and 10 to 0, while
    // a code outside its known set, such as compression 8 or planar 3, gives way to the default. A
    // quality of -5 ends at 100, not at 0.
    store("FileOptions/Tiff/TileWidth", 100);
    store("FileOptions/Tiff/TileHeight", 10);
    store("FileOptions/Tiff/Compression", 8);
    store("FileOptions/Tiff/Format", 0);
    store("FileOptions/Tiff/Planar", 3);
    store("FileOptions/Tiff/Division", 5);
    store("FileOptions/Tiff/Quality", -5);
    store("FileOptions/Tiff/RowsPerStrip", "many");
    store("FileOptions/Jpeg/Quality", 250);
    store("FileOptions/PNG/Compression", 12);
    auto tiff = make<FileSaveOptionsTiff>(&codec, ColorSpace_RGB, Type_8bit, Detail::SizeT<int>(2500, 2000),
                                          CapsFlags(), LostFlags());
    EXPECT_EQ(tiff->tileWidth, 96u);
    EXPECT_EQ(tiff->tileHeight, 0u);
    EXPECT_EQ(tiff->compression, 1);
    EXPECT_EQ(tiff->byteOrder, 0x4949);
    EXPECT_EQ(tiff->planar, 1);
    EXPECT_EQ(tiff->division, 1); // 5 → 0 → strips for a large image
    EXPECT_EQ(tiff->quality, 100u);
    EXPECT_EQ(tiff->rowsPerStrip, 20u);
    EXPECT_EQ(make<FileSaveOptionsJpeg>(&codec, ColorSpace_RGB, Type_8bit, CapsFlags(), LostFlags())->quality, 100u);
    EXPECT_EQ(make<FileSaveOptionsPNG>(&codec, ColorSpace_RGB, Type_8bit, CapsFlags(), LostFlags())->compression, 9);

    store("FileOptions/Jpeg/Quality", -5);
    store("FileOptions/PNG/Compression", -3); // signed: passes, the panel clamps it
    // The tiff record above is still alive and writes back only when the test ends, so it can't
    // overwrite this 0 before the last check reads it.
    store("FileOptions/Tiff/Planar", 0);
    EXPECT_EQ(make<FileSaveOptionsJpeg>(&codec, ColorSpace_RGB, Type_8bit, CapsFlags(), LostFlags())->quality, 100u);
    {
        // The record lets it pass; a panel's spin box, where there is one, clamps it.
        auto png = make<FileSaveOptionsPNG>(&codec, ColorSpace_RGB, Type_8bit, CapsFlags(), LostFlags());
        EXPECT_EQ(png->compression, png->panel ? 0 : -3);
    }
    EXPECT_EQ(make<FileSaveOptionsTiff>(&codec, ColorSpace_RGB, Type_8bit, Detail::SizeT<int>(1, 1), CapsFlags(),
                                        LostFlags())->planar, 1);
}

TEST_F(SaveOptions, ValuesDerivedFromTheImage)
{
    store("FileOptions/BMP/UsedAlpha", false);
    store("FileOptions/BMP/Compress", true);
    // BMP takes 32 bits only for alpha that is both present and used. Here it is present but
    // unused, so RGB stays at 24, and the stored wish to compress is not followed for it.
    auto rgb = make<FileSaveOptionsBMP>(&codec, ColorSpace_RGB, Type_8bit, CapsFlags(CapAlpha), LostFlags());
    EXPECT_EQ(rgb->bitsPerPixel, 24);
    EXPECT_FALSE(rgb->compress);
    EXPECT_FALSE(rgb->canCompress);
    EXPECT_FALSE(rgb->UsedProfile());
    // rgb is still alive and has written nothing back, so gray reads the stored true for Compress.
    auto gray = make<FileSaveOptionsBMP>(&codec, ColorSpace_Gray, Type_8bit, CapsFlags(), LostFlags());
    EXPECT_EQ(gray->bitsPerPixel, 8);
    EXPECT_TRUE(gray->compress);
    EXPECT_TRUE(gray->canCompress);
    EXPECT_EQ(make<FileSaveOptionsBMP>(&codec, ColorSpace_Lab, Type_8bit, CapsFlags(), LostFlags())->bitsPerPixel, 0);

    const std::pair<ColorSpace, int> models[] = {
        {ColorSpace_Lab, 2}, {ColorSpace_RGB, 2}, {ColorSpace_CMYK, 4}, {ColorSpace_Gray, 1}};
    for (const auto& [space, model] : models) {
        auto jpeg = make<FileSaveOptionsJpeg>(&codec, space, Type_8bit, CapsFlags(CapAlpha), LostFlags());
        EXPECT_EQ(jpeg->colorModel, model);
        EXPECT_TRUE(jpeg->ActualUsedAlpha());
    }

    // In PNG, colour type 4 is gray with alpha, 3 is palette and 2 is RGB without alpha. The
    // indexed image stays at 3 although it has alpha.
    auto gray16 = make<FileSaveOptionsPNG>(&codec, ColorSpace_Gray, Type_16bit, CapsFlags(CapAlpha), LostFlags());
    EXPECT_EQ(gray16->bitDepth, 16);
    EXPECT_EQ(gray16->colorType, 4);
    EXPECT_EQ(make<FileSaveOptionsPNG>(&codec, ColorSpace_Indexed, Type_8bit, CapsFlags(CapAlpha), LostFlags())->colorType, 3);
    EXPECT_EQ(make<FileSaveOptionsPNG>(&codec, ColorSpace_RGB, Type_8bit, CapsFlags(), LostFlags())->colorType, 2);
    EXPECT_FALSE(gray16->UsedExif());
}

// Alpha the user leaves out must be flattened (LostAlpha), and alpha kept
// must be written (32 bits): a Gray request never leaves with 8 bits while
// LostAlpha is clear, panel or none.
TEST_F(SaveOptions, BmpDepthAndLostAlphaFollowTheAlphaChoice)
{
    // LostAlpha needs both alpha in the image and a stored false: gray with its alpha left out
    // gives 8 bits and the flag, gray without alpha gives the same 8 bits and no flag. No loss is
    // passed in, so the flag comes from the record itself. Lab gets no depth and stays at 0.
    const struct
    {
        ColorSpace space;
        bool alpha;
        bool used;
        int bitsPerPixel;
        bool lostAlpha;
    } cases[] = {
        {ColorSpace_Gray, true, true, 32, false},   {ColorSpace_Gray, true, false, 8, true},
        {ColorSpace_Gray, false, true, 8, false},   {ColorSpace_Gray, false, false, 8, false},
        {ColorSpace_RGB, true, true, 32, false},    {ColorSpace_RGB, true, false, 24, true},
        {ColorSpace_RGB, false, true, 24, false},   {ColorSpace_Indexed, false, true, 8, false},
        {ColorSpace_Lab, true, true, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "space " << c.space << " alpha " << c.alpha << " used " << c.used);
        store("FileOptions/BMP/UsedAlpha", c.used);
        auto bmp = make<FileSaveOptionsBMP>(&codec, c.space, Type_8bit, c.alpha ? CapsFlags(CapAlpha) : CapsFlags(),
                                            LostFlags());
        EXPECT_EQ(bmp->bitsPerPixel, c.bitsPerPixel);
        EXPECT_EQ(bmp->lost.testFlag(LostAlpha), c.lostAlpha);
    }
}

TEST_F(SaveOptions, DestructionWritesExactlyTheFormatsKeys)
{
    {
        // The block ends the record's life, which triggers the write that the check after it
        // reads.
        auto jpeg = make<FileSaveOptionsJpeg>(&codec, ColorSpace_RGB, Type_8bit, CapsFlags(), LostFlags());
        jpeg->quality = 80; // as the panel would
    }
    EXPECT_EQ(stored("FileOptions/Jpeg/Quality").toInt(), 80);
    EXPECT_EQ(make<FileSaveOptionsJpeg>(&codec, ColorSpace_RGB, Type_8bit, CapsFlags(), LostFlags())->quality, 80u);

    make<FileSaveOptionsBMP>(&codec, ColorSpace_RGB, Type_8bit, CapsFlags(), LostFlags());
    make<FileSaveOptionsPNG>(&codec, ColorSpace_RGB, Type_8bit, CapsFlags(), LostFlags());
    store("FileOptions/Tiff/Division", 0);
    make<FileSaveOptionsTiff>(&codec, ColorSpace_RGB, Type_8bit, Detail::SizeT<int>(3000, 3000), CapsFlags(), LostFlags());
    EXPECT_EQ(stored("FileOptions/Tiff/Division").toInt(), 1); // written back as changed

    QSettings* settings = FileOptionsStore();
    settings->beginGroup(QStringLiteral("FileOptions"));
    // childKeys lists the keys directly in the current group, so a count fails on an extra key as
    // well as on a missing one. A key added to a format must be counted here.
    const std::pair<const char*, int> counts[] = {{"BMP", 3}, {"Jpeg", 3}, {"PNG", 5}, {"Tiff", 12}};
    for (const auto& [format, count] : counts) {
        // Groups nest on the settings object: without the matching endGroup the next format would
        // be looked up inside this one.
        settings->beginGroup(QString::fromLatin1(format));
        EXPECT_EQ(settings->childKeys().size(), count) << format;
        settings->endGroup();
    }
    settings->endGroup();
}

TEST(SaveOptionsWithoutApplication, ReadAndWriteNothing)
{
    ASSERT_EQ(FileOptionsStore(), nullptr); // a plain application object has no store
    FakeCodec codec;
    // The image has alpha and a profile, yet with no store neither counts as used, and the colour
    // type is therefore 2, RGB without alpha.
    auto png = make<FileSaveOptionsPNG>(&codec, ColorSpace_RGB, Type_8bit, CapsFlags(CapAlpha | CapProfile), LostFlags());
    EXPECT_EQ(png->used, CapsFlags());
    EXPECT_EQ(png->compression, 6);
    EXPECT_EQ(png->colorType, 2);
    // The pixel limit does not depend on the store: 5,000,000 pixels give strips here too.
    auto tiff = make<FileSaveOptionsTiff>(&codec, ColorSpace_RGB, Type_8bit, Detail::SizeT<int>(2500, 2000),
                                          CapsFlags(), LostFlags());
    EXPECT_EQ(tiff->division, 1);
}

TEST(SaveOptionsWithoutApplication, HaveNoPanel)
{
    // Qt widgets need an application object, so a record made without one must do without a panel.
    // If the process already has one, that state can't be reached and the case is skipped.
    if (QCoreApplication::instance())
        GTEST_SKIP() << "needs a process without an application object, as ctest runs each case";
    FakeCodec codec;
    EXPECT_TRUE(make<FileSaveOptionsBMP>(&codec, ColorSpace_RGB, Type_8bit, CapsFlags(), LostFlags())->panel.isNull());
    EXPECT_TRUE(make<FileSaveOptionsTiff>(&codec, ColorSpace_RGB, Type_8bit, Detail::SizeT<int>(8, 8), CapsFlags(),
                                          LostFlags())->panel.isNull());
}
