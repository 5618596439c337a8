// Saving the result: back at the size of the loaded file, through the save
// dialog, and what a cancel or an unresizable result leaves.

#include "FileWindowTest.h"

#include "core/InterleavedAccess.h"
#include "core/PixelFormat.h"

#include <QApplication>

namespace {

using AppTest::FileWindowTest;
using Tavil::Detail::SizeT;
using namespace Tavil::DataStorage;

// Clicks the window's save button and checks the file written, the stored path, the message boxes
// and the state left behind. A test makes the window, opens a picture, stands in a drawing where
// no filter run is wanted, queues the save dialog's answer in fileSteps and only then clicks. The
// counter fileDialogRuns tells whether the dialog was reached. The last two tests stand in no
// drawing, so the filter itself runs.
class Save : public FileWindowTest
{
protected:
    /// Opens `image` written as `name`, then saves the result as `saveAs`.
    QImage openAndSave(const QImage& image, const QString& name, const QString& saveAs)
    {
        open(write(image, name));
        // Without a drawing in place the click would run the filter before it asks for a path.
        PluginUIProbe::standInDrawing(*window);
        fileSteps.push_back({path(saveAs)});
        window->btnFileSave->click();
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns a QImage.
        EXPECT_TRUE(PluginUIProbe::drawingSaved(*window));
        EXPECT_EQ(fileDialogRuns, 1);
        return QImage(path(saveAs));
    }
};

TEST_F(Save, ShrunkImageIsSavedAtItsLoadedSize)
{
    make();
    const QImage saved = openAndSave(quarters(3000, 2000), "big.bmp", "big-drawn.bmp");
    // Proves that loading shrank the picture, by 0.512 on both sides (3000 to 1536, 2000 to 1024);
    // otherwise the size check below would hold without any enlarging.
    ASSERT_EQ(data().source.size(), (SizeT<int>{1536, 1024}));
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), QSize(3000, 2000));
    // Away from the quarters' edges the colours come back.
    const std::pair<QPoint, QColor> spots[] = {{{500, 400}, QColor(200, 30, 30)},
                                               {{2500, 400}, QColor(30, 160, 40)},
                                               {{500, 1600}, QColor(20, 40, 190)},
                                               {{2500, 1600}, QColor(230, 220, 60)}};
    for (const auto& [at, colour] : spots) {
        SCOPED_TRACE(at.x() * 10000 + at.y());
        const QColor got = saved.pixelColor(at);
        // One step of tolerance allows for rounding while the colours are scaled down and up
        // again.
        EXPECT_NEAR(got.red(), colour.red(), 1);
        EXPECT_NEAR(got.green(), colour.green(), 1);
        EXPECT_NEAR(got.blue(), colour.blue(), 1);
    }
    EXPECT_TRUE(PluginUIProbe::drawingSaved(*window));
    EXPECT_EQ(settings().value("currentLoadPath").toString(), path("big-drawn.bmp"));
    EXPECT_EQ(window->progressBar->value(), window->progressBar->minimum() - 1); // reset
}

TEST_F(Save, ImageAtItsLoadedSizeIsSavedUnchanged)
{
    make();
    const QImage original = quarters(200, 100);
    const QImage saved = openAndSave(original, "small.bmp", "small-drawn.bmp");
    ASSERT_EQ(saved.size(), QSize(200, 100));
    // QImage compares the format as well as the pixels, so the picture read back is converted
    // first.
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), original);
}

TEST_F(Save, CancelledSaveDialogSavesNothing)
{
    make();
    open(write(quarters(40, 30), "here.bmp"));
    PluginUIProbe::standInDrawing(*window);
    // An empty path with false plays the user's cancel.
    fileSteps.push_back({{}, false});
    window->btnFileSave->click();
    EXPECT_EQ(fileDialogRuns, 1);
    EXPECT_FALSE(PluginUIProbe::drawingSaved(*window));
    EXPECT_EQ(settings().value("currentLoadPath").toString(), path("here.bmp"));
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(Save, ResultWithoutResamplerEndsCleanlyWithAMessage)
{
    make();
    // The result set below has half this size, so saving has to enlarge it, which fails for double
    // samples.
    open(write(quarters(400, 300), "loaded.bmp"));
    // A result of double samples, smaller than the loaded image.
    data().result = DataPyramid(ChannelSet::standardChannels(ColorSpace_RGB, true), Type_double, {200, 150}, nullptr);
    PluginUIProbe::standInDrawing(*window);
    window->btnFileSave->click();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().contains("sample type"));
    // The failure must show before the user is asked for a path.
    EXPECT_EQ(fileDialogRuns, 0);
    EXPECT_FALSE(PluginUIProbe::drawingSaved(*window));
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The result keeps its own size, so the failed enlargement has not replaced it.
    EXPECT_EQ(data().result.size(), (SizeT<int>{200, 150}));
}

TEST_F(Save, NothingWithoutAnImageOrWhileTheWorkerIsPolled)
{
    make();
    // No image: the button is off, and the slot behind it finds no result.
    EXPECT_FALSE(window->btnFileSave->isEnabled());
    PluginUIProbe::standInDrawing(*window, true); // saved: the open below asks nothing
    // click() does nothing on a disabled button, so the slot is called by name; invokeMethod
    // returns false if there is no such slot.
    ASSERT_TRUE(QMetaObject::invokeMethod(window.get(), "my_btnFileSave_clicked"));
    EXPECT_EQ(fileDialogRuns, 0);
    open(write(quarters(40, 30), "busy.bmp"));
    PluginUIProbe::standInDrawing(*window);
    // With a picture opened and a drawing in place, only the held worker is left to turn the click
    // away.
    PluginUIProbe::holdWorker(*window, true);
    window->btnFileSave->click();
    PluginUIProbe::holdWorker(*window, false);
    EXPECT_EQ(fileDialogRuns, 0);
    EXPECT_TRUE(boxes.isEmpty());
}

/// The full-size level of the result as packed RGBA8.
QImage resultImage(const DataUtils& data)
{
    const SizeT<int> size = data.result.size();
    QImage image(size.width, size.height, QImage::Format_RGBA8888);
    getData(data.result, data.result.rect(), image.bits(), unsigned(image.bytesPerLine()), rgba8Format());
    return image;
}

TEST_F(Save, SavingBeforeAnyRunDrawsFirstAndACancelSavesNothing)
{
    make();
    open(write(quarters(120, 90), "photo.bmp"));
    LumbraFilterThread& worker = PluginUIProbe::worker(*window);

    // Cancels as soon as a stage starts, so the run begun by the click never finishes.
    worker.setStageObserver([&](FilterStage, bool starting) {
        if (starting)
            worker.setCancel();
    });
    window->btnFileSave->click();
    // The observer must go before the next click, or it would cancel that run too.
    worker.setStageObserver({});
    EXPECT_TRUE(PluginUI::runWasCancelled);
    EXPECT_EQ(fileDialogRuns, 0) << "no save dialog after a cancelled run";
    EXPECT_FALSE(PluginUIProbe::drawingSaved(*window));

    fileSteps.push_back({path("drawn.png")});
    window->btnFileSave->click();
    EXPECT_TRUE(PluginUIProbe::drawingSaved(*window));
    EXPECT_TRUE(PluginUIProbe::hasDrawing(*window));
    // PNG is lossless, so the file must match the result pixel for pixel.
    EXPECT_EQ(QImage(path("drawn.png")).convertToFormat(QImage::Format_RGBA8888), resultImage(data()));
}

TEST_F(Save, AfterAnInterruptedRedrawTheEarlierDrawingIsSaved)
{
    make();
    open(write(quarters(120, 90), "photo.bmp"));
    window->btnRun->click();
    ASSERT_TRUE(PluginUIProbe::hasDrawing(*window));
    const QImage earlier = resultImage(data());

    // The user changes an option, runs again and interrupts while the
    // strokes are placed: the half-drawn picture must not be saved.
    window->kL->setIntValue(3);
    LumbraFilterThread& worker = PluginUIProbe::worker(*window);
    worker.setStageObserver([&](FilterStage stage, bool starting) {
        if (starting && stage == FilterStage::Strokes)
            worker.setCancel();
    });
    window->btnRun->click();
    worker.setStageObserver({});
    // Had the run completed, a new drawing would be saved and the comparison below would mean
    // nothing.
    ASSERT_TRUE(PluginUI::runWasCancelled);

    fileSteps.push_back({path("drawn.png")});
    window->btnFileSave->click();
    EXPECT_TRUE(PluginUIProbe::drawingSaved(*window));
    EXPECT_EQ(QImage(path("drawn.png")).convertToFormat(QImage::Format_RGBA8888), earlier);
}

} // namespace
