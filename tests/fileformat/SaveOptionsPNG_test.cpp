// The PNG panel: the data-format label, the compression pair and what the
// alpha box does to the colour type.

#include "PanelTestSupport.h"

#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace FileFormatTest;

namespace {

using PngPanel = PanelFixture;

// Works only on a request made for Format::PNG, since the cast checks nothing.
FileSaveOptionsPNG& png(const SmartPtr<FileSaveOptionsBase>& request)
{
    return static_cast<FileSaveOptionsPNG&>(*request);
}

TEST_F(PngPanel, LabelNamesColourTypeAndDepth)
{
    store("FileOptions/PNG/UsedAlpha", true);
    // A palette image reads "Palette 8" even with alpha present, without the suffix that Gray and
    // RGB get. Float data falls back to 8 bits.
    const struct
    {
        ColorSpace space;
        ChannelType type;
        CapsFlags present;
        const char* text;
    } cases[] = {
        {ColorSpace_RGB, Type_16bit, CapAlpha, "RGB 16 (Alpha)"},
        {ColorSpace_RGB, Type_8bit, {}, "RGB 8"},
        {ColorSpace_Gray, Type_8bit, {}, "Gray 8"},
        {ColorSpace_Gray, Type_16bit, CapAlpha, "Gray 16 (Alpha)"},
        {ColorSpace_Indexed, Type_8bit, CapAlpha, "Palette 8"},
        // Every other type is written with 8 bits.
        {ColorSpace_Lab, Type_float, {}, "RGB 8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto r = request(Format::PNG, c.space, c.type, c.present);
        EXPECT_EQ(part<QLabel>(r, "label")->text(), QLatin1String(c.text));
    }
}

TEST_F(PngPanel, AlphaBoxChangesTheColourTypeButNotTheLabel)
{
    store("FileOptions/PNG/UsedAlpha", true);
    // These are the colour type numbers of the PNG format: 6 and 2 for RGB with and without alpha,
    // 4 and 0 for gray. A palette image stays at 3 either way, because PNG keeps its transparency
    // outside the colour type.
    const struct
    {
        ColorSpace space;
        int withAlpha;
        int withoutAlpha;
    } cases[] = {{ColorSpace_RGB, 6, 2}, {ColorSpace_Gray, 4, 0}, {ColorSpace_Indexed, 3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.space);
        auto r = request(Format::PNG, c.space, Type_8bit, CapAlpha);
        // The label is read before the first click, so the comparison below shows that the box
        // does not touch it.
        const QString label = part<QLabel>(r, "label")->text();
        EXPECT_EQ(png(r).colorType, c.withAlpha);
        part(r, "chAlpha")->click();
        EXPECT_EQ(png(r).colorType, c.withoutAlpha);
        EXPECT_EQ(part<QLabel>(r, "label")->text(), label);
        part(r, "chAlpha")->click();
        EXPECT_EQ(png(r).colorType, c.withAlpha);
    }
}

// A stored level below 0 passes the record; the spin box clamps it and the
// clamped level is what the request and the store then hold.
TEST_F(PngPanel, StoredCompressionIsShownAndWrittenBackInRange)
{
    // The ends of the range are 0 and 9, so -300 becomes 0 and 12 becomes 9. Text that is no
    // number gives 6.
    const struct
    {
        QVariant stored;
        int level;
    } cases[] = {{-1, 0}, {-300, 0}, {12, 9}, {6, 6}, {QStringLiteral("fast"), 6}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        store("FileOptions/PNG/Compression", c.stored);
        {
            // The request has to be gone before the store is read again, because that is when its
            // values are written back.
            auto r = request(Format::PNG, ColorSpace_RGB, Type_8bit, {});
            EXPECT_EQ(part<QSpinBox>(r, "spinBoxCompr")->value(), c.level);
            EXPECT_EQ(part<QSlider>(r, "SliderCompr")->value(), c.level);
            EXPECT_EQ(png(r).compression, c.level);
        }
        // Even an untouched panel corrects a bad setting: after a stored 12 the store now holds 9.
        EXPECT_EQ(stored("FileOptions/PNG/Compression").toInt(), c.level);
    }
}

TEST_F(PngPanel, SliderAndSpinBoxMoveTogether)
{
    auto r = request(Format::PNG, ColorSpace_RGB, Type_8bit, {});
    auto* spin = part<QSpinBox>(r, "spinBoxCompr");
    auto* slider = part<QSlider>(r, "SliderCompr");
    // Each control is moved once, with different levels, so a link that works in one direction
    // only would leave an old value behind.
    slider->setValue(3);
    EXPECT_EQ(spin->value(), 3);
    EXPECT_EQ(png(r).compression, 3);
    spin->setValue(8);
    EXPECT_EQ(slider->value(), 8);
    EXPECT_EQ(png(r).compression, 8);
}

TEST_F(PngPanel, BoxesEditTheirFields)
{
    auto r = request(Format::PNG, ColorSpace_RGB, Type_8bit, CapProfile);
    part(r, "chInterlaced")->click();
    part(r, "chResolution")->click();
    EXPECT_TRUE(png(r).interlaced);
    EXPECT_TRUE(png(r).resolution);
    // The click below must uncheck the box, so the test stops here if it did not start checked.
    ASSERT_TRUE(part(r, "chProfile")->isChecked());
    part(r, "chProfile")->click();
    EXPECT_FALSE(r->ActualUsedProfile());
    // A second click has to clear the field again, which a handler that only ever sets it would
    // fail.
    part(r, "chInterlaced")->click();
    EXPECT_FALSE(png(r).interlaced);
}

} // namespace
