// The BMP panel: depth follows the alpha box for Gray and RGB data, run-length
// compression only for Gray and Indexed data and never with top-down rows.

#include "PanelTestSupport.h"

#include "fileformat/SaveOptionsBMP.h"

#include <gtest/gtest.h>

using namespace FileFormatTest;

namespace {

using BmpPanel = PanelFixture;

// The cast is unchecked: the request must have been made for Format::BMP. The reference is valid
// only as long as the request lives.
FileSaveOptionsBMP& bmp(const SmartPtr<FileSaveOptionsBase>& request)
{
    return static_cast<FileSaveOptionsBMP&>(*request);
}

// Gray with alpha is written as 32 bits with its alpha, or flattened into
// the 8-bit palette image: never 8 bits with the alpha simply dropped.
TEST_F(BmpPanel, DepthFollowsTheAlphaBox)
{
    // The two depths are those with the alpha box checked and unchecked. Gray goes from 32 to 8
    // bits and RGB from 32 to 24.
    const struct
    {
        ColorSpace space;
        int checkedBits;
        int uncheckedBits;
    } cases[] = {{ColorSpace_Gray, 32, 8}, {ColorSpace_RGB, 32, 24}};
    for (const auto& c : cases) {
        for (bool storedUsed : {true, false}) {
            SCOPED_TRACE(testing::Message() << "space " << c.space << " stored used " << storedUsed);
            // The setting must be stored before the request is made, because the new panel takes
            // its first state from it.
            store("FileOptions/BMP/UsedAlpha", storedUsed);
            auto r = request(Format::BMP, c.space, Type_8bit, CapAlpha);
            QCheckBox* alpha = part(r, "chAlpha");
            // The box, the depth and the lost flag are checked together after each click, since a
            // panel that updates only one of them would save something other than it shows.
            const auto expectState = [&](bool checked) {
                EXPECT_EQ(alpha->isChecked(), checked);
                EXPECT_EQ(bmp(r).bitsPerPixel, checked ? c.checkedBits : c.uncheckedBits);
                EXPECT_EQ(r->lost.testFlag(LostAlpha), !checked);
            };
            expectState(storedUsed);
            // Two clicks from either starting state cover both directions and the return to the
            // stored choice.
            alpha->click();
            expectState(!storedUsed);
            alpha->click();
            expectState(storedUsed);
        }
    }
}

TEST_F(BmpPanel, WithoutAlphaTheDepthStays)
{
    const std::pair<ColorSpace, int> cases[] = {{ColorSpace_Gray, 8}, {ColorSpace_RGB, 24}, {ColorSpace_Indexed, 8}};
    for (const auto& [space, bits] : cases) {
        SCOPED_TRACE(space);
        // With no alpha in the image the box is disabled and the depth is that of the unchecked
        // state: 8 for Gray, 24 for RGB.
        auto r = request(Format::BMP, space, Type_8bit, {});
        EXPECT_FALSE(part(r, "chAlpha")->isEnabled());
        EXPECT_EQ(bmp(r).bitsPerPixel, bits);
    }
}

TEST_F(BmpPanel, CompressAndFlipNeverStayTogether)
{
    store("FileOptions/BMP/Flipped", true);
    // Gray is used because compression has to be possible here; for RGB the compress box would be
    // disabled and could not push the flip out.
    auto r = request(Format::BMP, ColorSpace_Gray, Type_8bit, {});
    QCheckBox* compress = part(r, "chCompress");
    QCheckBox* flip = part(r, "chFlip");
    ASSERT_TRUE(flip->isChecked());
    ASSERT_TRUE(compress->isEnabled());

    // Checking one box unchecks the other, and the fields of the request must follow both changes,
    // not just the clicked one.
    compress->click();
    EXPECT_TRUE(compress->isChecked());
    EXPECT_TRUE(bmp(r).compress);
    EXPECT_FALSE(flip->isChecked());
    EXPECT_FALSE(bmp(r).flipped);

    flip->click();
    EXPECT_TRUE(flip->isChecked());
    EXPECT_TRUE(bmp(r).flipped);
    EXPECT_FALSE(compress->isChecked());
    EXPECT_FALSE(bmp(r).compress);

    // Unchecking one leaves the other as it is.
    flip->click();
    EXPECT_FALSE(bmp(r).flipped);
    EXPECT_FALSE(bmp(r).compress);
}

TEST_F(BmpPanel, CompressOnlyForPaletteImages)
{
    // The stored wish is on for all four spaces, but it may only take effect where compression is
    // possible. For RGB and Lab the box is disabled and also unchecked.
    store("FileOptions/BMP/Compress", true);
    const std::pair<ColorSpace, bool> cases[] = {
        {ColorSpace_Gray, true}, {ColorSpace_Indexed, true}, {ColorSpace_RGB, false}, {ColorSpace_Lab, false}};
    for (const auto& [space, possible] : cases) {
        SCOPED_TRACE(space);
        auto r = request(Format::BMP, space, Type_8bit, {});
        EXPECT_EQ(part(r, "chCompress")->isEnabled(), possible);
        EXPECT_EQ(part(r, "chCompress")->isChecked(), possible);
        EXPECT_EQ(bmp(r).compress, possible);
        EXPECT_FALSE(part(r, "chProfile")->isEnabled()); // BMP keeps no profile
    }
}

TEST_F(BmpPanel, LabelReadsRgb8WhateverTheSpace)
{
    // Gray data reads "RGB 8" as well, although it is written with 8 bits per pixel, so the label
    // cannot be used to tell the depth.
    const struct
    {
        ColorSpace space;
        CapsFlags present;
        const char* text;
    } cases[] = {
        {ColorSpace_RGB, {}, "RGB 8"},
        {ColorSpace_Gray, {}, "RGB 8"},
        {ColorSpace_RGB, CapAlpha, "RGB 8 (Alpha)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto r = request(Format::BMP, c.space, Type_8bit, c.present);
        auto* label = part<QLabel>(r, "label");
        EXPECT_EQ(label->text(), QLatin1String(c.text));
        EXPECT_TRUE(label->font().bold());
        EXPECT_EQ(label->alignment(), Qt::AlignCenter);
        // Unchecking the alpha keeps the label: it names what the image holds.
        if (c.present)
            part(r, "chAlpha")->click();
        EXPECT_EQ(label->text(), QLatin1String(c.text));
    }
}

TEST_F(BmpPanel, ChoicesAreStoredWhenTheRequestGoes)
{
    {
        // The inner scope matters: the choices are written to the store when the request is
        // destroyed, not at the click.
        auto r = request(Format::BMP, ColorSpace_RGB, Type_8bit, CapAlpha);
        part(r, "chAlpha")->click();
        part(r, "chFlip")->click();
    }
    // One click each turns the alpha off and the flip on, so both boxes end in a state other than
    // their first and a store that was not written would be noticed.
    EXPECT_FALSE(stored("FileOptions/BMP/UsedAlpha").toBool());
    EXPECT_TRUE(stored("FileOptions/BMP/Flipped").toBool());
    auto next = request(Format::BMP, ColorSpace_RGB, Type_8bit, CapAlpha);
    EXPECT_FALSE(part(next, "chAlpha")->isChecked());
    EXPECT_TRUE(part(next, "chFlip")->isChecked());
}

// The request owns its panel until a dialog takes it.
TEST_F(BmpPanel, RequestDeletesItsLoosePanelOnly)
{
    QPointer<QWidget> loose;
    {
        // A QPointer turns null when its widget is deleted, so it can be asked safely after the
        // request has gone.
        auto r = request(Format::BMP, ColorSpace_RGB, Type_8bit, {});
        loose = r->panel.data();
        ASSERT_FALSE(loose.isNull());
    }
    EXPECT_TRUE(loose.isNull());

    QWidget dialog;
    QPointer<QWidget> placed;
    {
        auto r = request(Format::BMP, ColorSpace_RGB, Type_8bit, {});
        placed = r->panel.data();
        // With a parent set, the dialog owns the panel and deletes it. The request must then leave
        // it alone, or it would be deleted twice.
        placed->setParent(&dialog);
    }
    EXPECT_FALSE(placed.isNull());
}

} // namespace
