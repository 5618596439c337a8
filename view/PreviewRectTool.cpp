/*
 * Shows a preview frame over the image, lets the user move it with the mouse and reports where it
 * settles through effectRectChanged. One decoration in the image window and one in the navigator
 * hold shapes at a local origin; their transforms carry place and zoom, so updateRect must run
 * when the rectangle or the view changes. m_stored is the rectangle last set or reported and
 * m_effect the one on screen; they part during a drag and meet again at its end. The owner calls
 * setEffectRect before setEffectImage, which takes only a picture of the rectangle's size.
 */
#include "view/PreviewRectTool.h"

#include "core/PixelPlane.h"
#include "view/FastViewport.h"
#include "view/LoadResourceCursor.h"

#include <algorithm>

namespace Tavil::DataView {

using Detail::PointT;
using Detail::RectT;

namespace {

const auto kPriority = GPU::Decoration::ePriority(2);
// Ids by which the shapes are updated later; m_navigator draws only kRectShape, so kImageShape may
// be addressed in m_window alone.
constexpr int kImageShape = 2;
constexpr int kRectShape = 1;

} // namespace

PreviewRectTool::PreviewRectTool(QObject* parent)
    : QObject(parent), m_moveCursor(DataStorage::LoadResourceCursor("move_select_16x16.png", 0, 0))
{
    connect(&m_timer, &QTimer::timeout, this, &PreviewRectTool::checkBorder);

    // The 10 x 10 picture and rectangles only create the shapes under their ids; setEffectImage
    // and setEffectRect give them their real content and size.
    const DataStorage::PixelPlane placeholder(
        DataStorage::ChannelSet::standardChannels(DataStorage::ColorSpace_RGB, true), DataStorage::Type_8bit,
        Detail::SizeT<int>(10, 10), DataStorage::PixelPlane::ProfilePtr());
    m_window.BeginConstruct(DrawEffect_Overlay, 1.0f, true, kPriority);
    m_window.DrawImage(placeholder, placeholder.rect(), PointT<double>(0, 0), false, kImageShape);
    // Switched between the two shapes, so that the ants apply to the frame and not to the picture.
    m_window.SetDrawEffect(DrawEffect_Ants);
    m_window.SetLineColor(QColor(255, 255, 255));
    m_window.DrawRect(RectT<double>(0, 0, 10, 10), false, true, kRectShape);
    m_window.EndConstruct();
    m_window.SetVisible(false);

    m_navigator.BeginConstruct(DrawEffect_Overlay, 1.0f, true, kPriority);
    m_navigator.SetLineStyle(0x13333);
    m_navigator.SetLineColor(QColor(255, 255, 255));
    m_navigator.DrawRect(RectT<double>(0, 0, 10, 10), false, true, kRectShape);
    m_navigator.EndConstruct();
    m_navigator.SetVisible(false);
}

// Owners take the tool out of the window first. The window may be gone by
// now, so nothing is asked of it; a viewport still listing a decoration
// drops it when the decoration's destroyed signal arrives.
PreviewRectTool::~PreviewRectTool() = default;

bool PreviewRectTool::hasImage() const
{
    const GPU::FastViewport* view = ImageWindowMasterViewport();
    return view && view->BaseImageExist();
}

IPoint PreviewRectTool::imagePoint(GPU::FastViewport* viewport, const IPoint& pointer) const
{
    const DPoint p = viewport->Viewport2Image(DPoint(pointer.x, pointer.y));
    return IPoint(static_cast<int>(p.x), static_cast<int>(p.y));
}

// ---- rectangle and picture --------------------------------------------------------

void PreviewRectTool::setEffectRect(const IRect& rect)
{
    if (rect.isEmpty())
        return;
    // Setting both makes this the reported state, so the owner gets no signal for a rectangle it
    // set itself.
    m_stored = m_effect = rect;
    const Detail::SizeT<double> size(rect.width(), rect.height());
    m_window.BeginUpdate();
    // The picture on hand was made for the previous rectangle; setEffectImage shows the shape
    // again with a new one.
    m_window.UpdateVisible(kImageShape, false);
    m_window.UpdateRect(kRectShape, PointT<double>(0, 0), size, false);
    m_window.EndUpdate();
    updateRect(ImageWindowMasterViewport(), m_window);
    m_navigator.BeginUpdate();
    m_navigator.UpdateRect(kRectShape, PointT<double>(0, 0), size, false);
    m_navigator.EndUpdate();
    updateRect(NavigatorViewport(), m_navigator);
}

void PreviewRectTool::setEffectImage(const DataStorage::PixelPlane& image)
{
    // A picture of another size is dropped, such as one computed before setEffectRect changed the
    // size: a 40 x 30 rectangle takes only a 40 x 30 picture.
    if (image.rect().isEmpty() || !(image.size() == m_effect.size()))
        return;
    m_window.BeginUpdate();
    m_window.UpdateImage(kImageShape, image, image.rect(), PointT<double>(0, 0));
    m_window.UpdateVisible(kImageShape, true);
    m_window.EndUpdate();
}

// Switches the picture shape alone; the frame stays, and the base image shows inside it.
void PreviewRectTool::setPreviewVisible(bool visible)
{
    if (m_window.IsVisible(kImageShape) == visible)
        return;
    m_window.BeginUpdate();
    m_window.UpdateVisible(kImageShape, visible);
    m_window.EndUpdate();
}

void PreviewRectTool::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    if (!enabled && m_dragging) {
        // The drag ends where it got to: the owner learns of it.
        m_dragging = false;
        m_timer.stop();
        emitEffectRect();
    }
    m_enabled = enabled;
    UpdateCursor(CursorShow);
    struct Pair {
        GPU::FastViewport* view;
        GPU::Decoration* decoration;
    };
    for (const Pair& p : {Pair{ImageWindowMasterViewport(), &m_window}, Pair{NavigatorViewport(), &m_navigator}}) {
        if (!p.view)
            continue;
        if (enabled) {
            if (!p.view->IsConnected(p.decoration))
                p.view->Connect(p.decoration, GPU::InsertAfter, nullptr);
            // The zoom and scroll handlers do nothing while the tool is disabled, so the transform
            // may be stale and is rebuilt before the decoration shows.
            updateRect(p.view, *p.decoration);
            p.decoration->SetVisible(true);
        } else if (!p.decoration->ScreenBounds().isEmpty()) {
            p.decoration->SetVisible(false);
        }
    }
}

void PreviewRectTool::updateRect(GPU::FastViewport* viewport, GPU::Decoration& decoration)
{
    if (!viewport || !viewport->BaseImageExist() || m_effect.isEmpty())
        return;
    const DPoint origin = viewport->Image2Viewport(DPoint(0, 0));
    const double zoom = viewport->Zoom();
    // Takes local shape coordinates to the viewport: with the image origin at x = 100, zoom 2 and
    // m_effect.x0 = 30, the left edge lands at 100 + 2 * 30 = 160.
    tAffineTransform<double> t;
    t.translate(origin.x, origin.y);
    t.scale(zoom, zoom);
    t.translate(m_effect.x0, m_effect.y0);
    decoration.SetTransform(t);
}

void PreviewRectTool::placeBoth()
{
    updateRect(ImageWindowMasterViewport(), m_window);
    updateRect(NavigatorViewport(), m_navigator);
}

// Works from m_stored and the whole distance since m_dragStart, not from the previous move.
// Clamping at a border therefore leaves no drift: when the pointer comes back, the rectangle sits
// under it as before.
void PreviewRectTool::recalcRect(const IPoint& pointer)
{
    GPU::FastViewport* view = ImageWindowMasterViewport();
    if (!view || !view->BaseImageExist())
        return;
    const IPoint p = imagePoint(view, pointer);
    IRect r = m_stored;
    const int dx = p.x - m_dragStart.x;
    const int dy = p.y - m_dragStart.y;
    r = IRect(r.x0 + dx, r.y0 + dy, r.x1 + dx, r.y1 + dy);
    const ISize image = view->BaseImageSize();
    // The rectangle is shifted, not cut, so its size stays: in an image 100 wide, 80..120 goes
    // back by 20 to 60..100. Right and bottom are handled last and win if the rectangle is larger
    // than the image.
    auto shift = [&r](int sx, int sy) { r = IRect(r.x0 + sx, r.y0 + sy, r.x1 + sx, r.y1 + sy); };
    if (r.x0 < 0)
        shift(-r.x0, 0);
    if (r.y0 < 0)
        shift(0, -r.y0);
    if (r.x1 > image.width)
        shift(image.width - r.x1, 0);
    if (r.y1 > image.height)
        shift(0, image.height - r.y1);
    if (r == m_effect)
        return;
    m_effect = r;
    placeBoth();
}

// m_stored is updated before the signal, so a nested call from a slot finds nothing left to
// report.
void PreviewRectTool::emitEffectRect()
{
    if (m_effect == m_stored)
        return;
    m_stored = m_effect;
    emit effectRectChanged(QRect(m_effect.x0, m_effect.y0, m_effect.width(), m_effect.height()));
}

// ---- mouse ----------------------------------------------------------------------------

void PreviewRectTool::OnMousePress(const IPoint& pos, MouseButtons, KeyModifiers, Qt::MouseButton button,
                                   bool& handled, unsigned long, const TabletInfo*)
{
    if (!m_enabled)
        return;
    handled = true;
    if (button == Qt::LeftButton) {
        if (!hasImage() || m_stored.isEmpty())
            return;
        const IPoint p = imagePoint(ImageWindowMasterViewport(), pos);
        if (m_stored.contains(p.x, p.y)) {
            // The grab point is kept in image pixels, so scrolling under a resting pointer also
            // counts as movement.
            m_dragStart = p;
            m_dragging = true;
            UpdateCursor(CursorShow);
            return;
        }
    }
    // Held down outside: the unprocessed image shows.
    setPreviewVisible(false);
}

void PreviewRectTool::OnMouseMove(const IPoint& pos, MouseButtons, KeyModifiers, bool& handled, unsigned long,
                                  const TabletInfo*)
{
    if (!m_enabled || !m_dragging)
        return;
    handled = true;
    setPreviewVisible(false);
    recalcRect(pos);
    GPU::FastViewport* view = ImageWindowMasterViewport();
    if (!view || !view->BaseImageExist())
        return;
    const RectT<double> vd = view->ImageViewRect(nullptr, true);
    const IRect v(static_cast<int>(vd.x0), static_cast<int>(vd.y0), static_cast<int>(vd.x1), static_cast<int>(vd.y1));
    const IRect b = view->BaseImageRect();
    const IPoint p = imagePoint(view, pos);
    IPoint step(0, 0);
    const IRect& e = m_effect;
    // Scrolling needs a part of the rectangle outside the view; an axis then moves only if the
    // pointer has left the view on that side and more image lies there.
    if (e.x0 < v.x0 || v.x1 < e.x1 || e.y0 < v.y0 || v.y1 < e.y1) {
        // The step stops at the image border: with v.x0 = 3 and b.x0 = 0 it is -3, or -kScrollStep
        // if kScrollStep is below 3.
        if (p.x < v.x0 && v.x0 > b.x0)
            step.x = -std::min(v.x0 - b.x0, kScrollStep);
        else if (p.x > v.x1 && v.x1 < b.x1 - 1)
            step.x = std::min(b.x1 - v.x1 - 1, kScrollStep);
        if (p.y < v.y0 && v.y0 > b.y0)
            step.y = -std::min(v.y0 - b.y0, kScrollStep);
        else if (p.y > v.y1 && v.y1 < b.y1 - 1)
            step.y = std::min(b.y1 - v.y1 - 1, kScrollStep);
    }
    m_step = step;
    if (step == IPoint(0, 0)) {
        m_timer.stop();
        return;
    }
    m_lastPointer = pos;
    // Starting an active QTimer again restarts its interval, so steady mouse moves could hold back
    // the ticks.
    if (!m_timer.isActive())
        m_timer.start(kScrollIntervalMs);
}

// Repeats the last step while the pointer rests outside the view. The view moves first:
// m_lastPointer then maps to another image point, and recalcRect carries the rectangle along.
void PreviewRectTool::checkBorder()
{
    GPU::FastViewport* view = ImageWindowMasterViewport();
    if (m_step == IPoint(0, 0) || !view)
        return;
    const DPoint pivot = view->ImagePivot();
    view->SetImagePivot(DPoint(static_cast<int>(pivot.x) + m_step.x, static_cast<int>(pivot.y) + m_step.y));
    recalcRect(m_lastPointer);
}

void PreviewRectTool::OnMouseRelease(const IPoint& pos, MouseButtons, KeyModifiers, Qt::MouseButton button,
                                     bool& handled, unsigned long, const TabletInfo*)
{
    if (!m_enabled)
        return;
    handled = true;
    if (button == Qt::LeftButton && m_dragging) {
        // Applies the release position while m_stored is still the start of the drag;
        // emitEffectRect overwrites it.
        recalcRect(pos);
        m_dragging = false;
        UpdateCursor(CursorShow);
        emitEffectRect();
        m_timer.stop();
        return;
    }
    if (button == Qt::LeftButton && m_window.IsVisible(kImageShape))
        return;
    setPreviewVisible(true);
}

void PreviewRectTool::OnMouseDblClick(const IPoint& pos, MouseButtons, KeyModifiers, Qt::MouseButton button,
                                      bool& handled, unsigned long, const TabletInfo*)
{
    if (!m_enabled)
        return;
    handled = true;
    GPU::FastViewport* view = ImageWindowMasterViewport();
    if (button != Qt::LeftButton || m_dragging || !view)
        return;
    const IPoint p = imagePoint(view, pos);
    if (!view->BaseImageRect().contains(p.x, p.y) || m_stored.contains(p.x, p.y))
        return;
    const IRect before = m_stored;
    const int w = m_stored.width();
    const int h = m_stored.height();
    // Centres the rectangle on the click: a width of 40 and a click at x = 100 give 80..120.
    const int x0 = p.x - w / 2;
    const int y0 = p.y - h / 2;
    m_stored = IRect(x0, y0, x0 + w, y0 + h);
    // With the drag start equal to the clicked point recalcRect sees no movement and only clamps
    // the centred rectangle to the image.
    m_dragStart = p;
    recalcRect(pos);
    // Clamping can lead back to the old place, as when the rectangle already fills the corner
    // nearest the click; then m_stored is restored and nothing is reported.
    if (m_effect == before) {
        m_stored = before;
        return;
    }
    m_stored = m_effect;
    // Hidden before the signal, because a directly connected slot may hand in the new picture at
    // once, and that must stay visible.
    setPreviewVisible(false);
    // Sent from here because m_stored already equals m_effect, and emitEffectRect would stay
    // silent.
    emit effectRectChanged(QRect(m_effect.x0, m_effect.y0, m_effect.width(), m_effect.height()));
}

// ---- cursor and connections -----------------------------------------------------------------

void PreviewRectTool::UpdateCursor(eCursorUpdateMode mode)
{
    GPU::FastViewport* view = ImageWindowMasterViewport();
    if (!BeginCursorUpdate(view, mode))
        return;
    if (m_enabled && m_dragging)
        view->setCursor(m_moveCursor);
    else
        view->setCursor(Qt::ArrowCursor);
}

void PreviewRectTool::OnConnectImageWindow(ImageWindow* window)
{
    AbstractTool::OnConnectImageWindow(window);
    GPU::FastViewport* view = ImageWindowMasterViewport();
    // Hidden while being connected, so the frame cannot show at a place computed for an earlier
    // viewport.
    m_window.SetVisible(false);
    view->Connect(&m_window, GPU::InsertAfter, nullptr);
    if (m_enabled && view->BaseImageExist()) {
        updateRect(view, m_window);
        m_window.SetVisible(true);
        UpdateCursor(CursorShow);
    }
}

void PreviewRectTool::OnDisconnectImageWindow()
{
    // Stopped first, so that no further tick scrolls a window the tool has left.
    m_timer.stop();
    if (GPU::FastViewport* view = ImageWindowMasterViewport()) {
        view->Disconnect(&m_window);
        view->setCursor(Qt::ArrowCursor);
    }
    AbstractTool::OnDisconnectImageWindow();
}

void PreviewRectTool::OnConnectNavigator(Navigator* navigator)
{
    AbstractTool::OnConnectNavigator(navigator);
    GPU::FastViewport* view = NavigatorViewport();
    if (!view)
        return;
    // Each connection halves the navigator's ants; a size of 0 still paints
    // (the pattern generator takes sizes below 1 as 1).
    SpecialScheme ants;
    view->GetSchemeAnts(ants);
    ants.size /= 2;
    view->SetSchemeAnts(ants);
    m_navigator.SetVisible(false);
    view->Connect(&m_navigator, GPU::InsertAfter, nullptr);
    if (m_enabled && hasImage()) {
        updateRect(view, m_navigator);
        m_navigator.SetVisible(true);
    }
}

void PreviewRectTool::OnDisconnectNavigator()
{
    if (GPU::FastViewport* view = NavigatorViewport())
        view->Disconnect(&m_navigator);
    AbstractTool::OnDisconnectNavigator();
}

// The transform contains the zoom and the image origin, so a change of either must rebuild it;
// while disabled this is left to setEnabled.
void PreviewRectTool::OnImageZoom(double)
{
    if (m_enabled)
        updateRect(ImageWindowMasterViewport(), m_window);
}

void PreviewRectTool::OnViewportMove(const DPoint&)
{
    if (m_enabled)
        updateRect(ImageWindowMasterViewport(), m_window);
}

// A new viewport size can move the image origin even when the zoom stays the same.
void PreviewRectTool::OnViewportSize(const ISize&)
{
    if (m_enabled)
        updateRect(ImageWindowMasterViewport(), m_window);
}

} // namespace Tavil::DataView
