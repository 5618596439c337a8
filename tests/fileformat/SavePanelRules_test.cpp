// What the four save-option panels share: the warning row and the warning
// icons on the boxes of lost features, the alpha box, the warning picture,
// translated form texts and room for every text at this platform's fonts.

#include "PanelTestSupport.h"

#include "FileFormatPictures.h"

#include "appframework/TavilApplication.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLayout>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace FileFormatTest;

namespace {

using SavePanels = PanelFixture;

// The alpha-box tests below name three formats instead of using this list, as the JPEG panel has
// no such box.
const Format kAllFormats[] = {Format::BMP, Format::Jpeg, Format::PNG, Format::Tiff};

TEST_F(SavePanels, WarningRowAndIconsShowWhatIsLost)
{
    // Alpha must be stored as used: a stored false would itself set LostAlpha, and cases that
    // expect no warning would show one. JPEG needs no entry, having no alpha box.
    store("FileOptions/BMP/UsedAlpha", true);
    store("FileOptions/PNG/UsedAlpha", true);
    store("FileOptions/Tiff/UsedAlpha", true);
    const struct
    {
        Format format;
        CapsFlags present;
        LostFlags lost;
        bool row;
        std::vector<const char*> markedBoxes;
    } cases[] = {
        {Format::BMP, CapAlpha, {}, false, {}},
        // BMP keeps no profile: the row tells, the disabled box carries nothing.
        {Format::BMP, CapAlpha | CapProfile, LostProfile, true, {}},
        // JPEG has no alpha box: only the row tells that the alpha goes.
        {Format::Jpeg, CapAlpha, LostAlpha, true, {}},
        {Format::Jpeg, CapProfile | CapExif, LostProfile | LostExif, true, {"chProfile", "chExif"}},
        {Format::Jpeg, CapProfile | CapExif, {}, false, {}},
        {Format::PNG, CapAlpha | CapProfile, LostProfile, true, {"chProfile"}},
        {Format::PNG, CapAlpha, {}, false, {}},
        {Format::Tiff, CapExif, LostExif, true, {"chExif"}},
        {Format::Tiff, CapProfile | CapExif, LostProfile | LostExif, true, {"chProfile", "chExif"}},
        {Format::Tiff, CapAlpha | CapProfile, {}, false, {}},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << index++ << " " << formatName(c.format));
        auto r = request(c.format, ColorSpace_RGB, Type_8bit, c.present, c.lost);
        EXPECT_EQ(warningShown(r), c.row);
        for (const char* name : {"chAlpha", "chProfile", "chExif"}) {
            // findChild is used because a box may be absent, as chAlpha is on the JPEG panel. The
            // else branch then makes sure that the case expects no icon on it.
            auto* box = r->panel->findChild<QCheckBox*>(QLatin1String(name));
            const bool expected = std::find_if(c.markedBoxes.begin(), c.markedBoxes.end(), [&](const char* m) {
                                      // The texts are compared, since two char pointers to equal
                                      // text need not be equal themselves.
                                      return QLatin1String(m) == QLatin1String(name);
                                  }) != c.markedBoxes.end();
            if (box)
                EXPECT_EQ(marked(box), expected) << name;
            else
                EXPECT_FALSE(expected) << name;
        }
    }
}

TEST_F(SavePanels, ProfileAndExifBoxesOnlyForWhatTheImageHasAndTheFormatKeeps)
{
    store("FileOptions/Jpeg/UsedProfile", true);
    store("FileOptions/Jpeg/UsedExif", true);
    store("FileOptions/Tiff/UsedProfile", false);
    store("FileOptions/Tiff/UsedExif", true);
    // A box is enabled only if the image has the feature, the codec does not report it lost and
    // the format keeps it; the BMP case reports no loss and is still disabled. Whether an enabled
    // box is checked comes from the store, as the two TIFF cases show.
    const struct
    {
        Format format;
        CapsFlags present;
        LostFlags lost;
        const char* box;
        bool enabled;
        bool checked;
    } cases[] = {
        {Format::Jpeg, CapProfile, {}, "chProfile", true, true},
        // Stored as used, yet nothing to keep: disabled and unchecked.
        {Format::Jpeg, {}, {}, "chExif", false, false},
        {Format::Jpeg, CapExif, LostExif, "chExif", false, false},
        {Format::Tiff, CapProfile, {}, "chProfile", true, false},
        {Format::Tiff, CapExif, {}, "chExif", true, true},
        {Format::BMP, CapProfile, {}, "chProfile", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << formatName(c.format) << " " << c.box);
        auto r = request(c.format, ColorSpace_RGB, Type_8bit, c.present, c.lost);
        QCheckBox* box = part(r, c.box);
        EXPECT_EQ(box->isEnabled(), c.enabled);
        EXPECT_EQ(box->isChecked(), c.checked);
    }
    // A click changes the used flag only.
    auto jpeg = request(Format::Jpeg, ColorSpace_RGB, Type_8bit, CapProfile | CapExif);
    part(jpeg, "chProfile")->click();
    EXPECT_FALSE(jpeg->UsedProfile());
    // Two JPEG requests above had no EXIF to keep and showed the box unchecked. The flag must
    // still be true here, so the stored choice has to survive a request that can't use it.
    EXPECT_TRUE(jpeg->UsedExif());
    // Leaving out the profile is a choice and counts as no loss, unlike leaving out alpha: it sets
    // no flag and no icon.
    EXPECT_EQ(jpeg->lost, LostFlags());
    EXPECT_FALSE(marked(part(jpeg, "chProfile")));
}

// Unchecking the alpha box loses the alpha (flattened on save), marks the box
// and shows the row; checking it again takes all that back, except the row
// while something else is lost.
TEST_F(SavePanels, AlphaBoxSetsLostAlphaIconAndRow)
{
    for (Format format : {Format::BMP, Format::PNG, Format::Tiff}) {
        for (LostFlags otherLoss : {LostFlags(), LostFlags(LostProfile)}) {
            SCOPED_TRACE(testing::Message() << formatName(format) << " other loss " << otherLoss.toInt());
            // This test stores nothing, so the alpha starts as used by default. The second click
            // below restores that before r writes back, and the next round for the same format
            // relies on it.
            auto r = request(format, ColorSpace_RGB, Type_8bit, CapAlpha | CapProfile, otherLoss);
            QCheckBox* alpha = part(r, "chAlpha");
            ASSERT_TRUE(alpha->isEnabled());
            ASSERT_TRUE(alpha->isChecked());
            alpha->click();
            EXPECT_FALSE(r->UsedAlpha());
            EXPECT_TRUE(r->lost.testFlag(LostAlpha));
            EXPECT_TRUE(marked(alpha));
            EXPECT_TRUE(warningShown(r));
            alpha->click();
            EXPECT_TRUE(r->ActualUsedAlpha());
            EXPECT_FALSE(r->lost.testFlag(LostAlpha));
            EXPECT_FALSE(marked(alpha));
            // With LostProfile as the other loss the row has to stay: hiding it whenever the alpha
            // box is checked would conceal a loss that remains.
            EXPECT_EQ(warningShown(r), bool(otherLoss));
        }
    }
}

TEST_F(SavePanels, AlphaBoxWithoutAlphaIsDisabledAndLosesNothing)
{
    for (Format format : {Format::BMP, Format::PNG, Format::Tiff}) {
        SCOPED_TRACE(formatName(format));
        // A codec's LostAlpha means nothing when the image has no alpha.
        auto r = request(format, ColorSpace_RGB, Type_8bit, {}, LostAlpha);
        EXPECT_FALSE(part(r, "chAlpha")->isEnabled());
        EXPECT_FALSE(part(r, "chAlpha")->isChecked());
        // The flag must be gone from the record itself, not just ignored by the panel, so that
        // whoever reads lost afterwards sees no alpha loss either.
        EXPECT_FALSE(r->lost.testFlag(LostAlpha));
        EXPECT_FALSE(warningShown(r));
    }
}

// Stored "UsedAlpha" false: the panel opens with the alpha already lost.
TEST_F(SavePanels, AlphaStoredUnusedOpensMarked)
{
    for (Format format : {Format::BMP, Format::PNG, Format::Tiff}) {
        SCOPED_TRACE(formatName(format));
        // The bytes behind qPrintable live only until the end of the statement, so the key is
        // built inside the call and not kept in a pointer.
        store(qPrintable(QStringLiteral("FileOptions/%1/UsedAlpha").arg(QLatin1String(formatName(format)))), false);
        auto r = request(format, ColorSpace_RGB, Type_8bit, CapAlpha);
        EXPECT_FALSE(part(r, "chAlpha")->isChecked());
        EXPECT_TRUE(marked(part(r, "chAlpha")));
        EXPECT_TRUE(r->lost.testFlag(LostAlpha));
        EXPECT_TRUE(warningShown(r));
    }
}

TEST_F(SavePanels, WarningRowIsWhiteBoldAndCarriesTheSign)
{
    for (Format format : kAllFormats) {
        SCOPED_TRACE(formatName(format));
        auto r = request(format, ColorSpace_RGB, Type_8bit, CapAlpha, LostAlpha | LostProfile);
        auto* sign = part<QLabel>(r, "labelAt");
        auto* text = part<QLabel>(r, "labelAttention");
        EXPECT_EQ(text->text(), QStringLiteral(" Attention!  Saving with loss of data!"));
        EXPECT_TRUE(text->font().bold());
        for (QLabel* label : {sign, text}) {
            // A label fills its background only with autoFillBackground set, so a white palette
            // alone is not enough. All three colour groups are checked because the row must stay
            // white when the window is inactive or the panel disabled.
            EXPECT_TRUE(label->autoFillBackground());
            for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                EXPECT_EQ(label->palette().color(group, label->backgroundRole()), QColor(Qt::white));
        }
        const QPixmap picture = sign->pixmap();
        ASSERT_FALSE(picture.isNull());
        // Both sides are brought to one format, as QImage compares the format along with the
        // pixels.
        EXPECT_EQ(picture.toImage().convertToFormat(QImage::Format_ARGB32),
                  QImage(QStringLiteral(":/png/Warning.png")).convertToFormat(QImage::Format_ARGB32));
        // For JPEG the lower and upper bounds meet at 14, which fixes the label at the width of
        // the picture. For the other formats the bounds leave room between 12 and 14.
        EXPECT_GE(sign->minimumWidth(), format == Format::Jpeg ? 14 : 12);
        EXPECT_GE(sign->minimumHeight(), 12);
        EXPECT_LE(sign->maximumWidth(), 14);
        EXPECT_LE(sign->maximumHeight(), 14);
    }
}

TEST(WarningPicture, BundleHoldsWhatTheGeneratorDraws)
{
    app();
    const QImage bundled = QImage(QStringLiteral(":/png/Warning.png")).convertToFormat(QImage::Format_ARGB32);
    // The path is relative, so the picture is found only when the test runs from the directory
    // that holds resources/.
    const QImage committed =
        QImage(QStringLiteral("resources/fileformat/png/Warning.png")).convertToFormat(QImage::Format_ARGB32);
    // A picture that can't be loaded is a null image of size 0 x 0. This check catches that case,
    // since two null images would compare as equal below.
    EXPECT_EQ(bundled.size(), QSize(14, 14));
    EXPECT_TRUE(bundled == Pictures::warningSign().convertToFormat(QImage::Format_ARGB32))
        << "regenerate resources/ with make_pictures";
    EXPECT_TRUE(committed == bundled);
}

// Legible at its size: a dark bar and dot, two pixels wide, parted by a light
// row, on an amber ground, with clear corners.
TEST(WarningPicture, ExclamationMarkStandsOutOnAmber)
{
    app();
    const QImage sign = QImage(QStringLiteral(":/png/Warning.png")).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(sign.size(), QSize(14, 14));
    // No pixel can pass as both dark and amber: the darkest colour that amber admits, 201, 151, 0,
    // has a gray value of 144, far above the limit of 60.
    const auto dark = [&](int x, int y) { return qAlpha(sign.pixel(x, y)) == 255 && qGray(sign.pixel(x, y)) < 60; };
    const auto amber = [&](int x, int y) {
        const QRgb p = sign.pixel(x, y);
        return qAlpha(p) == 255 && qRed(p) > 200 && qGreen(p) > 150 && qBlue(p) < 80;
    };
    // Rows 5 to 8 are the bar, 9 is the gap, 10 and 11 are the dot, and 12 is ground again.
    for (int x : {6, 7}) {
        for (int y : {5, 6, 7, 8, 10, 11})
            EXPECT_TRUE(dark(x, y)) << x << "," << y;
        EXPECT_TRUE(amber(x, 9)) << "gap at " << x;
        EXPECT_TRUE(amber(x, 12)) << "below the dot at " << x;
    }
    // Columns 5 and 8 touch the mark at 6 and 7, so amber there holds it to two pixels in width.
    // Row 9 is left out because it is the gap.
    for (int y : {6, 7, 8, 10, 11}) {
        EXPECT_TRUE(amber(5, y)) << "left of the mark at " << y;
        EXPECT_TRUE(amber(8, y)) << "right of the mark at " << y;
    }
    for (QPoint corner : {QPoint(0, 0), QPoint(13, 0)})
        EXPECT_EQ(qAlpha(sign.pixel(corner)), 0);
}

// Form texts come from the catalogue in the form class's context; the
// data-format label is composed at run time and stays as it is.
TEST_F(SavePanels, FormTextsAreTranslatedInTheFormContext)
{
    QTranslator german;
    ASSERT_TRUE(TavilApplication::loadTranslator(german, QStringLiteral("de"), QStringLiteral("tavillib")));
    // The translator must be installed before the panels are made, as a form looks its texts up
    // while it is being set up.
    QCoreApplication::installTranslator(&german);
    const struct
    {
        Format format;
        const char* object;
        QString text;
    } cases[] = {
        {Format::BMP, "chCompress", QStringLiteral("Komprimieren (RLE)")},
        {Format::Jpeg, "label", QStringLiteral("Qualität")},
        {Format::PNG, "label_2", QStringLiteral("Kompression")},
        {Format::PNG, "chResolution", QStringLiteral("Auflösung")},
        {Format::Tiff, "radioButtonT", QStringLiteral("Kacheln")},
        {Format::Tiff, "chInvertGray", QStringLiteral("Schwarz umkehren")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        auto r = request(c.format, ColorSpace_RGB, Type_8bit, CapAlpha, LostAlpha);
        // The objects are check boxes, labels and a radio button. QLabel and QAbstractButton share
        // no base class with a text() method, but both have a text property, so one line can read
        // them all.
        EXPECT_EQ(part<QWidget>(r, c.object)->property("text").toString(), c.text);
        EXPECT_EQ(part<QGroupBox>(r, "groupBox")->title(), QStringLiteral("Optionen"));
        EXPECT_EQ(part<QLabel>(r, "labelAttention")->text(),
                  QStringLiteral(" Achtung!  Beim Speichern gehen Daten verloren!"));
    }
    // The German translator is still installed here, so the unchanged text shows that the composed
    // label passes it by.
    auto tiff = request(Format::Tiff, ColorSpace_Lab, Type_16bit, {});
    EXPECT_EQ(part<QLabel>(tiff, "LabelCS")->text(), QStringLiteral("CIE Lab 16"));
    QCoreApplication::removeTranslator(&german);
}

// Every caption, box and button gets at least the room its text asks for
// when the panel takes its preferred size, in every language: nothing is
// crushed or clipped with this platform's fonts.
TEST_F(SavePanels, EveryTextFitsAtThePreferredSize)
{
    for (const char* language : {"en", "de", "fr", "ru", "jp"}) {
        QTranslator translator;
        ASSERT_TRUE(TavilApplication::loadTranslator(translator, QLatin1String(language), QStringLiteral("tavillib")));
        QCoreApplication::installTranslator(&translator);
        for (Format format : kAllFormats) {
            SCOPED_TRACE(testing::Message() << language << " " << formatName(format));
            // LostProfile brings up the warning row, so its long text is measured in each language
            // too.
            auto r = request(format, ColorSpace_RGB, Type_8bit, CapAlpha | CapProfile | CapExif, LostProfile);
            QWidget* panel = r->panel;
            panel->show();
            panel->adjustSize();
            for (QWidget* widget : panel->findChildren<QWidget*>()) {
                // Only labels and buttons are measured. isVisibleTo leaves out those that would
                // stay hidden with the panel shown, such as the ones on a stacked page that is not
                // in front.
                if (!(qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget)) ||
                    !widget->isVisibleTo(panel))
                    continue;
                // A label's hint is first cut to its maximum size, because no layout can give it
                // more; the warning sign, for one, is held to 14 pixels. Buttons must get their
                // full hint, and the minimum hint is the floor for both.
                const QSize needed = widget->minimumSizeHint().expandedTo(
                    qobject_cast<QLabel*>(widget) ? widget->sizeHint().boundedTo(widget->maximumSize()) : widget->sizeHint());
                EXPECT_GE(widget->width(), needed.width()) << qPrintable(widget->objectName());
                EXPECT_GE(widget->height(), needed.height()) << qPrintable(widget->objectName());
            }
            // A group box draws its title itself, so no label in the loop above accounts for it.
            for (auto* group : panel->findChildren<QGroupBox*>())
                EXPECT_GE(group->width(), group->minimumSizeHint().width()) << qPrintable(group->objectName());
        }
        // Qt asks the latest translator first and then the older ones, so one left installed would
        // fill gaps in the next language with its own texts.
        QCoreApplication::removeTranslator(&translator);
    }
}

} // namespace
