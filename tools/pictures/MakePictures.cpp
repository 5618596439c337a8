// Writes the application's pictures into the resources folder given as the
// only argument. The output is committed; run again after changing a picture.

#include "FileFormatPictures.h"
#include "Pictures.h"
#include "PrintPictures.h"
#include "ProgramPictures.h"
#include "ViewPictures.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

namespace {

// Creates the missing folders first, since QImage::save does not. The result of mkpath is not
// looked at: if the folder could not be made, the save fails and reports the path. A failure is
// returned, not fatal, so that the caller can go on.
bool save(const QImage& image, const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to exist before the first picture is painted, because drawing text needs Qt's font
    // system. It also takes Qt's own options out of argc and argv, which is why the arguments are
    // counted after it.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures <resources folder>\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    // Collects the results with &=, which, unlike &&, still evaluates the right side: after one
    // failure the remaining pictures are written all the same, and each failure prints its own
    // line.
    bool ok = true;
    for (int size : Pictures::kApplicationIconSizes)
        ok &= save(Pictures::applicationIcon(size), root + QLatin1Char('/') + Pictures::applicationIconFile(size));
    for (auto look : Pictures::kButtonLooks)
        ok &= save(Pictures::aboutButton(look), root + QLatin1Char('/') + Pictures::aboutButtonFile(look));
    ok &= save(Pictures::aboutSplash(), root + QStringLiteral("/product/images/product_splash.png"));
    ok &= save(Pictures::productName(), root + QStringLiteral("/product/images/product_name.png"));
    ok &= save(Pictures::printOrientation(true), root + QStringLiteral("/framework/png/print-album.png"));
    ok &= save(Pictures::printOrientation(false), root + QStringLiteral("/framework/png/print-portrait.png"));
    // The place number goes into both the picture and its name, print-1.png to print-9.png.
    for (int place = 1; place <= 9; ++place)
        ok &= save(Pictures::printPosition(place), root + QStringLiteral("/framework/png/print-%1.png").arg(place));
    ok &= save(Pictures::sliderThumb(false), root + QStringLiteral("/framework/png/SliderThumb.png"));
    ok &= save(Pictures::sliderThumb(true), root + QStringLiteral("/framework/png/SliderThumbG.png"));
    // The enumerators are listed by hand, here and in the loops below, so a new one gets no file
    // until it is added.
    for (auto brush : {Pictures::DualSliderBrush::Blue, Pictures::DualSliderBrush::Grey,
                       Pictures::DualSliderBrush::Left, Pictures::DualSliderBrush::Right,
                       Pictures::DualSliderBrush::Slider})
        ok &= save(Pictures::dualSliderBrush(brush),
                   root + QStringLiteral("/product/png/") + Pictures::dualSliderBrushFile(brush));
    ok &= save(Pictures::warningSign(), root + QStringLiteral("/fileformat/png/Warning.png"));
    for (auto cursor : {Pictures::ViewCursor::HandOpen, Pictures::ViewCursor::HandClose, Pictures::ViewCursor::ZoomIn,
                        Pictures::ViewCursor::ZoomOut, Pictures::ViewCursor::ZoomNone})
        ok &= save(Pictures::viewCursor(cursor),
                   root + QStringLiteral("/framework/cursors/") + Pictures::viewCursorFile(cursor));
    ok &= save(Pictures::moveSelectCursor(), root + QStringLiteral("/product/cursors/move_select_16x16.png"));
    // Two signs in three looks make six files.
    for (bool plus : {true, false})
        for (auto look : {Pictures::ZoomButtonLook::Normal, Pictures::ZoomButtonLook::Hot,
                          Pictures::ZoomButtonLook::Pressed})
            ok &= save(Pictures::zoomButton(plus, look),
                       root + QStringLiteral("/product/png/") + Pictures::zoomButtonFile(plus, look));
    // These pictures bring their own path relative to the root, so additions to either list need
    // no change here.
    for (const auto& picture : Pictures::programPictures())
        ok &= save(picture.picture, root + QLatin1Char('/') + picture.file);
    for (const auto& picture : Pictures::helpPictures())
        ok &= save(picture.picture, root + QLatin1Char('/') + picture.file);
    // 1 means that at least one file was not written; 2, above, is kept for a wrong call.
    return ok ? 0 : 1;
}
