// The window's live preview: what the main window adds around the filter.
//
//   xvfb-run -a -s "-screen 0 1600x1200x24" bench_window_preview [PHOTO]
//
// Loads PHOTO (default ../shared/photos/windmills.jpg, from the project
// root) shrunk to the working size of 1.5 megapixels, as an image load does,
// and times a 250 x 250 preview at stage flags 3 through the window's slot
// (the rectangle moves one pixel each time, as a drag does) against the bare
// LumbraFilter::FilterLumbra call on the same rectangles and options. Prints
// the best of several runs in milliseconds and the ratio (about 1: the
// window adds reading the controls, retuning and handing the picture over).

#include "bench/BenchPhoto.h"
#include "bench/BenchTiming.h"
#include "tests/app/PluginUIProbe.h"

#include "appframework/TavilApplication.h"

#include <QImage>

#include <cmath>
#include <cstdio>

int main(int argc, char** argv)
{
    TavilApplication app(argc, argv);
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("../shared/photos/windmills.jpg");
    const QImage photo = Bench::loadWorkingPhoto(path);
    if (photo.isNull())
        return 1;

    PluginUI window;
    PluginUIProbe::loadPicture(window, photo.constBits(), photo.width(), photo.height());
    const QRect centre = QRect(PluginUIProbe::previewTool(window).effectRect());
    const QRect moved = centre.translated(1, 0);

    // The window's slot: each call sees a moved rectangle, so flags 3.
    bool flip = false;
    const double slot = Bench::bestMilliseconds(9, [&] {
        flip = !flip;
        QMetaObject::invokeMethod(&window, "my_effectRectChanged", Q_ARG(QRect, flip ? moved : centre));
    });
    if (PluginUIProbe::previewFlags(window) != 3) {
        std::fprintf(stderr, "the slot did not preview at flags 3\n");
        return 1;
    }

    // The same rectangles and retuned options through the bare filter.
    const PreFilterOption pre = PluginUIProbe::lastPre(window);
    const FilterOption filt = PluginUIProbe::lastFilter(window);
    const float charcoal = PluginUIProbe::lastCharcoalScale(window);
    const Tavil::DataStorage::DataPyramid& source = PluginUIProbe::data(window).source;
    LumbraFilter filter;
    Tavil::DataStorage::PixelPlane out;
    const double bare = Bench::bestMilliseconds(9, [&] {
        flip = !flip;
        filter.recalcSize(charcoal, Tavil::Detail::RectT<int>(flip ? moved : centre));
        filter.FilterLumbra(pre, filt, float(window.Colorize->doubleValue()), source, out, 3);
        Bench::keep(&out);
    });

    std::printf("photo %s at %dx%d, preview rectangle %dx%d\n", qPrintable(path), photo.width(), photo.height(),
                centre.width(), centre.height());
    Bench::report("preview through the window's slot", slot, "bare FilterLumbra", bare);
    std::printf("window_preview_ms %.2f\n", slot);
    return 0;
}
