// Opening an image: the working size, the 8-bit RGBA source with its
// profile, the resets, the save question first, broken files and
// cancelled dialogs.

#include "FileWindowTest.h"

#include "app/WorkingSize.h"
#include "cmm/ProfileRegistry.h"
#include "fileformat/FileFormatManager.h"
#include "tests/codecs/PngTestFiles.h"
#include "tests/codecs/TiffFixtures.h"
#include "view/FastViewport.h"
#include "view/ImageWindow.h"
#include "tests/support/SharedMaterial.h"

#include <QApplication>
#include <QBuffer>
#include <QMessageBox>
#include <QTest>

namespace {

using AppTest::FileWindowTest;
using Tavil::Detail::RectT;
using Tavil::Detail::SizeT;
using namespace Tavil::DataStorage;

struct ShrinkCase
{
    SizeT<int> size;
    // The limit counts in units of 2^20 pixels. For 3000 × 2000 at 1.5 that is 1572864 of 6000000
    // pixels; the root of the ratio is 0.512, and both sides scale by it to 1536 and 1024.
    double limit;
    SizeT<int> working;
};

TEST(WorkingSize, ShrinksAboveTheLimitOnly)
{
    // The rows sit around the edges of the rule. At 6.0 the limit is 6291456 pixels, so 6000000
    // stay as they are. 1280 × 1229 exceeds 1572864 by 256 pixels, but its sides scale to about
    // 1279.9 and 1228.9 and round back. For 100000 × 1 the factor is about 0.00324: the long side
    // gives 324, while the short one would round to 0 and is held at 1.
    const ShrinkCase cases[] = {
        {{3000, 2000}, 1.5, {1536, 1024}},
        {{1536, 1024}, 1.5, {1536, 1024}},  // exactly 1.5 × 2^20 pixels
        {{1280, 1229}, 1.5, {1280, 1229}},  // just over, but rounds back to itself
        {{3872, 2403}, 1.5, {1592, 988}},
        {{3000, 2000}, 6.0, {3000, 2000}},
        {{4000, 3000}, 0.75, {1024, 768}},
        {{100000, 1}, 0.000001, {324, 1}}, // never an empty side
        {{3000, 2000}, 0.0, {1536, 1024}},  // a limit that is no limit counts as the default
        {{3000, 2000}, -4.0, {1536, 1024}},
    };
    for (const ShrinkCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width << "x" << c.size.height << " limit " << c.limit);
        EXPECT_EQ(WorkingSize::shrunk(c.size, c.limit), c.working);
    }
}

TEST(WorkingSize, PreviewIsCentredAndAtMost250)
{
    // Rectangles are left, top, right, bottom, with right and bottom exclusive. For 1536 × 1024
    // the left edge is 768 - 125 = 643 and the right 643 + 250 = 893. A side under 250 is taken
    // whole, independently of the other, as in the 1000 × 120 row. With 251 the odd pixel is left
    // over at the right and bottom.
    const std::pair<RectT<int>, RectT<int>> cases[] = {
        {{0, 0, 1536, 1024}, {643, 387, 893, 637}},
        {{0, 0, 200, 100}, {0, 0, 200, 100}},
        {{0, 0, 251, 251}, {0, 0, 250, 250}},
        {{0, 0, 1000, 120}, {375, 0, 625, 120}},
    };
    for (const auto& [image, preview] : cases) {
        SCOPED_TRACE(image.x1);
        EXPECT_EQ(WorkingSize::centredPreview(image), preview);
    }
}

class Open : public FileWindowTest {};

TEST_F(Open, PhotoBecomesTheSourceAndResetsTheWindow)
{
    make();
    const QString file = write(quarters(200, 100), "quarters.png");
    // A drawing marked as saved has two uses here: the load has no reason to ask, and the flags
    // checked further down start out set, so the test proves that loading clears them.
    PluginUIProbe::standInDrawing(*window, true);
    window->loadImage(file);

    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(questionRuns, 0);  // a saved result asks nothing
    EXPECT_EQ(data().source.size(), (SizeT<int>{200, 100}));
    EXPECT_EQ(data().source.dataType(), Type_8bit);
    // The filter takes in the extra channels as well as the colours, so a source without alpha
    // would fail this comparison even if its RGB part were right.
    EXPECT_EQ(data().source.channelSet(ChannelFilter(Filter_Color | Filter_Extra)),
              ChannelSet::standardChannels(ColorSpace_RGB, true));
    EXPECT_EQ(sourcePixel(10, 10), qRgba(200, 30, 30, 255));
    EXPECT_EQ(sourcePixel(190, 90), qRgba(230, 220, 60, 255));
    // Result and marks must follow the new source in size, while the work plane is dropped
    // altogether; one left from an earlier picture would no longer fit.
    EXPECT_EQ(data().result.size(), data().source.size());
    EXPECT_EQ(data().strokes.size(), data().source.size());
    EXPECT_TRUE(data().workPlane.size().isEmpty());

    EXPECT_EQ(PluginUIProbe::loadedSize(*window), (SizeT<int>{200, 100}));
    EXPECT_EQ(PluginUIProbe::currentName(*window), "quarters.png");
    EXPECT_EQ(settings().value("currentLoadPath").toString(), file);
    // Both sides are below 250, so the preview covers the whole image instead of a centred part of
    // it.
    EXPECT_EQ(PluginUIProbe::previewTool(*window).effectRect(), (RectT<int>{0, 0, 200, 100}));
    EXPECT_TRUE(PluginUIProbe::previewTool(*window).isEnabled());
    EXPECT_FALSE(PluginUIProbe::hasDrawing(*window));
    EXPECT_FALSE(PluginUIProbe::drawingSaved(*window));
    EXPECT_FALSE(PluginUIProbe::previewSuppressed(*window));
    // The remembered preview values go back to their starting state, so that nothing from the
    // previous picture counts as already previewed.
    EXPECT_EQ(PluginUIProbe::lastColoration(*window), -1.0f);
    EXPECT_EQ(PluginUIProbe::lastFilter(*window).maxLength, 0.0f);
    EXPECT_TRUE(window->tabWidget->isEnabled());
    EXPECT_TRUE(window->btnFileSave->isEnabled());
    EXPECT_TRUE(window->btnPrint->isEnabled());
    EXPECT_TRUE(window->btnRun->isEnabled());
    EXPECT_TRUE(window->btnBefore->isChecked());
    EXPECT_TRUE(window->isEnabled());
    // Qt keeps override cursors on a stack. A null pointer here means that a wait cursor set
    // during the load was also restored.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Open, LargePhotoIsShrunkAndTheLoadedSizeKept)
{
    make();
    const QString file = write(quarters(3000, 2000), "large.bmp");
    open(file);
    EXPECT_EQ(data().source.size(), (SizeT<int>{1536, 1024}));
    EXPECT_EQ(PluginUIProbe::loadedSize(*window), (SizeT<int>{3000, 2000}));
    // The preview is centred in the shrunk image of 1536 × 1024, not in the file's 3000 × 2000.
    // The pixel positions below are also in working coordinates, well inside opposite quarters, so
    // that blending at the borders while shrinking cannot touch them.
    EXPECT_EQ(PluginUIProbe::previewTool(*window).effectRect(), (RectT<int>{643, 387, 893, 637}));
    EXPECT_EQ(sourcePixel(300, 200), qRgba(200, 30, 30, 255));
    EXPECT_EQ(sourcePixel(1200, 800), qRgba(230, 220, 60, 255));
    // QProgressBar::reset() puts the value one below the minimum, which tells a reset bar from one
    // that stands at its start.
    EXPECT_EQ(window->progressBar->value(), window->progressBar->minimum() - 1); // reset
}

TEST_F(Open, TheLimitComesFromTheSettings)
{
    // The setting is written before the window is made, so it is in force whenever the window
    // reads it. 0.5 allows 524288 pixels, a third of 1536 × 1024; the factor of about 0.577 gives
    // 887 × 591.
    settings().setValue("MaxMegaPixels", 0.5);
    make();
    open(write(quarters(1536, 1024), "limited.bmp"));
    EXPECT_EQ(data().source.size(), (SizeT<int>{887, 591}));
}

// Whatever the file holds, the source is 8-bit RGBA.
struct SourceCase
{
    const char* name;
    QImage::Format format;
    const char* writeAs;
    int tolerance; ///< grey goes through the grey profile into sRGB
};

TEST_F(Open, GreyAnd16BitFilesGiveAn8BitRgbaSource)
{
    make();
    const SourceCase cases[] = {
        {"grey.png", QImage::Format_Grayscale8, "PNG", 8},
        {"deep.png", QImage::Format_RGBA64, "PNG", 1},
        {"deepgrey.png", QImage::Format_Grayscale16, "PNG", 8},
        {"withalpha.png", QImage::Format_ARGB32, "PNG", 0},
    };
    for (const SourceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = quarters(64, 48, c.format);
        open(write(image, c.name, c.writeAs));
        EXPECT_EQ(data().source.dataType(), Type_8bit);
        EXPECT_EQ(data().source.channelSet(ChannelFilter(Filter_Color | Filter_Extra)),
                  ChannelSet::standardChannels(ColorSpace_RGB, true));
        // The expectation is read from the image after its conversion to the case's format, not
        // from the painted colour. For a grey file it is therefore a grey with equal channels, and
        // for a 16-bit file the 8-bit reading of the stored value.
        const QColor expected = image.pixelColor(50, 40);
        const QRgb got = sourcePixel(50, 40);
        EXPECT_NEAR(qRed(got), expected.red(), c.tolerance);
        EXPECT_NEAR(qGreen(got), expected.green(), c.tolerance);
        EXPECT_NEAR(qBlue(got), expected.blue(), c.tolerance);
        EXPECT_EQ(qAlpha(got), 255);
    }
}

TEST_F(Open, CmykFileGivesAn8BitRgbaSource)
{
    // A CMYK TIFF written by the program's own codec: no ink on the left,
    // full black ink on the right.
    PixelPlane cmyk(ChannelSet::standardChannels(ColorSpace_CMYK, false), Type_8bit, {64, 48}, nullptr);
    const unsigned char black = 255;
    cmyk.channelWriteOnly(Channel_Black).fillRect(RectT<int>(32, 0, 64, 48), &black);
    const QString file = path("cmyk.tif");
    {
        // The block ends the life of the registry and the save request before the window is made
        // and opens the file.
        const Tavil::Document::FileFormat::FileFormatManager registry;
        const auto request = registry.GetNativeSaveOptions(
            file, cmyk, Tavil::Document::shared_ptr<Tavil::Document::MetaData>(new Tavil::Document::MetaData));
        ASSERT_TRUE(request);
        ASSERT_TRUE(registry.Save(request, nullptr));
    }
    make();
    open(file);
    EXPECT_EQ(data().source.dataType(), Type_8bit);
    EXPECT_EQ(data().source.channelSet(ChannelFilter(Filter_Color | Filter_Extra)),
              ChannelSet::standardChannels(ColorSpace_RGB, true));
    const QRgb paper = sourcePixel(5, 5);
    const QRgb ink = sourcePixel(60, 40);
    // The bounds are wide on purpose: the colours pass through a profile conversion, where bare
    // paper need not be pure white and black ink alone need not reach zero.
    EXPECT_GT(qGray(paper), 220);
    EXPECT_LT(qGray(ink), 80);
    EXPECT_EQ(qAlpha(ink), 255);
}

// Grey files that carry an RGB profile (the sRGB or cHRM chunks of PNG, an
// RGB iCCP, a TIFF's RGB ICC tag) open as the grey of the same file without
// it, in the source and on screen: a grey that reached RGB through no
// converter would be black.
TEST_F(Open, GreyFilesWithAnRgbProfileShowTheirGrey)
{
    QBuffer profileBuffer;
    profileBuffer.open(QIODevice::WriteOnly);
    // The default RGB profile is saved to memory once. The same bytes go into the PNG's iCCP chunk
    // and the TIFF's profile tag.
    ManagerCMM_Profile()->GetDefault(ColorSpace_RGB)->Save(profileBuffer);
    const QByteArray rgbProfile = profileBuffer.data();
    const int grey = 150;
    auto png = [&](int depth, const PngTestFiles::ChunkSetter& chunks) {
        // A 1-bit sample holds just 0 or 1, so the value 150 cannot be used there; 1 gives white,
        // which is still a grey with equal channels.
        return PngTestFiles::Write(640, 480, PNG_COLOR_TYPE_GRAY, chunks,
                                   [&](int, int, int) { return depth == 1 ? 1 : grey; }, depth);
    };
    auto tiff = [&](const QByteArray& profile) {
        TiffFixture::Directory d;
        d.width = 640;
        d.height = 480;
        d.profile = profile;
        TiffFixture::FillRows<uint8_t>(d, [&](uint32_t, uint32_t, uint32_t) { return uint8_t(grey); });
        return TiffFixture::Write(d);
    };
    auto srgb = [](png_structp p, png_infop i) { png_set_sRGB(p, i, PNG_sRGB_INTENT_PERCEPTUAL); };
    auto gamaChrm = [](png_structp p, png_infop i) {
        png_set_gAMA(p, i, 1.0 / 2.2);
        // libpng takes the white point first, then red, green and blue, as x and y pairs.
        png_set_cHRM(p, i, 0.3127, 0.329, 0.64, 0.33, 0.3, 0.6, 0.15, 0.06);
    };
    struct Case {
        const char* name;
        QByteArray tagged;
        QByteArray plain;
    };
    // Both files of a row have the same samples and differ in their colour tagging alone, so a
    // difference after opening can come from nothing else. An empty chunk setter or profile stands
    // for no tagging.
    const Case cases[] = {
        {"grey.png", png(8, srgb), png(8, {})},
        {"gamachrm.png", png(8, gamaChrm), png(8, {})},
        {"iccp.png", PngTestFiles::WithChunk(png(8, {}), "iCCP", PngTestFiles::IccpData(rgbProfile)), png(8, {})},
        {"onebit.png", png(1, srgb), png(1, {})},
        {"grey.tif", tiff(rgbProfile), tiff({})},
    };
    auto put = [&](const QString& name, const QByteArray& bytes) {
        QFile file(path(name));
        // An EXPECT is needed here, since ASSERT macros work only in functions that return void.
        // The QFile closes when the lambda returns, so the bytes are written out before the window
        // opens the file.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return file.fileName();
    };
    make();
    window->show();
    // The view must be on screen before frames are grabbed from it below.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    Tavil::GPU::FastViewport* view = window->mainView->MasterViewport();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(put(QStringLiteral("plain-") + c.name, c.plain));
        const QRgb expected = sourcePixel(20, 10);
        // Without this bound the test could pass with both files black, which is the very failure
        // it looks for.
        ASSERT_GT(qRed(expected), 100);
        open(put(c.name, c.tagged));
        const QRgb got = sourcePixel(20, 10);
        EXPECT_EQ(got, expected);
        EXPECT_EQ(qRed(got), qGreen(got));
        EXPECT_EQ(qGreen(got), qBlue(got));

        // On screen: a point near the corner, outside the preview rectangle
        // in the middle, once the view has painted it.
        QImage frame;
        // Handles pending events so that the view can paint, then reads one pixel of the grabbed
        // frame. The viewport position is in logical units and the frame in device pixels: at a
        // ratio of 2 the point (30, 25) is read at (60, 50). A null frame gives 0, whose grey is
        // far from the expected one, so the wait goes on. In a 640 × 480 image the preview starts
        // at (195, 115), well away from (40, 40).
        auto shown = [&] {
            QCoreApplication::processEvents();
            const Tavil::IPoint p = view->Image2Viewport(Tavil::IPoint(40, 40), nullptr);
            frame = view->GrabFrameGPU();
            if (frame.isNull())
                return QRgb(0);
            const qreal ratio = frame.devicePixelRatio();
            return frame.pixel(int(p.x * ratio), int(p.y * ratio));
        };
        (void)QTest::qWaitFor([&] { return std::abs(qGray(shown()) - qGray(expected)) <= 2; }, 5000);
        // The outcome of the wait is ignored and the pixel read once more, so that a timeout fails
        // below with the actual colours.
        const QRgb onScreen = shown();
        EXPECT_NEAR(qRed(onScreen), qRed(expected), 2);
        EXPECT_NEAR(qGreen(onScreen), qGreen(expected), 2);
        EXPECT_NEAR(qBlue(onScreen), qBlue(expected), 2);
    }
}

TEST_F(Open, TransparentPixelsKeepTheirAlpha)
{
    make();
    QImage image = quarters(32, 32, QImage::Format_ARGB32);
    image.setPixelColor(3, 3, QColor(10, 20, 30, 40));
    open(write(image, "alpha.png"));
    // The image is far below the size limit and is not resampled, so the alpha of 40 must arrive
    // exactly and not spread to its neighbours.
    EXPECT_EQ(qAlpha(sourcePixel(3, 3)), 40);
    EXPECT_EQ(qAlpha(sourcePixel(4, 4)), 255);
}

TEST_F(Open, RgbWithoutProfileGetsTheDefaultProfile)
{
    make();
    open(write(quarters(40, 30), "plain.bmp"));
    // This compares the pointers, not the profiles' contents: the source has to share the
    // registry's own default profile object. A copy with equal data would fail.
    EXPECT_EQ(data().source.profile().get(), ManagerCMM_Profile()->GetDefault(ColorSpace_RGB).get());
}

TEST_F(Open, RgbProfileOfTheFileIsKept)
{
    // A camera file with its own embedded RGB profile, and one without.
    const QString withProfile = "../shared/corpus/exif-samples/Canon_40D.jpg";
    const QString without = "../shared/photos/street.jpg";
    if (!QFileInfo::exists(withProfile) || !QFileInfo::exists(without))
        SKIP_WITHOUT_SHARED("the corpus");
    make();
    const auto standard = ManagerCMM_Profile()->GetDefault(ColorSpace_RGB);
    open(withProfile);
    ASSERT_TRUE(data().source.profile());
    EXPECT_NE(data().source.profile().get(), standard.get());
    EXPECT_EQ(data().source.size(), (SizeT<int>{100, 68}));
    // Opening the untagged photo second also shows that the camera file's profile does not carry
    // over to the next image.
    open(without);
    EXPECT_EQ(data().source.profile().get(), standard.get());
}

TEST_F(Open, OpenDialogStartsAtTheLastPathAndLoadsTheChosenFile)
{
    make();
    const QString first = write(quarters(40, 30), "first.bmp");
    const QString second = write(quarters(20, 10), "second.bmp");
    settings().setValue("currentLoadPath", first);
    // The scripted dialog answer is a bare file name, while the setting checked below must hold
    // the full path of the second file.
    fileSteps.push_back({"second.bmp"});
    window->btnFileLoad->click();
    EXPECT_EQ(fileDialogRuns, 1);
    EXPECT_EQ(PluginUIProbe::currentName(*window), "second.bmp");
    EXPECT_EQ(settings().value("currentLoadPath").toString(), second);
    EXPECT_EQ(data().source.size(), (SizeT<int>{20, 10}));
}

TEST_F(Open, CancelledDialogChangesNothing)
{
    make();
    open(write(quarters(40, 30), "kept.bmp"));
    // The drawing is marked saved, so no save question comes before the file dialog. It also gives
    // the cancelled load something to lose.
    PluginUIProbe::standInDrawing(*window, true);
    // No file and a false acceptance flag: the dialog runs, but ends as cancelled.
    fileSteps.push_back({{}, false});
    window->btnFileLoad->click();
    EXPECT_EQ(fileDialogRuns, 1);
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(PluginUIProbe::currentName(*window), "kept.bmp");
    EXPECT_EQ(data().source.size(), (SizeT<int>{40, 30}));
    EXPECT_TRUE(PluginUIProbe::hasDrawing(*window));
}

// The broken files of the corpus: the registry's box, and the photo, the
// drawing and the flags as they were.
QStringList brokenFiles()
{
    // The paths are relative to the working directory. A missing folder adds no entries and raises
    // no error, so the list can come out short; the caller's lower bound on refused files catches
    // that. Sorting by name keeps the order the same between runs.
    QStringList files = {"../shared/corpus/exif-samples/corrupted.jpg"};
    const std::pair<const char*, const char*> folders[] = {{"../shared/corpus/exif-samples/invalid", "*.jpg"},
                                                           {"../shared/corpus/bmpsuite/b", "*.bmp"},
                                                           {"../shared/corpus/pngsuite/png", "x*.png"}};
    for (const auto& [folder, pattern] : folders)
        for (const QFileInfo& info : QDir(folder).entryInfoList({pattern}, QDir::Files, QDir::Name))
            files.append(info.filePath());
    return files;
}

TEST_F(Open, BrokenFilesShowTheRegistryBoxAndKeepTheImage)
{
    if (!QFileInfo::exists("../shared/corpus"))
        SKIP_WITHOUT_SHARED("the corpus");
    make();
    open(write(quarters(40, 30), "good.bmp"));
    // Marked as saved, so that the loads in the loop are not held up by the save question.
    PluginUIProbe::standInDrawing(*window, true);
    const QRgb before = sourcePixel(5, 5);
    int refused = 0;
    for (const QString& file : brokenFiles()) {
        SCOPED_TRACE(file.toStdString());
        boxes.clear();
        window->loadImage(file);
        // The name changes when a load succeeds, so it tells an opened file from a refused one.
        if (PluginUIProbe::currentName(*window) != "good.bmp") {
            // A bad file the codecs read sensibly; start again from the good one.
            EXPECT_TRUE(boxes.isEmpty());
            // The broken PNGs have no sensible reading.
            EXPECT_FALSE(QFileInfo(file).fileName().startsWith('x'));
            open(path("good.bmp"));
            // The successful load cleared the drawing flag, and the next round expects a drawing
            // again.
            PluginUIProbe::standInDrawing(*window, true);
            continue;
        }
        ++refused;
        EXPECT_EQ(boxes, QStringList{"Can't load file"});
        EXPECT_EQ(data().source.size(), (SizeT<int>{40, 30}));
        EXPECT_EQ(data().result.size(), (SizeT<int>{40, 30}));
        EXPECT_EQ(sourcePixel(5, 5), before);
        EXPECT_EQ(PluginUIProbe::loadedSize(*window), (SizeT<int>{40, 30}));
        EXPECT_TRUE(PluginUIProbe::hasDrawing(*window));
        EXPECT_TRUE(window->isEnabled());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // Keeps the test from passing when the files are absent or nearly all of them open, since the
    // checks for a refusal would then hardly run.
    EXPECT_GE(refused, 14);
}

struct QuestionCase
{
    const char* what;
    std::vector<int> answers;
    // Kept apart from the next field because the two do not follow from each other: choosing to
    // save and then cancelling that dialog shows it and still opens the new file.
    bool saveDialogShown;
    bool opened;
};

TEST_F(Open, UnsavedResultAsksFirst)
{
    const QuestionCase cases[] = {
        {"cancel keeps the image", {QMessageBox::Cancel}, false, false},
        {"don't save opens", {QMessageBox::Discard}, false, true},
        {"save, then a cancelled save dialog, still opens", {QMessageBox::Save}, true, true},
    };
    for (const QuestionCase& c : cases) {
        SCOPED_TRACE(c.what);
        make();
        open(write(quarters(40, 30), "drawn.bmp"));
        const QString next = write(quarters(20, 10), "next.bmp");
        PluginUIProbe::standInDrawing(*window, false);
        // Making the window and opening the first file may have counted too; from here the
        // counters cover the second load alone.
        questionRuns = fileDialogRuns = 0;
        questionAnswers.assign(c.answers.begin(), c.answers.end());
        // Queued for all cases, though the save answer alone should use it. What is left is
        // cleared after the load, or it would answer a dialog of the next round.
        fileSteps.push_back({{}, false});
        window->loadImage(next);
        fileSteps.clear();
        EXPECT_EQ(questionRuns, 1);
        EXPECT_EQ(fileDialogRuns, c.saveDialogShown ? 1 : 0);
        EXPECT_EQ(PluginUIProbe::currentName(*window), c.opened ? "next.bmp" : "drawn.bmp");
        // A load that goes through discards the old drawing, and a cancelled one must leave it in
        // place.
        EXPECT_EQ(PluginUIProbe::hasDrawing(*window), !c.opened);
        destroy();
    }
}

TEST_F(Open, NothingHappensWhileTheWorkerIsPolled)
{
    make();
    open(write(quarters(40, 30), "busy.bmp"));
    const QString other = write(quarters(20, 10), "other.bmp");
    // While the worker is held, both ways in are tried: the direct call and the button. The button
    // must not even bring up its dialog.
    PluginUIProbe::holdWorker(*window, true);
    window->loadImage(other);
    window->btnFileLoad->click();
    PluginUIProbe::holdWorker(*window, false);
    EXPECT_EQ(fileDialogRuns, 0);
    EXPECT_EQ(PluginUIProbe::currentName(*window), "busy.bmp");
}

TEST_F(Open, SampleTypeWithoutResamplerEndsCleanlyAndKeepsTheImage)
{
    make();
    open(write(quarters(40, 30), "before.bmp"));
    const QRgb before = sourcePixel(5, 5);
    // Double samples above the limit: no resampler takes them.
    PixelPlane plane(ChannelSet::standardChannels(ColorSpace_RGB, false), Type_double, {2000, 1000}, nullptr);
    // 2000 × 1000 is 2000000 pixels, above the default limit of 1572864, so the plane has to be
    // shrunk. It is handed over as if just decoded, which puts the failure after reading, when the
    // window is already busy with the load.
    EXPECT_FALSE(PluginUIProbe::adoptPlane(*window, plane, path("double.tif")));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().contains("sample type"));
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(PluginUIProbe::currentName(*window), "before.bmp");
    EXPECT_EQ(PluginUIProbe::loadedSize(*window), (SizeT<int>{40, 30}));
    EXPECT_EQ(data().source.size(), (SizeT<int>{40, 30}));
    EXPECT_EQ(sourcePixel(5, 5), before);
    // The path setting, like the name and size, may change only once the image has been accepted.
    EXPECT_EQ(settings().value("currentLoadPath").toString(), path("before.bmp"));

    // Within the limit nothing is resampled, and the samples convert.
    PixelPlane small(ChannelSet::standardChannels(ColorSpace_RGB, false), Type_double, {20, 10}, nullptr);
    // The same sample type with 200 pixels skips the shrinking and must be accepted, so the
    // refusal above depends on resampling and not on the type as such.
    EXPECT_TRUE(PluginUIProbe::adoptPlane(*window, small, path("small.tif")));
    EXPECT_EQ(data().source.size(), (SizeT<int>{20, 10}));
    EXPECT_EQ(data().source.dataType(), Type_8bit);
}

} // namespace

namespace {

TEST_F(Open, SampleTypeMessageIsTranslated)
{
    AppTest::app().switchLanguage("de");
    make();
    PixelPlane plane(ChannelSet::standardChannels(ColorSpace_RGB, false), Type_double, {2000, 1000}, nullptr);
    EXPECT_FALSE(PluginUIProbe::adoptPlane(*window, plane, path("double.tif")));
    // The language belongs to the application that the tests share. It is switched back before the
    // ASSERT, because a failing ASSERT leaves the test at once and later tests would run in
    // German.
    AppTest::app().switchLanguage("en");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().contains("Datentyp")) << qPrintable(boxes.first());
}

} // namespace
