// The TIFF panel: compression buttons and the JPEG couplings, division and
// its pages, tile and strip sizes, byte order, "Invert black" and the label.

#include "PanelTestSupport.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>

#include <gtest/gtest.h>

using namespace FileFormatTest;

namespace {

// The downcast is unchecked, so the request must be one made for Format::Tiff. The reference
// points into the request and must not outlive it.
FileSaveOptionsTiff& tiff(const SmartPtr<FileSaveOptionsBase>& request)
{
    return static_cast<FileSaveOptionsTiff&>(*request);
}

QRadioButton* radio(const SmartPtr<FileSaveOptionsBase>& request, const char* name)
{
    return part<QRadioButton>(request, name);
}

class TiffPanel : public PanelFixture {
protected:
    // The defaults give 640 x 480 = 307,200 pixels, far below the size at which writing the image
    // whole is refused, so tests that don't care about size can use all three divisions. No loss
    // is passed in.
    SmartPtr<FileSaveOptionsBase> tiffRequest(ChannelType type = Type_8bit, ColorSpace space = ColorSpace_RGB,
                                              Detail::SizeT<int> size = {640, 480}, CapsFlags present = {})
    {
        return request(Format::Tiff, space, type, present, {}, size);
    }
};

TEST_F(TiffPanel, CompressionButtonsFollowTheAllowedSet)
{
    const struct
    {
        ChannelType type;
        bool jpeg;
    } cases[] = {{Type_8bit, true}, {Type_16bit, false}, {Type_float, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto r = tiffRequest(c.type);
        for (const char* name : {"radioButtonNone", "radioButtonLZW", "radioButtonPB", "radioButtonDeflate"})
            EXPECT_TRUE(radio(r, name)->isEnabled()) << name;
        EXPECT_EQ(radio(r, "radioButtonJPEG")->isEnabled(), c.jpeg);
    }
}

TEST_F(TiffPanel, StoredCompressionChecksItsButton)
{
    const struct
    {
        int stored;
        ChannelType type;
        const char* button;
        int compression;
    } cases[] = {
        {5, Type_8bit, "radioButtonLZW", 5},
        {32773, Type_8bit, "radioButtonPB", 32773},
        {32946, Type_16bit, "radioButtonDeflate", 32946},
        {1, Type_8bit, "radioButtonNone", 1},
        {7, Type_8bit, "radioButtonJPEG", 7},
        // No JPEG for 16-bit samples: back to none.
        {7, Type_16bit, "radioButtonNone", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " type " << c.type);
        // The value must be stored before the request is made, since that is when it is read. r
        // dies at the end of each round, so its write-back lands before the next case stores its
        // own value.
        store("FileOptions/Tiff/Compression", c.stored);
        auto r = tiffRequest(c.type);
        EXPECT_TRUE(radio(r, c.button)->isChecked());
        EXPECT_EQ(tiff(r).compression, c.compression);
        // The quality group follows the compression in force, not the stored one: a stored 7 with
        // 16-bit samples ends as 1 and leaves the group disabled.
        EXPECT_EQ(part<QGroupBox>(r, "groupBox_5")->isEnabled(), c.compression == 7);
    }
}

// JPEG data inside TIFF is always interleaved, and only JPEG has a quality.
TEST_F(TiffPanel, JpegForcesInterleavedAndEnablesQuality)
{
    store("FileOptions/Tiff/Compression", 7);
    // Planar 2 conflicts with compression 7, and the compression wins: the request opens with
    // planar 1 and the per-channel button locked.
    store("FileOptions/Tiff/Planar", 2);
    auto r = tiffRequest();
    EXPECT_TRUE(radio(r, "radioButtonJPEG")->isChecked());
    EXPECT_TRUE(part<QGroupBox>(r, "groupBox_5")->isEnabled());
    EXPECT_TRUE(radio(r, "radioButtonContig")->isChecked());
    EXPECT_FALSE(radio(r, "radioButtonPlanar")->isEnabled());
    EXPECT_EQ(tiff(r).planar, 1);

    radio(r, "radioButtonLZW")->click();
    EXPECT_EQ(tiff(r).compression, 5);
    EXPECT_TRUE(radio(r, "radioButtonPlanar")->isEnabled());
    EXPECT_FALSE(part<QGroupBox>(r, "groupBox_5")->isEnabled());
    EXPECT_EQ(tiff(r).planar, 1); // kept until the user chooses per channel

    radio(r, "radioButtonPlanar")->click();
    EXPECT_EQ(tiff(r).planar, 2);
    // The switch to JPEG must change the record and the button together; otherwise the panel would
    // show one layout and the record hold another.
    radio(r, "radioButtonJPEG")->click();
    EXPECT_EQ(tiff(r).compression, 7);
    EXPECT_EQ(tiff(r).planar, 1);
    EXPECT_TRUE(radio(r, "radioButtonContig")->isChecked());

    const std::pair<const char*, int> choices[] = {
        {"radioButtonPB", 32773}, {"radioButtonDeflate", 32946}, {"radioButtonNone", 1}};
    for (const auto& [button, code] : choices) {
        radio(r, button)->click();
        EXPECT_EQ(tiff(r).compression, code) << button;
    }
}

TEST_F(TiffPanel, QualityPairWritesCappedQuality)
{
    store("FileOptions/Tiff/Quality", 60);
    auto r = tiffRequest();
    EXPECT_EQ(part<QSpinBox>(r, "spinBoxQ")->value(), 60);
    part<QSlider>(r, "SliderQ")->setValue(30);
    EXPECT_EQ(part<QSpinBox>(r, "spinBoxQ")->value(), 30);
    EXPECT_EQ(tiff(r).quality, 30u);
    // The slot is called by name to get 400 past the spin box, whose setValue would clamp it to
    // its own range. This tests the cap in the slot itself. If no such slot exists, invokeMethod
    // returns false and the test stops.
    ASSERT_TRUE(QMetaObject::invokeMethod(r->panel, "on_spinBoxQ_valueChanged", Q_ARG(int, 400)));
    EXPECT_EQ(tiff(r).quality, 100u);
}

TEST_F(TiffPanel, DivisionChoosesThePage)
{
    // The pixel count decides: 2236 x 2236 is 4,999,696 and may stay whole, while 2500 x 2000 is
    // exactly 5,000,000 and may not. A stored 0 then turns into strips (1), but a stored 2 keeps
    // its tiles, as only the whole-image choice is barred.
    const struct
    {
        int stored;
        Detail::SizeT<int> size;
        const char* button;
        int division;
        bool wholeEnabled;
    } cases[] = {
        {0, {2236, 2236}, "radioButtonW", 0, true},
        // 5,000,000 pixels: never in one piece.
        {0, {2500, 2000}, "radioButtonS", 1, false},
        {1, {100, 100}, "radioButtonS", 1, true},
        {2, {100, 100}, "radioButtonT", 2, true},
        {2, {2500, 2000}, "radioButtonT", 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " " << c.size.width << "x" << c.size.height);
        store("FileOptions/Tiff/Division", c.stored);
        auto r = tiffRequest(Type_8bit, ColorSpace_RGB, c.size);
        EXPECT_TRUE(radio(r, c.button)->isChecked());
        EXPECT_EQ(tiff(r).division, c.division);
        // The division value doubles as the page index, so the pages must stay in the order whole,
        // strips, tiles.
        EXPECT_EQ(part<QStackedWidget>(r, "stackedWidget")->currentIndex(), c.division);
        EXPECT_EQ(radio(r, "radioButtonW")->isEnabled(), c.wholeEnabled);
    }
    // The last case above wrote 2 back. With 0 stored again the panel opens on the whole image,
    // and the first click, on tiles, is a real change.
    store("FileOptions/Tiff/Division", 0);
    auto r = tiffRequest();
    auto* pages = part<QStackedWidget>(r, "stackedWidget");
    const std::pair<const char*, int> clicks[] = {{"radioButtonT", 2}, {"radioButtonS", 1}, {"radioButtonW", 0}};
    for (const auto& [button, division] : clicks) {
        radio(r, button)->click();
        EXPECT_EQ(tiff(r).division, division) << button;
        EXPECT_EQ(pages->currentIndex(), division) << button;
    }
    // Equal indexes alone would not notice two pages swapped in the form, so the pages are also
    // recognised by the spin boxes they hold.
    EXPECT_EQ(pages->widget(1)->findChild<QSpinBox*>(), part<QSpinBox>(r, "spinBoxRPS"));
    EXPECT_EQ(pages->widget(2)->findChild<QSpinBox*>(QStringLiteral("spinBoxWd")), part<QSpinBox>(r, "spinBoxWd"));
}

// Stored sizes are shown as they will be written: clamped by the spin boxes,
// tiles in multiples of 16, at most 20 rows per strip.
TEST_F(TiffPanel, StoredSizesAreClampedAndWrittenBack)
{
    // Tile sizes are rounded down to a multiple of 16 and capped at 640: 100 gives 6 x 16 = 96,
    // and 10 gives 0. The height may reach 640 although the image is 480 high, so the cap is not
    // the image's height. Text that is no number gives the default of 20 rows.
    const struct
    {
        const char* key;
        QVariant stored;
        const char* spinBox;
        int shown;
    } cases[] = {
        {"FileOptions/Tiff/TileWidth", 1000, "spinBoxWd", 640},
        {"FileOptions/Tiff/TileHeight", 1000, "spinBoxHg", 640},
        {"FileOptions/Tiff/TileWidth", 100, "spinBoxWd", 96},
        {"FileOptions/Tiff/TileHeight", 10, "spinBoxHg", 0},
        {"FileOptions/Tiff/TileWidth", -16, "spinBoxWd", 640}, // a huge unsigned value
        {"FileOptions/Tiff/RowsPerStrip", 5000, "spinBoxRPS", 20},
        {"FileOptions/Tiff/RowsPerStrip", -1, "spinBoxRPS", 20},
        {"FileOptions/Tiff/RowsPerStrip", 8, "spinBoxRPS", 8},
        {"FileOptions/Tiff/RowsPerStrip", 0, "spinBoxRPS", 0},
        {"FileOptions/Tiff/RowsPerStrip", QStringLiteral("many"), "spinBoxRPS", 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.stored.toString().toStdString());
        store(c.key, c.stored);
        {
            // The write-back happens when the request is destroyed, so the inner block must end
            // before the store is read again.
            auto r = tiffRequest();
            EXPECT_EQ(part<QSpinBox>(r, c.spinBox)->value(), c.shown);
            const FileSaveOptionsTiff& t = tiff(r);
            const std::uint32_t field = QLatin1String(c.spinBox) == QLatin1String("spinBoxWd")   ? t.tileWidth
                                        : QLatin1String(c.spinBox) == QLatin1String("spinBoxHg") ? t.tileHeight
                                                                                                 : t.rowsPerStrip;
            EXPECT_EQ(field, std::uint32_t(c.shown));
        }
        EXPECT_EQ(stored(c.key).toInt(), c.shown);
        store(c.key, QVariant()); // back to the default for the next case
    }
}

TEST_F(TiffPanel, TypedSizesBecomeWhatTiffAccepts)
{
    auto r = tiffRequest();
    part<QSpinBox>(r, "spinBoxWd")->setValue(50);
    EXPECT_EQ(tiff(r).tileWidth, 48u);
    part<QSpinBox>(r, "spinBoxHg")->setValue(700); // beyond the range
    EXPECT_EQ(part<QSpinBox>(r, "spinBoxHg")->value(), 640);
    EXPECT_EQ(tiff(r).tileHeight, 640u);
    part<QSpinBox>(r, "spinBoxRPS")->setValue(16);
    EXPECT_EQ(tiff(r).rowsPerStrip, 16u);
    // The limit of 20 rows is not the widget's range, whose maximum stays at 10000: 300 lies
    // within it and is cut to 20 on the way into the record.
    part<QSpinBox>(r, "spinBoxRPS")->setValue(300);
    EXPECT_EQ(tiff(r).rowsPerStrip, 20u);
    EXPECT_EQ(part<QSpinBox>(r, "spinBoxRPS")->maximum(), 10000);
}

TEST_F(TiffPanel, ByteOrder)
{
    // The codes are the letters in ASCII, 0x4D for M and 0x49 for I. A value that is neither, here
    // 0, falls back to II.
    const std::pair<QVariant, const char*> cases[] = {
        {0x4D4D, "radioButtonMM"}, {0x4949, "radioButtonII"}, {0, "radioButtonII"}};
    for (const auto& [value, button] : cases) {
        SCOPED_TRACE(button);
        store("FileOptions/Tiff/Format", value);
        auto r = tiffRequest();
        EXPECT_TRUE(radio(r, button)->isChecked());
    }
    // The loop ended on II, so MM is stored again to make the click on II a real change.
    store("FileOptions/Tiff/Format", 0x4D4D);
    auto r = tiffRequest();
    EXPECT_EQ(tiff(r).byteOrder, 0x4D4D);
    radio(r, "radioButtonII")->click();
    EXPECT_EQ(tiff(r).byteOrder, 0x4949);
    radio(r, "radioButtonMM")->click();
    EXPECT_EQ(tiff(r).byteOrder, 0x4D4D);
}

TEST_F(TiffPanel, LabelAndInvertBlackByColourSpace)
{
    // With true in the store, the box must be checked exactly where it is enabled, which is why
    // both checks in the loop read the same column.
    store("FileOptions/Tiff/InvertGray", true);
    const struct
    {
        ColorSpace space;
        ChannelType type;
        CapsFlags present;
        const char* text;
        bool invertEnabled;
    } cases[] = {
        {ColorSpace_Gray, Type_16bit, CapAlpha, "Gray 16 (Alpha)", true},
        {ColorSpace_RGB, Type_8bit, {}, "RGB 8", false},
        {ColorSpace_CMYK, Type_8bit, {}, "CMYK 8", false},
        {ColorSpace_Lab, Type_16bit, {}, "CIE Lab 16", false},
        {ColorSpace_RGB, Type_double, CapAlpha, "RGB 64 (Alpha)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto r = tiffRequest(c.type, c.space, {64, 64}, c.present);
        EXPECT_EQ(part<QLabel>(r, "LabelCS")->text(), QLatin1String(c.text));
        QCheckBox* invert = part(r, "chInvertGray");
        EXPECT_EQ(invert->isEnabled(), c.invertEnabled);
        EXPECT_EQ(invert->isChecked(), c.invertEnabled);
    }
    // One click must end in false, so the box has to open checked. The colour requests above,
    // which showed it unchecked, must therefore not have written false over the stored true.
    auto gray = tiffRequest(Type_8bit, ColorSpace_Gray);
    part(gray, "chInvertGray")->click();
    EXPECT_FALSE(tiff(gray).invertGray);
}

} // namespace
