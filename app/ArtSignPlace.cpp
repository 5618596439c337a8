// The signature's overlay: building it and placing it along the edges.
#include "app/ArtSign.h"

#include "core/PixelFormat.h"
#include "core/RoundCast.h"
#include "view/FastViewport.h"

namespace {

using Tavil::DAffineTransform;
using Tavil::Detail::RectT;

// The signature picture's points in image coordinates: turned about its
// centre for +-90, then moved to the placement.
DAffineTransform imageTransform(const SignPlacement& place, int sw, int sh)
{
    // The call made last acts on the points first. For a 100 x 20 picture at code 31 the placement
    // is (10, 50, 90): the corner (0, 0) becomes (-50, -10), turns to (10, -50) and ends at (20,
    // 0). The integer halves match those in placement, so the turned picture meets the image's
    // edge exactly.
    DAffineTransform t;
    t.translate(place.tx, place.ty);
    if (place.angle != 0) {
        t.rotate(place.angle);
        t.translate(-(sw / 2), -(sh / 2));
    }
    return t;
}

RectT<int> mappedRect(const DAffineTransform& t, const RectT<int>& r)
{
    // Two opposite corners are enough because only turns by 0 or +-90 occur. A turn can swap their
    // order, as with (20, 0) and (0, 100), which normalize makes 0, 0, 20, 100.
    const Tavil::Detail::PointT<int> a = Tavil::round_cast(t.map(r.x0, r.y0));
    const Tavil::Detail::PointT<int> b = Tavil::round_cast(t.map(r.x1, r.y1));
    RectT<int> out(a.x, a.y, b.x, b.y);
    out.normalize();
    return out;
}

// Every empty intersection is replaced by the same default rectangle, so signUpdateDecor does not
// take two different empty results for a change.
RectT<int> clipped(RectT<int> r, const RectT<int>& bounds)
{
    r &= bounds;
    return r.isEmpty() ? RectT<int>() : r;
}

} // namespace

// The tens digit is the side and the last digit the alignment. Nothing is clamped: code 22 with a
// 200 x 50 picture on 1000 x 800 gives (800, 750), while a 200 wide picture on a 100 wide image
// gets tx = -100 and is clipped later.
SignPlacement ArtSign::placement(int code, int sw, int sh, int iw, int ih)
{
    switch (code) {
    case 11: return {0, 0, 0};
    case 12: return {iw - sw, 0, 0};
    case 13: return {iw / 2 - sw / 2, 0, 0};
    case 21: return {0, ih - sh, 0};
    case 22: return {iw - sw, ih - sh, 0};
    case 23: return {iw / 2 - sw / 2, ih - sh, 0};
    case 31: return {sh / 2, sw / 2, 90};
    case 32: return {sh / 2, ih - sw / 2, 90};
    case 33: return {sh / 2, ih / 2, 90};
    case 41: return {iw - sh / 2, ih - sw / 2, -90};
    case 42: return {iw - sh / 2, sw / 2, -90};
    case 43: return {iw - sh / 2, ih / 2, -90};
    default: return {0, 0, 0};
    }
}

void ArtSign::signCreateDecor(bool ants)
{
    using namespace Tavil::DataStorage;
    using Tavil::DataView::DrawEffect;
    // A small placeholder gives the image shape something to hold until signRemakeImage has
    // produced the real picture and signUpdateDecor passes it on.
    image = PixelPlane(PixelFormat::qrgbaFormat(), Tavil::Detail::SizeT<int>(10, 10), nullptr);
    decoration.BeginConstruct(DrawEffect(2), 1.0f, true, Tavil::GPU::Decoration::ePriority(2));
    decoration.DrawImage(image, image.rect(), Tavil::Detail::PointT<double>(0, 0), true, 2);
    if (ants)
        decoration.SetDrawEffect(DrawEffect(4));
    else
        decoration.SetLineStyle(Tavil::DataView::LineStyle(0x13333));
    decoration.SetLineColor(Qt::white);
    decoration.DrawRect(Tavil::Detail::RectT<double>(0, 0, 10, 10), false, false, 1);
    decoration.EndConstruct();
    // None of this class's methods shows the overlay again; that is left to its user.
    decoration.SetVisible(false);
}

void ArtSign::signUpdateDecor(const ArtsignOption& option, bool recompute, bool force)
{
    const int sw = image.size().width;
    const int sh = image.size().height;
    // The placement follows from the options and the two sizes alone, so
    // recomputing it is cheap and always right.
    (void)recompute;
    const SignPlacement place =
        placement(option.side + option.alignment, sw, sh, imageRect.width(), imageRect.height());

    if (viewport) {
        // The same placement as in imageTransform, preceded by the view's zoom and scroll
        // position. It is set on each call, so the overlay follows the view even when the picture
        // need not be updated.
        const Tavil::DPoint origin = viewport->Image2Viewport(Tavil::DPoint(0, 0));
        const double zoom = viewport->Zoom();
        DAffineTransform screen;
        screen.translate(origin.x, origin.y);
        screen.scale(zoom, zoom);
        screen.translate(place.tx, place.ty);
        if (place.angle != 0) {
            screen.rotate(place.angle);
            screen.translate(-(sw / 2), -(sh / 2));
        }
        decoration.SetTransform(screen);
    }

    // targetRect is the covered part in image coordinates, visiblePart the same area in the
    // picture's own coordinates, found with the inverse transform. Both are computed without a
    // viewport too, since signApplyTo depends on them.
    const DAffineTransform toImage = imageTransform(place, sw, sh);
    targetRect = clipped(mappedRect(toImage, image.rect()), imageRect);
    DAffineTransform toSign = toImage;
    toSign.invert();
    const RectT<int> visible = clipped(mappedRect(toSign, imageRect), image.rect());
    if (visible != visiblePart)
        force = true;
    visiblePart = visible;
    angle = place.angle;

    if (force && viewport) {
        decoration.BeginUpdate();
        decoration.UpdateImage(2, image, visiblePart, Tavil::Detail::PointT<double>(-visiblePart.x0, -visiblePart.y0));
        decoration.UpdateRect(1,
                              Tavil::Detail::RectT<double>(visiblePart.x0, visiblePart.y0, visiblePart.x1,
                                                           visiblePart.y1),
                              false);
        decoration.EndUpdate();
    }
}
