// Texture fill of a 1920 x 1080 image view: 1.5 MP and 24 MP pyramids,
// 8-bit RGB in the monitor's own profile (read directly) and 16-bit RGB in a
// foreign profile (converted through the display colour cache), at zoom 1
// and fitted. Each fill is a fresh connection (new textures, new display
// copy) painted once with every node uploaded. Baselines measured in the
// same run: memcpy of the texel bytes, bare glTexSubImage2D of as many
// 128 x 128 tiles, and the colour converter alone over the texels.
// Then an ants-tick frame (dirty parts only) against a forced full frame.
//
// Needs an X display with OpenGL:
//   xvfb-run -a -s "-screen 0 1920x1200x24" build/bench/bench_view_texture_fill

#include "BenchTiming.h"

#include "cmm/ToneCurve.h"
#include "cmm/XFormCache.h"
#include "colorconv/ConverterSelection.h"
#include "colorconv/PixelFormatCode.h"
#include "core/DataPyramid.h"
#include "core/InterleavedAccess.h"
#include "view/DisplayCache.h"
#include "view/FastViewport.h"
#include "view/GL.h"
#include "view/ViewClock.h"
#include "view/VirtualImage.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstring>
#include <memory>
#include <vector>

using namespace Tavil;
using namespace Tavil::GPU;
using namespace Tavil::DataStorage;

namespace {

// Timed repetitions behind each best time; fill makes one more pass than this, because its first
// is not counted.
constexpr int kRuns = 3;

// Builds a test image with a pattern that changes from pixel to pixel and from channel to channel,
// so the planes are not one flat colour. The rows go in as interleaved pixels in the pyramid's own
// pixel format, which also gives the step between pixels.
std::unique_ptr<DataPyramid> makeImage(int width, int height, ChannelType type, const SmartPtr<CMM::cProfile>& profile)
{
    auto pyramid = std::make_unique<DataPyramid>(ChannelSet::standardChannels(ColorSpace_RGB, false), type,
                                                 Detail::SizeT<int>(width, height), profile);
    const PixelFormat format = pyramid->pixelFormat(Filter_Color | Filter_Extra);
    const int pixel = format.pixelSize();
    // Writing in bands keeps the scratch buffer at 64 rows instead of a whole 24 MP image. A
    // height of 4000 takes 63 bands, and the last holds only 32 rows because y1 is clipped to the
    // height.
    const int band = 64;
    std::vector<unsigned char> rows(static_cast<std::size_t>(width) * band * pixel);
    for (int y0 = 0; y0 < height; y0 += band) {
        const int y1 = std::min(height, y0 + band);
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c) {
                    // At x = 1, y = 2, c = 1 this is 7 + 26 + 101 = 134. The 8-bit case stores 134
                    // and wraps at 256; the 16-bit case stores 134 * 97 = 12998 and wraps at
                    // 65536.
                    const unsigned value = static_cast<unsigned>(x * 7 + y * 13 + c * 101);
                    // The row counts from y0, not from the top of the image, since each band
                    // overwrites the same buffer.
                    unsigned char* at = rows.data() + (static_cast<std::size_t>(y - y0) * width + x) * pixel;
                    if (type == Type_8bit) {
                        at[c] = static_cast<unsigned char>(value);
                    } else {
                        const quint16 v = static_cast<quint16>(value * 97u);
                        // Copied as bytes because the buffer is an unsigned char array; c counts
                        // samples, so the offset is doubled.
                        std::memcpy(at + 2 * c, &v, 2);
                    }
                }
        setData(*pyramid, Detail::RectT<int>(0, y0, width, y1), rows.data(), static_cast<unsigned>(width * pixel),
                format);
    }
    pyramid->NotifyChanges();
    return pyramid;
}

SmartPtr<CMM::cProfile> foreignProfile()
{
    const CMM::sCIExyYTriple primaries = {{0.64f, 0.33f, 1}, {0.21f, 0.71f, 1}, {0.15f, 0.06f, 1}};
    // All three channels share one curve shape, so only the primaries set them apart.
    const CMM::cGammaTable curves[3] = {CMM::cGammaTable(1024, 1.8f), CMM::cGammaTable(1024, 1.8f),
                                        CMM::cGammaTable(1024, 1.8f)};
    return CMM::cProfile::CreateRGB(&primaries, curves);
}

void paintOnce(FastViewport& view)
{
    if (!view.MakeCurrentGPU())
        return;
    view.OnPaintGPU();
    // OpenGL may return before its commands have run; waiting here makes a caller's time include
    // the drawing itself.
    OGL::gl()->glFinish();
    view.DoneCurrentGPU();
}

// The best time of one case and the texels of its node grid, which main uses to size the
// baselines.
struct sFill {
    double ms = 0;
    long long texels = 0;
};

// One fresh connection prepared once: every visible node converted and
// uploaded. The best of kRuns after a warm-up (which builds the levels).
sFill fill(FastViewport& view, const DataPyramid& image, bool fit)
{
    sFill result;
    // A huge start value lets the first counted pass replace it. With kRuns at 3 the loop makes
    // four passes: 0 warms up, 1 to 3 compete.
    result.ms = 1e300;
    for (int run = 0; run <= kRuns; ++run) {
        // Connecting here and disconnecting at the end of the pass keeps textures from one pass
        // out of the next.
        view.Connect(&image, DataView::DrawEffect_MainPlane, 1.0f);
        if (fit)
            view.Fit2Viewport();
        else
            view.SetImagePivotZoom(DPoint(image.size().width / 2.0, image.size().height / 2.0), 1.0, false);
        // The fill alone: the source prepares its textures as a paint does,
        // without drawing the frame.
        double ms = 0;
        if (view.MakeCurrentGPU()) {
            Detail::tRegion<int> region;
            QElapsedTimer timer;
            timer.start();
            view.Sources().front()->AddDirtyBackgroundGPU(&view, region, IRect(0, 0, view.width(), view.height()),
                                                         false);
            // The timer is read only after the uploads have finished, not when they have merely
            // been queued.
            OGL::gl()->glFinish();
            ms = timer.nsecsElapsed() / 1e6;
            view.DoneCurrentGPU();
        }
        auto& nodes = view.Sources().front()->textureGrid.nodes();
        // Counts whole 128 x 128 tiles, including parts outside the view: a 16 x 9 grid gives 144
        // tiles or 2359296 texels, more than the view's 2073600 pixels. Read while the image is
        // still connected, as it goes through the source list.
        result.texels = static_cast<long long>(nodes.width()) * nodes.height() * 128 * 128;
        if (run > 0)
            result.ms = std::min(result.ms, ms);
        view.Disconnect(&image);
    }
    return result;
}

double memcpyMs(long long bytes)
{
    // Both buffers are written as they are built, so their memory has been touched before timing
    // starts.
    std::vector<unsigned char> from(static_cast<std::size_t>(bytes), 1), to(static_cast<std::size_t>(bytes));
    return Bench::bestMilliseconds(kRuns, [&] {
        std::memcpy(to.data(), from.data(), from.size());
        Bench::keep(to.data());
    });
}

// Uploads one grey tile over and over into a single texture, so the result is the bare transfer
// cost without conversion or texture creation.
double texSubImageMs(FastViewport& view, long long tiles)
{
    std::vector<quint32> texels(128 * 128, 0xFF808080u);
    double ms = 0;
    if (!view.MakeCurrentGPU())
        return 0;
    QOpenGLFunctions_1_3* f = OGL::gl();
    GLuint name = 0;
    f->glGenTextures(1, &name);
    f->glBindTexture(GL_TEXTURE_2D, name);
    // Allocates the texture's storage outside the timing; glTexSubImage2D can only replace texels
    // of an image that already exists.
    f->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 128, 128, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels.data());
    ms = Bench::bestMilliseconds(kRuns, [&] {
        for (long long i = 0; i < tiles; ++i)
            f->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 128, 128, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels.data());
        // One wait after all the tiles, inside the timed part, as fill does after its uploads.
        f->glFinish();
    });
    f->glDeleteTextures(1, &name);
    view.DoneCurrentGPU();
    return ms;
}

// Times the 16-bit RGB to 8-bit BGR conversion alone, in one call over all the texels. Returns 0
// when there is no converter, which main checks before it divides.
double converterMs(const SmartPtr<CMM::cProfile>& from, const SmartPtr<CMM::cProfile>& monitor, long long texels)
{
    const CMM::cXForm::ptr_t xform = ManagerCMM_XForm()->Get(
        from, CMM::PF::RGB16, monitor, CMM::PF::BGR8, CMM::cProfile::ptr_t(), cManagerCMM_XForm::DefaultIntent,
        cManagerCMM_XForm::DefaultIntent, cManagerCMM_XForm::DefaultFlags());
    const auto converter = GetXFormForTextures(xform.get());
    if (!converter)
        return 0;
    std::vector<quint16> in(static_cast<std::size_t>(texels) * 3);
    // Scatters the samples so that neighbours differ widely: i = 1 gives 28403 and i = 2 gives
    // 56806. The cast keeps the low 16 bits of the shifted product.
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i] = static_cast<quint16>(i * 2654435761u >> 7);
    std::vector<unsigned char> out(static_cast<std::size_t>(texels) * 3);
    return Bench::bestMilliseconds(kRuns, [&] {
        converter->Do(in.data(), out.data(), static_cast<int>(texels));
        Bench::keep(out.data());
    });
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    FastViewport view;
    view.resize(1920, 1080);
    view.show();
    QElapsedTimer wait;
    wait.start();
    // Events must be processed for the window to appear, and frames are grabbed until the view
    // reports a valid context. The loop also ends after 10 seconds, hence the second check below.
    while (!view.IsValidGPU() && wait.elapsed() < 10000) {
        app.processEvents();
        view.GrabFrameGPU();
    }
    if (!view.IsValidGPU()) {
        std::printf("no OpenGL view: run under an X server with OpenGL (see the file's comment)\n");
        return 1;
    }
    const SmartPtr<CMM::cProfile> monitor = view.MonitorProfile();
    const SmartPtr<CMM::cProfile> foreign = foreignProfile();

    std::printf("Texture fill of a 1920 x 1080 view (best of %d, fresh textures and display copy each time)\n", kRuns);
    std::printf("%-34s %8s %9s %9s  %s\n", "case", "ms", "MPix/s", "texels", "ratios");
    struct sImage {
        const char* name;
        int width, height;
    } sizes[] = {{"1.5 MP", 1500, 1000}, {"24 MP", 6000, 4000}};
    for (const sImage& size : sizes) {
        for (int mode = 0; mode < 2; ++mode) {
            // Built once per mode and used for both zooms; passing the view's own profile object
            // is what makes mode 0 the unconverted case.
            auto image = mode == 0 ? makeImage(size.width, size.height, Type_8bit, monitor)
                                   : makeImage(size.width, size.height, Type_16bit, foreign);
            for (bool fit : {false, true}) {
                const sFill result = fill(view, *image, fit);
                // Four bytes per texel, the size of the BGRA texels in the upload baseline.
                const double copy = memcpyMs(result.texels * 4);
                const double upload = texSubImageMs(view, result.texels / (128 * 128));
                char name[96];
                std::snprintf(name, sizeof name, "%s %s, %s", size.name, mode == 0 ? "8-bit own profile" : "16-bit foreign",
                              fit ? "fit" : "zoom 1");
                // Texels per millisecond divided by 1000 is megapixels per second: 2359296 texels
                // in 10 ms print as 235.9.
                std::printf("%-34s %8.2f %9.1f %9lld  %.2f x memcpy, %.2f x glTexSubImage2D", name, result.ms,
                            result.texels / result.ms / 1000.0, result.texels, result.ms / copy, result.ms / upload);
                if (mode == 1) {
                    const double convert = converterMs(foreign, monitor, result.texels);
                    std::printf(", %.2f x converter alone", convert > 0 ? result.ms / (convert + upload) : 0.0);
                }
                std::printf("\n");
            }
        }
    }
    std::printf("(mode 1 against the converter: the converter plus bare uploads of the same tiles)\n\n");

    // An ants tick redraws only the moving selection; a forced frame
    // redraws the whole view.
    qint64 fake = 1000000;
    // The view now reads its time from `fake`, so the animation advances by exact steps instead of
    // with the speed of the machine.
    setViewClock([&fake] { return fake; });
    auto photo = makeImage(1500, 1000, Type_8bit, monitor);
    auto selection = std::make_unique<DataPyramid>(Type_8bit, Detail::SizeT<int>(300, 200));
    std::vector<unsigned char> opaque(300 * 200, 255);
    PixelFormat alpha;
    alpha.addChannel(Channel_Alpha, Type_8bit);
    // The row step is 300 bytes because the format has a single 8-bit channel.
    setData(*selection, selection->rect(), opaque.data(), 300, alpha);
    selection->NotifyChanges();
    view.Connect(photo.get(), DataView::DrawEffect_MainPlane, 1.0f);
    view.Connect(selection.get(), IPoint(600, 400), DataView::DrawEffect_Ants, 1.0f);
    view.Fit2Viewport();
    // Painted before the timing so that the first uploads of both images stay out of the tick
    // frames.
    paintOnce(view);
    paintOnce(view);
    const double tick = Bench::bestMilliseconds(20, [&] {
        // Two ticks: the stripes move a pixel, so the frame redraws them.
        fake += 64;
        view.AdvanceAnimationClock();
        paintOnce(view);
    });
    bool grey = false;
    const double full = Bench::bestMilliseconds(20, [&] {
        grey = !grey;
        // Alternates two greys so that every pass sets a colour other than the last. `fake` stands
        // still here, so no tick is mixed in.
        view.SetBgrColor(grey ? QColor(130, 130, 130) : QColor(136, 136, 136));
        paintOnce(view);
    });
    Bench::report("ants-tick frame, 1.5 MP at fit", tick, "forced full frame", full);
    // The view must let go of both pyramids first: they are declared after it and so are destroyed
    // before it.
    view.DisconnectAll();
    // Replaces the clock that refers to the local `fake` before that variable goes out of scope.
    setViewClock(ClockSource());
    return 0;
}
