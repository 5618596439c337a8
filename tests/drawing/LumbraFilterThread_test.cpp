/*
 * Runs the drawing worker on a small marked photo and compares the resulting bytes, mostly with
 * those of a fresh worker. markedPhoto builds the data, optionsA and optionsB give two sets of
 * settings, and runOnce sets the parameters, installs a stage observer, starts the thread, waits
 * for it and reads the work plane. Through the observer the tests cancel, throw, edit the photo or
 * record which stages ran. The worker is built on a raw pointer to the data and the options point
 * at the texture, so the tests declare both before the thread.
 */
#include "drawing/LumbraFilterThread.h"

#include "core/InterleavedAccess.h"
#include "core/SwapFile.h"
#include "core/TileDataAllocator.h"
#include "drawing/DataUtils.h"
#include "drawing/Rgba8.h"
#include "tests/drawing/TestPictures.h"
#include "tests/support/CriticalLog.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <vector>

using Tavil::DataStorage::DataPyramid;
using Tavil::Detail::PointT;
using Tavil::Detail::SizeT;

namespace {

const SizeT<int> kPhotoSize(96, 72);

// Approximates the circle by 24 strokes of 15 degrees each. Stroke i ends at the angle where
// stroke i + 1 begins, so the ring has no gaps. The mark value stays set in the data afterwards,
// so a caller that wants another index must assign it before its next mark.
void markRing(DataUtils& data, int value, PointT<float> centre, float radius)
{
    data.markValue = value;
    for (int i = 0; i < 24; ++i) {
        const double a0 = 2.0 * M_PI * i / 24, a1 = 2.0 * M_PI * (i + 1) / 24;
        data.MarkStroke(PointT<float>(centre.x + radius * float(std::cos(a0)), centre.y + radius * float(std::sin(a0))),
                        PointT<float>(centre.x + radius * float(std::cos(a1)), centre.y + radius * float(std::sin(a1))),
                        2.0f);
    }
}

/// A photo with a ring of index 2 and a dot of index 1; with `extraMark`,
/// a second stroke state adds another dot.
void addMark(DataUtils& data);

// The ring and the first dot share one stroke state. With extraMark the result holds the same
// marks as a photo made without it and passed to addMark later, which is what lets the tests
// compare a worker that saw the mark arrive with a fresh one that had it from the start.
std::unique_ptr<DataUtils> markedPhoto(bool extraMark)
{
    auto data = std::make_unique<DataUtils>();
    const testpictures::Rgba photo = testpictures::syntheticPhoto(kPhotoSize.width, kPhotoSize.height);
    data->source = DataPyramid(rgba8Format(), kPhotoSize, nullptr);
    // The fourth argument is the length of one row in bytes: 96 pixels of 4 bytes make 384.
    Tavil::DataStorage::setData(data->source, data->source.rect(), photo.pixels.data(),
                                unsigned(kPhotoSize.width * 4), rgba8Format());
    data->initStroke(false);
    data->pushState(Change_Strokes);
    markRing(*data, 2, PointT<float>(60, 36), 16);
    data->markValue = 1;
    data->MarkCircle(PointT<float>(12, 12), 4);
    if (extraMark)
        addMark(*data);
    return data;
}

void addMark(DataUtils& data)
{
    data.pushState(Change_Strokes);
    data.markValue = 1;
    data.MarkCircle(PointT<float>(20, 60), 5);
}

// Bundles the arguments of setFilterParam, so that a test can change one field and pass the whole
// set on. The scale is 0.5 unless a test sets it, and no test here does.
struct Options {
    PreFilterOption pre;
    FilterOption strokes;
    BluringOption blur;
    SurfaceOption surface;
    float coloration = 0.0f;
    float scale = 0.5f;
};

// Owns the image whose address goes into SurfaceOption, so a Texture has to live as long as any
// run that uses options made from it.
class Texture {
public:
    Texture() : image(16, 12, QImage::Format_RGB32)
    {
        // The remainders keep each channel within 0 to 255 while neighbouring pixels differ. At x
        // = 15, y = 11 red is (615 + 143) % 256 = 246, green is 842 % 256 = 74 and blue is 825 %
        // 256 = 57.
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x)
                image.setPixel(x, y, qRgb((x * 41 + y * 13) % 256, (x * 7 + y * 67) % 256, (x * y * 5) % 256));
    }
    QImage image;
};

Options optionsA(QImage* texture)
{
    Options o;
    o.blur.kind = 2;
    o.blur.order = 2;
    o.blur.radius = 2.0f;
    o.coloration = 0.5f;
    o.surface.apply = true;
    o.surface.texture = texture;
    o.surface.tiling = 1;
    return o;
}

// Every stage's options differ from A's.
Options optionsB(QImage* texture, int order)
{
    // Starting from A keeps the blur kind, the texture and the scale equal in both sets. When
    // order is 2 the blur order equals A's as well, and the blur still differs by its radius and
    // the gray flag.
    Options o = optionsA(texture);
    o.pre.toneRange = 200.0f;
    o.strokes.angle = 30;
    o.blur.order = order;
    o.blur.radius = 4.0f;
    o.blur.gray = true;
    o.coloration = 0.3f;
    o.surface.tiling = 2;
    o.surface.light = QPointF(0.2, -0.4);
    return o;
}

// A run that was interrupted leaves pixels empty. stageSeen becomes true only if the stage named
// by cancelAt really started, which tells a cancelled run from one that never reached that stage.
struct Outcome {
    bool interrupted = false;
    bool stageSeen = false;
    std::vector<unsigned char> pixels;
};

/// One full run the way the main window makes it; a cancel at the start of
/// `cancelAt` (when that stage runs) plays the user's Cancel button.
Outcome runOnce(LumbraFilterThread& thread, DataUtils& data, const Options& o,
                std::optional<FilterStage> cancelAt = std::nullopt,
                const LumbraFilterThread::StageObserver& also = {})
{
    // The old parameters must be read before the new ones are set, because an interrupted run puts
    // them back below.
    Options previous;
    thread.getFilterParam(previous.pre, previous.strokes, previous.blur, previous.surface, previous.coloration,
                          previous.scale);
    thread.setFilterParam(o.pre, o.strokes, o.blur, o.surface, o.coloration, o.scale, nullptr);
    Outcome outcome;
    // The lambda holds references to locals and parameters of this call, so it must be taken out
    // again before the function returns. That is done right after the wait, ahead of both return
    // paths.
    thread.setStageObserver([&](FilterStage stage, bool starting) {
        if (starting && cancelAt && stage == *cancelAt) {
            outcome.stageSeen = true;
            thread.setCancel();
        }
        if (also)
            also(stage, starting);
    });
    thread.progressData().reset();
    thread.progressData().from = 0.0f;
    thread.progressData().to = 1.0f;
    thread.start();
    // The outcome, the progress data and the work plane are read only after this wait, when the
    // run no longer changes them.
    thread.waitForRun();
    thread.setStageObserver({});
    // Failed runs come through here too, since the exception tests expect them to be reported as
    // interrupted. A cancel during the Strokes stage does not: the worker consumes it and the
    // partial drawing is read as a normal result.
    if (thread.progressData().isCanceled()) {
        outcome.interrupted = true;
        // On a worker's first run the previous values are whatever it was constructed with. A
        // previous scale of 0 is replaced by 1 here, while any other scale is restored as it was.
        thread.setFilterParam(previous.pre, previous.strokes, previous.blur, previous.surface, previous.coloration,
                              previous.scale == 0.0f ? 1.0f : previous.scale, nullptr);
        return outcome;
    }
    const auto& plane = data.workPlane;
    // The cast comes first so that the whole product is computed in size_t rather than int.
    outcome.pixels.resize(std::size_t(plane.size().width) * plane.size().height * 4);
    Tavil::DataStorage::getData(plane, plane.rect(), outcome.pixels.data(), unsigned(plane.size().width * 4),
                                rgba8Format());
    return outcome;
}

/// The drawing a fresh worker makes from a fresh photo with both marks.
std::vector<unsigned char> reference(const Options& o)
{
    // The data and the worker are new on each call, so no cache of an earlier run can influence
    // the bytes. The extra mark is always included, so a test comparing with this must have both
    // dots on its photo by then.
    auto data = markedPhoto(true);
    LumbraFilterThread thread(data.get());
    Outcome outcome = runOnce(thread, *data, o);
    EXPECT_FALSE(outcome.interrupted);
    return outcome.pixels;
}

} // namespace

TEST(LumbraFilterThread, IdenticalRerunSetsNoFlagsAndGivesTheSameDrawing)
{
    Texture texture;
    auto data = markedPhoto(false);
    LumbraFilterThread thread(data.get());
    const Options a = optionsA(&texture.image);
    const Outcome first = runOnce(thread, *data, a);
    ASSERT_FALSE(first.interrupted);
    EXPECT_FALSE(thread.failed());

    // The buffer takes its size from the drawing but is filled with the photo's row length, which
    // relies on the work plane having the size of the photo.
    std::vector<unsigned char> photo(first.pixels.size());
    Tavil::DataStorage::getData(data->source, data->source.rect(), photo.data(), unsigned(kPhotoSize.width * 4),
                                rgba8Format());
    EXPECT_NE(first.pixels, photo) << "the run drew something";

    // runOnce sets the same parameters again, but it does not expose the flags, so they are set
    // here first to read the flags before a run can change them.
    thread.setFilterParam(a.pre, a.strokes, a.blur, a.surface, a.coloration, a.scale, nullptr);
    EXPECT_EQ(thread.stageFlags(), 0u);
    const Outcome second = runOnce(thread, *data, a);
    EXPECT_EQ(second.pixels, first.pixels);
}

TEST(LumbraFilterThread, RunCancelledAtAnyStageLeavesCachesThatRerunsCanTrust)
{
    Texture texture;
    const Options a = optionsA(&texture.image);
    const FilterStage stages[] = {FilterStage::Masks,      FilterStage::Blur,       FilterStage::Resample,
                                  FilterStage::PreFilter,  FilterStage::Background, FilterStage::Coloration,
                                  FilterStage::Surface};
    for (int order : {0, 1, 2}) {
        const Options b = optionsB(&texture.image, order);
        // Both references contain the extra mark, because the worker under test has it from
        // addMark onwards. They depend on the order only, so they are made once for all seven
        // stages.
        const std::vector<unsigned char> expectedA = reference(a), expectedB = reference(b);
        for (FilterStage stage : stages) {
            SCOPED_TRACE(testing::Message() << "order " << order << ", stage " << int(stage));
            auto data = markedPhoto(false);
            LumbraFilterThread thread(data.get());
            ASSERT_FALSE(runOnce(thread, *data, a).interrupted);
            // The mark arrives between the runs, so the cancelled run has both new marks and new
            // options to deal with, and caches from the first run are out of date in both
            // respects.
            addMark(*data);

            const Outcome cancelled = runOnce(thread, *data, b, stage);
            // With some options a stage may not run at all. Then no cancel is sent and the run
            // must finish, so the two flags have to agree rather than both be true.
            EXPECT_EQ(cancelled.interrupted, cancelled.stageSeen);

            // The user runs the restored options again, then the new ones.
            const Outcome again = runOnce(thread, *data, a);
            ASSERT_FALSE(again.interrupted);
            EXPECT_EQ(again.pixels, expectedA);
            const Outcome next = runOnce(thread, *data, b);
            ASSERT_FALSE(next.interrupted);
            EXPECT_EQ(next.pixels, expectedB);
        }
    }
}

TEST(LumbraFilterThread, CancelDuringStrokePlacementFinishesWithThePartialDrawing)
{
    Texture texture;
    auto data = markedPhoto(false);
    LumbraFilterThread thread(data.get());
    const Options a = optionsA(&texture.image);
    // Unlike the stages in the test above, a cancel here stops only the placing of strokes; the
    // run goes on and delivers pixels.
    const Outcome partial = runOnce(thread, *data, a, FilterStage::Strokes);
    ASSERT_TRUE(partial.stageSeen);
    EXPECT_FALSE(partial.interrupted) << "the cancel is consumed";
    EXPECT_TRUE(thread.strokesCut()) << "and reported";
    EXPECT_NE(partial.pixels, reference(a));
    EXPECT_EQ(runOnce(thread, *data, a).pixels, partial.pixels) << "the partial drawing is the cached drawing";
    EXPECT_FALSE(thread.strokesCut()) << "a run without a cancel";

    // A caller that rejects the partial drawing has the strokes placed anew.
    auto freshData = markedPhoto(false);
    // This photo has only the ring and the first dot, so the full drawing to compare with is made
    // by a second worker from the same marks.
    LumbraFilterThread fresh(freshData.get());
    const std::vector<unsigned char> full = runOnce(fresh, *freshData, a).pixels;
    runOnce(thread, *data, a, FilterStage::Strokes);
    // Without this call the next run with equal options would return the cached partial drawing,
    // as the check further up shows.
    thread.redoStrokes();
    EXPECT_EQ(runOnce(thread, *data, a).pixels, full);
}

TEST(LumbraFilterThread, ColorationChangeRerunsOnlyTheTail)
{
    Texture texture;
    auto data = markedPhoto(true);
    LumbraFilterThread thread(data.get());
    Options a = optionsA(&texture.image);
    ASSERT_FALSE(runOnce(thread, *data, a).interrupted);
    a.coloration = 0.8f;
    bool strokesRan = false;
    thread.setFilterParam(a.pre, a.strokes, a.blur, a.surface, a.coloration, a.scale, nullptr);
    // A new coloration raises no stage flag, so the flags alone do not tell whether a run has work
    // to do.
    EXPECT_EQ(thread.stageFlags(), 0u);
    // The observer is called at the start and at the end of a stage, and the OR keeps a single
    // sighting. The run is started by hand because runOnce would replace this observer with its
    // own.
    thread.setStageObserver([&](FilterStage stage, bool) { strokesRan |= stage == FilterStage::Strokes; });
    thread.start();
    thread.waitForRun();
    EXPECT_FALSE(strokesRan);
    thread.setStageObserver({});
    EXPECT_EQ(runOnce(thread, *data, a).pixels, reference(a));

    ASSERT_TRUE(thread.setColorize(0.1f));
    a.strokes.colorStrokes = true;
    thread.setFilterParam(a.pre, a.strokes, a.blur, a.surface, a.coloration, a.scale, nullptr);
    EXPECT_FALSE(thread.setGrayLumbra(true)) << "no gray switch with colour strokes";
}

TEST(LumbraFilterThread, AnyExceptionOfAStageEndsTheRunAsFailedAndTheWorkerGoesOn)
{
    // raise is called from inside the observer, so the exception comes up within the worker's run.
    // line is the full text expected in the critical log. Six exceptions at three stages give 18
    // failed runs, each followed by a good one on the same worker.
    struct Case {
        const char* name;
        std::function<void()> raise;
        const char* line;
    } const cases[] = {
        {"runtime_error", [] { throw std::runtime_error("disk gone"); }, "Drawing run failed: disk gone"},
        {"system_error", [] { throw std::system_error(std::make_error_code(std::errc::io_error), "read"); },
         "Drawing run failed: read: Input/output error"},
        {"C string", [] { throw "Not implemented"; }, "Drawing run failed: Not implemented"},
        {"logic_error", [] { throw std::logic_error("broken"); }, "Drawing run failed: broken"},
        {"bad_alloc", [] { throw std::bad_alloc(); }, "Drawing run failed: out of memory"},
        {"anything else", [] { throw 42; }, "Drawing run failed: unknown error"},
    };
    Texture texture;
    const Options a = optionsA(&texture.image);
    const std::vector<unsigned char> expected = reference(a);
    auto data = markedPhoto(true);
    LumbraFilterThread thread(data.get());
    for (const Case& c : cases)
        for (FilterStage at : {FilterStage::Masks, FilterStage::Strokes, FilterStage::Surface}) {
            SCOPED_TRACE(testing::Message() << c.name << " at stage " << int(at));
            // A new log for each case, so that the comparison below sees the line of this failure
            // alone and a second line would fail it.
            TestSupport::CriticalLog log;
            const Outcome failed = runOnce(thread, *data, a, std::nullopt, [&](FilterStage stage, bool starting) {
                if (starting && stage == at)
                    c.raise();
            });
            EXPECT_TRUE(failed.interrupted);
            EXPECT_TRUE(thread.failed());
            EXPECT_EQ(log.lines(), QStringList{QString::fromLatin1(c.line)});

            // The same worker draws the next run in full.
            const Outcome next = runOnce(thread, *data, a);
            ASSERT_FALSE(next.interrupted);
            EXPECT_FALSE(thread.failed());
            EXPECT_EQ(next.pixels, expected);
            // Forget the finished run so that the next case runs every stage.
            data->maskStateId = 0;
            thread.initOption();
        }
}

TEST(LumbraFilterThread, ExhaustedTileStorageEndsTheRunAsFailed)
{
    auto device = std::make_unique<QFile>(QStringLiteral("/dev/full"));
    // On Linux this device opens normally but refuses each write as if the disk were full.
    // Unbuffered mode lets the refusal reach the writer at once instead of waiting in a buffer.
    if (!device->open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        GTEST_SKIP() << "/dev/full is not available";
    Tavil::DataStorage::SwapFile fullDisk(std::move(device));
    Texture texture;
    const Options a = optionsA(&texture.image);
    // The reference and the photo are made before the storage is restricted, so that only the run
    // under test meets the shortage.
    const std::vector<unsigned char> expected = reference(a);
    auto data = markedPhoto(true);
    LumbraFilterThread thread(data.get());
    {
        // One chunk of tile memory, already taken by the photo, and a swap
        // file that refuses every block: the run's first new tile of
        // another element size cannot be had.
        TestSupport::CriticalLog log;
        // The override lasts until the end of this block, so the run after it has ordinary storage
        // again. It points at fullDisk, which therefore has to be declared outside the block.
        Tavil::DataStorage::TileDataAllocator::ScopedOverride tiny(1, &fullDisk);
        const Outcome outcome = runOnce(thread, *data, a);
        EXPECT_TRUE(outcome.interrupted);
        EXPECT_TRUE(thread.failed());
        EXPECT_EQ(log.count(QStringLiteral("findPrey() failed\n")), 1) << log.joined().toStdString();
        EXPECT_EQ(log.count(QStringLiteral("Drawing run failed: findPrey() failed")), 1);
    }
    const Outcome next = runOnce(thread, *data, a);
    EXPECT_FALSE(next.interrupted);
    EXPECT_FALSE(thread.failed());
    EXPECT_EQ(next.pixels, expected);
}

TEST(LumbraFilterThread, UnknownBlurMethodEndsTheRunAsFailed)
{
    Texture texture;
    auto data = markedPhoto(false);
    LumbraFilterThread thread(data.get());
    Options broken = optionsA(&texture.image);
    broken.blur.method = 7; // no such blur: the background cannot be made
    TestSupport::CriticalLog log;
    // No cancel is sent and the observer does nothing, so the interruption can come only from the
    // worker itself.
    EXPECT_TRUE(runOnce(thread, *data, broken).interrupted);
    EXPECT_TRUE(thread.failed());
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("Drawing run failed: the background blur could not run")});
}

TEST(LumbraFilterThread, RunDrawsThePhotoAsItWasWhenTheRunWasSetUp)
{
    // Coloration and the kind-1 background read the photo again late in
    // the run; the GUI's pyramid changes under the worker after the masks.
    Texture texture;
    for (int kind : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        Options o = optionsA(&texture.image);
        o.blur.kind = kind;
        o.coloration = 0.6f;
        const std::vector<unsigned char> expected = reference(o);

        auto data = markedPhoto(true);
        LumbraFilterThread thread(data.get());
        // A plain colour far from the generated photo, so that any late read of the changed
        // pyramid would shift the output bytes.
        const testpictures::Rgba other(kPhotoSize.width, kPhotoSize.height, 250, 10, 130);
        const Outcome outcome = runOnce(thread, *data, o, std::nullopt, [&](FilterStage stage, bool starting) {
            // By the start of this stage the masks are done, while the stages that read the photo
            // again are still ahead.
            if (starting && stage == FilterStage::Resample)
                Tavil::DataStorage::setData(data->source, data->source.rect(), other.pixels.data(),
                                            unsigned(kPhotoSize.width * 4), rgba8Format());
        });
        ASSERT_FALSE(outcome.interrupted);
        EXPECT_EQ(outcome.pixels, expected);
    }
}

TEST(LumbraFilterThread, RerunFromTheKeptSurfaceInputGivesTheBytesOfAFullRun)
{
    // Between two runs of one worker something changes. The second run
    // must give the bytes of the same two runs on a worker whose first run
    // kept no picture (its surface was off), and it starts at the surface
    // stage exactly when only the surface changed.
    const testpictures::Rgba otherPhoto(kPhotoSize.width, kPhotoSize.height, 250, 10, 130);
    // changeOptions, newMark and newPhoto say what happens between the two runs. startsAtSurface
    // is the expectation for the worker that kept its picture; it also holds when nothing changed.
    struct Case {
        const char* name;
        std::function<void(Options&)> changeOptions;
        bool newMark;
        bool newPhoto;
        bool startsAtSurface;
    } const cases[] = {
        {"light", [](Options& o) { o.surface.light = QPointF(0.3, 0.3); }, false, false, true},
        {"relief strength",
         [](Options& o) {
             o.surface.brightness = 0.6f;
             o.surface.contrast = 0.9f;
             o.surface.distortion = 1.5f;
         },
         false, false, true},
        {"texture tiling", [](Options& o) { o.surface.tiling = 0; }, false, false, true},
        {"nothing", [](Options&) {}, false, false, true},
        {"coloration", [](Options& o) { o.coloration = 0.7f; }, false, false, false},
        {"gray background", [](Options& o) { o.blur.gray = true; }, false, false, false},
        {"blur radius", [](Options& o) { o.blur.radius = 3.0f; }, false, false, false},
        {"blur order", [](Options& o) { o.blur.order = 1; }, false, false, false},
        {"stroke angle", [](Options& o) { o.strokes.angle = 60; }, false, false, false},
        {"new pencil mark", [](Options&) {}, true, false, false},
        {"photo edited", [](Options&) {}, false, true, false},
    };
    Texture texture;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> results[2];
        for (bool keeps : {true, false}) {
            // For the new mark case the photo starts without the extra dot, which addMark supplies
            // between the runs. In the other cases the dot is there from the start, so both runs
            // see the same marks.
            auto data = markedPhoto(!c.newMark);
            LumbraFilterThread thread(data.get());
            Options o = optionsA(&texture.image);
            // This switch is the only difference between the two workers, and it affects the first
            // run alone; the second always has the surface on.
            o.surface.apply = keeps;
            ASSERT_FALSE(runOnce(thread, *data, o).interrupted);

            o.surface.apply = true;
            c.changeOptions(o);
            if (c.newMark)
                addMark(*data);
            if (c.newPhoto)
                Tavil::DataStorage::setData(data->source, data->source.rect(), otherPhoto.pixels.data(),
                                            unsigned(kPhotoSize.width * 4), rgba8Format());
            bool upstreamRan = false;
            const Outcome rerun = runOnce(thread, *data, o, std::nullopt, [&](FilterStage stage, bool) {
                // Surface and Write are left out because a run that starts from the kept picture
                // may still go through them. Any other stage means that the work began further up.
                upstreamRan |= stage != FilterStage::Surface && stage != FilterStage::Write;
            });
            ASSERT_FALSE(rerun.interrupted);
            // The worker whose first run had no surface has no kept picture to start from, so the
            // starting stage is checked only for the other one.
            if (keeps) {
                EXPECT_EQ(!upstreamRan, c.startsAtSurface);
            }
            // The bool serves as the index: 1 for the worker that kept a picture, 0 for the one
            // that did not.
            results[keeps] = rerun.pixels;
        }
        EXPECT_TRUE(results[true] == results[false]);
    }
}
