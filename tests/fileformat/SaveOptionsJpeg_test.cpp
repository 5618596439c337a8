// The JPEG panel: the data-format label, the Exif box and the quality pair.

#include "PanelTestSupport.h"

#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace FileFormatTest;

namespace {

using JpegPanel = PanelFixture;

// Unchecked, so the request must come from Format::Jpeg; the result must not outlive it.
FileSaveOptionsJpeg& jpeg(const SmartPtr<FileSaveOptionsBase>& request)
{
    return static_cast<FileSaveOptionsJpeg&>(*request);
}

TEST_F(JpegPanel, LabelNamesTheCompressorsColourModel)
{
    // Lab data has no label of its own and reads "RGB 8", while Gray and CMYK keep their names.
    const struct
    {
        ColorSpace space;
        CapsFlags present;
        const char* text;
    } cases[] = {
        {ColorSpace_Gray, {}, "Gray 8"},      {ColorSpace_CMYK, {}, "CMYK 8"},
        {ColorSpace_RGB, {}, "RGB 8"},        {ColorSpace_Lab, {}, "RGB 8"},
        {ColorSpace_RGB, CapAlpha, "RGB 8 (Alpha)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // An image with alpha also reports LostAlpha, as JPEG cannot keep it. The label names the
        // alpha all the same, because it describes the image and not the file.
        auto r = request(Format::Jpeg, c.space, Type_8bit, c.present, c.present ? LostFlags(LostAlpha) : LostFlags());
        EXPECT_EQ(part<QLabel>(r, "lbColorSpace")->text(), QLatin1String(c.text));
    }
}

TEST_F(JpegPanel, ExifBoxFollowsTheImage)
{
    // The stored choice counts only when the image has Exif data. Without it, a stored true still
    // gives a disabled and unchecked box.
    const struct
    {
        CapsFlags present;
        bool storedUsed;
        bool enabled;
        bool checked;
    } cases[] = {
        {{}, true, false, false},
        {{}, false, false, false},
        {CapExif, true, true, true},
        {CapExif, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "present " << c.present.toInt() << " stored " << c.storedUsed);
        store("FileOptions/Jpeg/UsedExif", c.storedUsed);
        auto r = request(Format::Jpeg, ColorSpace_RGB, Type_8bit, c.present);
        EXPECT_EQ(part(r, "chExif")->isEnabled(), c.enabled);
        EXPECT_EQ(part(r, "chExif")->isChecked(), c.checked);
    }
    store("FileOptions/Jpeg/UsedExif", true);
    auto r = request(Format::Jpeg, ColorSpace_RGB, Type_8bit, CapExif);
    // The first click turns the checked box off and the second turns it on again, and the request
    // has to follow both times.
    part(r, "chExif")->click();
    EXPECT_FALSE(r->UsedExif());
    part(r, "chExif")->click();
    EXPECT_TRUE(r->ActualUsedExif());
}

TEST_F(JpegPanel, QualityStaysInRangeAndInStep)
{
    store("FileOptions/Jpeg/Quality", 72);
    auto r = request(Format::Jpeg, ColorSpace_RGB, Type_8bit, {});
    auto* spin = part<QSpinBox>(r, "spinBoxQ");
    auto* slider = part<QSlider>(r, "SliderQ");
    EXPECT_EQ(spin->value(), 72);
    EXPECT_EQ(slider->value(), 72);
    EXPECT_EQ(jpeg(r).quality, 72u);

    // The change is made once from the slider and once from the spin box, since each has to carry
    // the other and the field along.
    slider->setValue(40);
    EXPECT_EQ(spin->value(), 40);
    EXPECT_EQ(jpeg(r).quality, 40u);

    // QSpinBox clamps what setValue is given, so the slider and the field receive 100 and never
    // see 150.
    spin->setValue(150); // beyond the range: the box holds 100
    EXPECT_EQ(spin->value(), 100);
    EXPECT_EQ(slider->value(), 100);
    EXPECT_EQ(jpeg(r).quality, 100u);

    // Whatever reaches the slot is stored capped.
    spin->setValue(10);
    // Calling the slot by name gets round the range of the spin box. The value was set to 10 just
    // before, so the 100 found afterwards can only come from the slot. The call returns false if
    // no such slot exists, hence the assertion.
    ASSERT_TRUE(QMetaObject::invokeMethod(r->panel, "on_spinBoxQ_valueChanged", Q_ARG(int, 150)));
    EXPECT_EQ(jpeg(r).quality, 100u);
}

TEST_F(JpegPanel, StoredQualityOutOfRangeShowsAsHundred)
{
    // A value below the range also becomes 100 and not the lower end, and so does text that is no
    // number: -5 and "best" end up like 250.
    for (const QVariant& value : {QVariant(250), QVariant(-5), QVariant(QStringLiteral("best"))}) {
        SCOPED_TRACE(value.toString().toStdString());
        store("FileOptions/Jpeg/Quality", value);
        auto r = request(Format::Jpeg, ColorSpace_RGB, Type_8bit, {});
        EXPECT_EQ(part<QSpinBox>(r, "spinBoxQ")->value(), 100);
        EXPECT_EQ(jpeg(r).quality, 100u);
    }
}

} // namespace
