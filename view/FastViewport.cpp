/*
 * Manages what a GPU image viewport shows and when it is painted. Image sources and decorations
 * sit in two lists, kept sorted by draw effect and by priority, and their signals arrive at slots
 * that mark the matching object dirty, set m_fullRepaint where the whole view is affected, and
 * call Repaint(). Scale and offset live in m_transform; zoom, fit and reset requests pass through
 * SetImagePivot(), which limits the offset to the image. At most one main-plane source is visible
 * at a time, and it defines the base image that the geometry refers to. GPU resources are released
 * between MakeCurrentGPU() and DoneCurrentGPU(), before their owner is dropped.
 */
#include "view/FastViewport.h"

#include "cmm/ProfileRegistry.h"
#include "view/Decoration.h"
#include "view/DisplayCache.h"
#include "view/ImageScale.h"
#include "view/ViewCaps.h"
#include "view/ViewClock.h"
#include "view/VirtualImage.h"
#include "core/RoundCast.h"

#include <QEvent>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>

namespace Tavil::GPU {

using DataStorage::DataPyramid;
using DataView::DrawEffect;

FastViewport::FastViewport(QWidget* parent, Qt::WindowFlags flags) : GPUWidget(parent, flags)
{
    sDisplayMode mode = DisplayModeGPU();
    // The current mode is read, changed and written back, so its other fields keep their values.
    mode.depthBits = 16;
    SetDisplayModeGPU(mode);
    setObjectName(QStringLiteral("FastViewport"));
    m_ants.scheme = {QColor(255, 255, 255), QColor(0, 0, 0), 4};
    m_protect.scheme = {QColor(240, 240, 200), QColor(15, 15, 15), 4};
    m_transparent.scheme = {QColor(214, 214, 214), QColor(255, 255, 255), 8};
    // MonitorProfileChanged() later compares against this pointer to tell whether a change
    // concerns this viewport's monitor.
    m_monitorProfile = DataStorage::ManagerCMM_Profile()->Get(static_cast<const QWidget*>(this));
    connect(DataStorage::ManagerCMM_Profile(), &DataStorage::cManagerCMM_Profile::ProfileChanged, this,
            &FastViewport::MonitorProfileChanged);
    connect(cDisplaySourceWatch::instance(), &cDisplaySourceWatch::DisplayColorsChanged, this,
            &FastViewport::DisplayColorsChanged);
}

FastViewport::~FastViewport()
{
    // The timer goes first and GPU cleanup second, while the sources and decorations are still
    // listed. The viewport owns the VirtualImage wrappers and deletes them, but not the pyramids
    // or decorations they refer to.
    stopAnimation();
    if (MakeCurrentGPU()) {
        OnCleanupGPU(false);
        DoneCurrentGPU();
    }
    for (VirtualImage* source : m_sources) {
        disconnectSignals(source->source);
        delete source;
    }
    m_sources.clear();
    // Decorations are not told, but they are free again: one outliving its
    // viewport can be connected to the next.
    for (Decoration* decoration : m_decorations) {
        disconnect(decoration, nullptr, this, nullptr);
        decoration->SetConnected(false);
    }
    m_decorations.clear();
    m_monitorProfile.reset();
}

bool FastViewport::DoTestDrawCaps()
{
    return TestViewCaps(getGPUCaps());
}

// ---- sources --------------------------------------------------------------

VirtualImage* FastViewport::find(const DataPyramid* source) const
{
    if (!source)
        return nullptr;
    for (VirtualImage* image : m_sources)
        if (image->source == source)
            return image;
    return nullptr;
}

// Works only inside a slot that a signal has invoked. On a direct call sender() is null, find()
// returns null, and the calling slot does nothing.
VirtualImage* FastViewport::findSender() const
{
    return find(qobject_cast<const DataPyramid*>(sender()));
}

void FastViewport::Connect(const DataPyramid* source, DrawEffect effect, float opacity, eInsertMode mode,
                           const DataPyramid* relative)
{
    Connect(source, IPoint(0, 0), effect, opacity, mode, relative);
}

// Adds a source at most once and keeps m_sources sorted by ascending drawEffect. The relative
// source decides the position only if it has the same effect; otherwise the new one goes to the
// end of its own group that lies nearest to it.
void FastViewport::Connect(const DataPyramid* source, const IPoint& offset, DrawEffect effect, float opacity,
                           eInsertMode mode, const DataPyramid* relative)
{
    if (!source || find(source))
        return;
    // A main-plane image added while another is showing starts hidden, which keeps the base image
    // unique until SetVisible() switches over.
    const bool hidden = effect == DataView::DrawEffect_MainPlane && VisibleBaseImage();
    auto position = m_sources.end();
    VirtualImage* near = find(relative);
    if (near && near->drawEffect != effect) {
        // A lower effect than the neighbour's means the new group lies before it, so the nearest
        // place is the group's end (InsertAfter). A higher effect takes the group's start.
        mode = effect < near->drawEffect ? InsertAfter : InsertBefore;
        near = nullptr;
    }
    if (near) {
        position = std::find(m_sources.begin(), m_sources.end(), near);
        if (mode == InsertAfter)
            ++position;
    } else {
        // Finds the group's start or end in the sorted list. With effects 1, 1, 2 present and
        // effect 1 to add, InsertBefore gives bound 1 and index 0, while InsertAfter gives bound 2
        // and index 2. Without a match the source goes to the end of the list.
        const int bound = mode == InsertBefore ? effect : effect + 1;
        position = std::find_if(m_sources.begin(), m_sources.end(),
                                [bound](const VirtualImage* s) { return s->drawEffect >= bound; });
    }
    auto* image = new VirtualImage(this, source, offset, effect, opacity);
    image->SetVisible(!hidden);
    // The image must be in the list before EmitBaseImage() runs below, because that finds the base
    // by scanning m_sources.
    m_sources.insert(position, image);
    connect(source, &DataPyramid::Updated, this, &FastViewport::SourceUpdated);
    connect(source, &DataPyramid::Recreated, this, &FastViewport::SourceRecreated);
    connect(source, &DataPyramid::PaletteChanged, this, &FastViewport::SourceFullRepaint);
    connect(source, &DataPyramid::ProfileChanged, this, &FastViewport::SourceFullRepaint);
    connect(source, &QObject::destroyed, this, &FastViewport::SourceDestroyed);
    if (effect == DataView::DrawEffect_MainPlane && !hidden)
        EmitBaseImage();
    if (image->visible) {
        m_fullRepaint = true;
        Repaint(1);
    }
}

void FastViewport::disconnectSignals(const DataPyramid* source)
{
    // Cuts every connection from this source to the viewport, including destroyed, so a pyramid
    // deleted after a proper disconnect does not reach SourceDestroyed().
    disconnect(source, nullptr, this, nullptr);
}

void FastViewport::Disconnect(const DataPyramid* source)
{
    VirtualImage* image = find(source);
    if (!image)
        return;
    disconnectSignals(source);
    m_sources.erase(std::find(m_sources.begin(), m_sources.end(), image));
    if (image->IsResourcesGPU() && MakeCurrentGPU()) {
        image->CleanupGPU(this);
        DoneCurrentGPU();
    }
    // Both flags are saved because the image is deleted before they are used, and EmitBaseImage()
    // must run once the source has left the list. Hidden main-plane images are not promoted, so
    // removing the visible one leaves no base and resets the transform.
    const bool wasBase = image->visible && image->drawEffect == DataView::DrawEffect_MainPlane;
    const bool wasVisible = image->visible;
    delete image;
    if (wasBase)
        EmitBaseImage();
    if (wasVisible) {
        m_fullRepaint = true;
        Repaint(1);
    }
}

void FastViewport::DisconnectAll()
{
    bool hadBase = false;
    // The context is made current once for the whole teardown, and only if some object holds GPU
    // resources. When it is, CleanupGPU() is called on each decoration and image, including those
    // that reported none.
    const bool resources = std::any_of(m_sources.begin(), m_sources.end(),
                                       [](const VirtualImage* s) { return s->IsResourcesGPU(); })
                           || std::any_of(m_decorations.begin(), m_decorations.end(),
                                          [](const Decoration* d) { return d->IsResourcesGPU(); });
    const bool current = resources && MakeCurrentGPU();
    for (Decoration* decoration : m_decorations) {
        disconnect(decoration, nullptr, this, nullptr);
        if (current)
            decoration->CleanupGPU(this);
        decoration->SetConnected(false);
    }
    m_decorations.clear();
    for (VirtualImage* image : m_sources) {
        disconnectSignals(image->source);
        hadBase |= image->visible && image->drawEffect == DataView::DrawEffect_MainPlane;
        if (current)
            image->CleanupGPU(this);
        delete image;
    }
    if (current)
        DoneCurrentGPU();
    m_sources.clear();
    m_fullRepaint = true;
    Repaint(1);
    // Comes after the lists are cleared, so no base is found: the transform is reset and
    // SetBaseImage tells listeners that the image has gone.
    if (hadBase)
        EmitBaseImage();
}

bool FastViewport::IsConnected(const DataPyramid* source) const
{
    return find(source) != nullptr;
}

bool FastViewport::IsVisible(const DataPyramid* source) const
{
    const VirtualImage* image = find(source);
    return image && image->visible;
}

// Showing a main-plane image hides the one shown before, so the base changes in one step. With
// notify false neither the signal nor the repaint happens, but m_fullRepaint stays set for the
// next paint. With notify true a repaint is requested even if nothing changed.
void FastViewport::SetVisible(const DataPyramid* source, bool visible, bool notify)
{
    VirtualImage* image = find(source);
    if (!image)
        return;
    const bool isMain = image->drawEffect == DataView::DrawEffect_MainPlane;
    bool changed = false;
    if (visible && !image->visible) {
        if (isMain)
            for (VirtualImage* other : m_sources)
                if (other != image && other->visible && other->drawEffect == DataView::DrawEffect_MainPlane)
                    other->SetVisible(false);
        m_fullRepaint = true;
        image->SetVisible(true);
        changed = true;
    } else if (!visible && image->visible) {
        m_fullRepaint = true;
        image->SetVisible(false);
        changed = true;
    }
    if (notify) {
        if (changed && isMain)
            EmitBaseImage();
        Repaint(1);
    }
}

float FastViewport::Opacity(const DataPyramid* source) const
{
    // Opacity applies to overlays only; an unknown source or another effect reports fully opaque.
    const VirtualImage* image = find(source);
    return image && image->drawEffect == DataView::DrawEffect_Overlay ? image->opacity : 1.0f;
}

void FastViewport::SetOpacity(const DataPyramid* source, float opacity, bool repaint)
{
    VirtualImage* image = find(source);
    if (!image || image->drawEffect != DataView::DrawEffect_Overlay || image->opacity == opacity)
        return;
    // The value is stored for a hidden overlay too and takes effect once it is shown. With repaint
    // false a visible one only sets m_fullRepaint, so several changes can share one later
    // Repaint().
    image->SetOpacity(opacity);
    if (image->visible) {
        m_fullRepaint = true;
        if (repaint)
            Repaint(1);
    }
}

const DataPyramid* FastViewport::VisibleBaseImage() const
{
    for (const VirtualImage* image : m_sources)
        if (image->drawEffect == DataView::DrawEffect_MainPlane && image->visible)
            return image->source;
    return nullptr;
}

ISize FastViewport::BaseImageSize() const
{
    const DataPyramid* base = VisibleBaseImage();
    return base ? base->size() : ISize(0, 0);
}

bool FastViewport::BaseImageExist() const
{
    // A base with a zero width or height counts as absent, just like having none.
    const ISize size = BaseImageSize();
    return size.width != 0 && size.height != 0;
}

IRect FastViewport::BaseImageRect() const
{
    const ISize size = BaseImageSize();
    return IRect(0, 0, size.width, size.height);
}

// Announces a change of the base image. Without a usable base the transform returns to its default
// and the signal goes out at once, even from a hidden widget.
void FastViewport::EmitBaseImage()
{
    if (!BaseImageExist()) {
        m_transform = tTransform();
        emit SetBaseImage();
        return;
    }
    if (!isVisible()) {
        // The first announcement from a hidden viewport is postponed: the state goes from 0 to -1,
        // and event() finishes the job on Show by setting it to 1, limiting the offset and
        // emitting the signal.
        if (m_baseImageState == 0)
            m_baseImageState = -1;
        return;
    }
    // The state has to be 1 before SetImagePivot(), which otherwise stores the offset without
    // emitting ViewportMoved or repainting. Passing the current pivot back refits the offset to
    // the new image's size.
    m_baseImageState = 1;
    SetImagePivot(ImagePivot());
    emit SetBaseImage();
}

// ---- decorations ------------------------------------------------------------

void FastViewport::Connect(const Decoration* constDecoration, eInsertMode mode, const Decoration* relative)
{
    auto* decoration = const_cast<Decoration*>(constDecoration);
    if (!decoration || std::find(m_decorations.begin(), m_decorations.end(), decoration) != m_decorations.end())
        return;
    // Already being in this viewport's list is ignored quietly above. Reaching this point with the
    // flag set means another viewport holds the decoration, and a decoration belongs to one
    // viewport at a time.
    if (decoration->IsConnected()) {
        qCritical("Attempt connect decoration twice\n");
        return;
    }
    const int priority = decoration->Priority();
    auto at = m_decorations.end();
    auto rel = relative ? std::find(m_decorations.begin(), m_decorations.end(), relative) : m_decorations.end();
    // Same placement rule as for sources, with priority in place of draw effect: a neighbour of
    // another priority only chooses which end of the decoration's own group is used.
    if (rel != m_decorations.end() && (*rel)->Priority() != priority) {
        mode = priority < (*rel)->Priority() ? InsertAfter : InsertBefore;
        rel = m_decorations.end();
    }
    if (rel != m_decorations.end()) {
        at = mode == InsertBefore ? rel : rel + 1;
    } else {
        const int bound = mode == InsertBefore ? priority : priority + 1;
        at = std::find_if(m_decorations.begin(), m_decorations.end(),
                          [bound](const Decoration* d) { return d->Priority() >= bound; });
    }
    m_decorations.insert(at, decoration);
    connect(decoration, &QObject::destroyed, this, &FastViewport::DecorationDestroyed);
    connect(decoration, &Decoration::Repaint, this, &FastViewport::DecorationUpdated);
    decoration->SetConnected(true);
    if (decoration->IsVisible()) {
        m_fullRepaint = true;
        Repaint(1);
    }
}

void FastViewport::Disconnect(const Decoration* constDecoration)
{
    auto* decoration = const_cast<Decoration*>(constDecoration);
    const auto it = std::find(m_decorations.begin(), m_decorations.end(), decoration);
    if (!decoration || it == m_decorations.end())
        return;
    disconnect(decoration, nullptr, this, nullptr);
    m_decorations.erase(it);
    if (decoration->IsResourcesGPU() && MakeCurrentGPU()) {
        decoration->CleanupGPU(this);
        DoneCurrentGPU();
    }
    // Clearing the flag is what lets the decoration be connected again, here or to another
    // viewport, so it follows the release of resources tied to this one.
    decoration->SetConnected(false);
    if (decoration->IsVisible()) {
        m_fullRepaint = true;
        Repaint(1);
    }
}

bool FastViewport::IsConnected(const Decoration* decoration) const
{
    // The flag alone says only that some viewport holds the decoration; the list search confirms
    // that it is this one.
    return decoration && decoration->IsConnected()
           && std::find(m_decorations.begin(), m_decorations.end(), decoration) != m_decorations.end();
}

// Hits come back in list order, lowest priority first. Decorations that are hidden or report no
// ids are left out.
std::vector<sHitTestResult> FastViewport::HitTest(const DPoint& point, int type) const
{
    std::vector<sHitTestResult> results;
    for (Decoration* decoration : m_decorations) {
        if (!decoration->IsVisible())
            continue;
        std::vector<int> ids = decoration->HitTest(point, static_cast<Decoration::eHitTestType>(type));
        if (!ids.empty())
            results.push_back({decoration, std::move(ids)});
    }
    return results;
}

void FastViewport::DecorationDestroyed(QObject* object)
{
    // The decoration's destructor has run: compare addresses only.
    const auto it = std::find_if(m_decorations.begin(), m_decorations.end(),
                                 [object](const Decoration* d) { return static_cast<const QObject*>(d) == object; });
    if (it == m_decorations.end())
        return;
    qCritical("Decoration destroyed before disconnect from viewport\n");
    m_decorations.erase(it);
    m_fullRepaint = true;
    Repaint(1);
}

void FastViewport::DecorationUpdated(bool fullRepaint)
{
    // The flag is only ever raised here, so a partial update cannot cancel a full repaint that is
    // already pending.
    if (fullRepaint)
        m_fullRepaint = true;
    Repaint(1);
}

// ---- change notifications ---------------------------------------------------

void FastViewport::SourceDestroyed(QObject* object)
{
    for (auto it = m_sources.begin(); it != m_sources.end(); ++it) {
        VirtualImage* image = *it;
        // The pyramid is gone: compare addresses only, never touch it.
        if (static_cast<const QObject*>(image->source) != object)
            continue;
        qCritical("Data source destroyed before disconnect from viewport\n");
        m_sources.erase(it);
        if (image->IsResourcesGPU() && MakeCurrentGPU()) {
            image->CleanupGPU(this);
            DoneCurrentGPU();
        }
        delete image;
        m_fullRepaint = true;
        Repaint(1);
        // Connect() refuses duplicates, so there is no second match to look for, and the erase has
        // invalidated the iterator anyway.
        return;
    }
}

void FastViewport::SourceUpdated(int transaction)
{
    VirtualImage* image = findSender();
    if (!image)
        return;
    // Only the changed parts are marked and m_fullRepaint is left alone. A viewport renamed to
    // "NavigatorViewport" asks for a 250 ms delay, which sends Repaint() to the timer and lets a
    // burst of updates share one paint.
    image->MarkPartialDirty(transaction);
    if (image->visible)
        Repaint(objectName() == QLatin1String("NavigatorViewport") ? 250 : 1);
}

void FastViewport::SourceRecreated(int transaction)
{
    VirtualImage* image = findSender();
    if (!image)
        return;
    image->MarkFullDirty(transaction);
    if (image->visible) {
        m_fullRepaint = true;
        // A recreated pyramid may have a new size, so the offset is refitted and listeners are
        // told. SourceFullRepaint() handles palette and profile changes, which alter colours only,
        // and skips this.
        if (image->drawEffect == DataView::DrawEffect_MainPlane)
            EmitBaseImage();
        Repaint(1);
    }
}

void FastViewport::SourceFullRepaint(int transaction)
{
    VirtualImage* image = findSender();
    if (!image)
        return;
    image->MarkFullDirty(transaction);
    if (image->visible) {
        m_fullRepaint = true;
        Repaint(1);
    }
}

void FastViewport::MonitorProfileChanged(CMM::cProfile::ptr_t rNewProfile, CMM::cProfile::ptr_t rOldProfile)
{
    // Profiles are compared by pointer. The signal is ignored if it concerns a profile other than
    // this monitor's, or if old and new are the same object.
    if (m_monitorProfile.get() != rOldProfile.get() || rOldProfile.get() == rNewProfile.get())
        return;
    m_monitorProfile = rNewProfile;
    // A storage change number: never one a pyramid signal already carried,
    // so every display source is re-initialised for the new monitor.
    const int transaction = DataStorage::nextPyramidId();
    bool anyVisible = false;
    // Hidden images and decorations are marked as well, so they are not drawn with the old
    // monitor's colours when shown later; only the repaint depends on visibility.
    for (VirtualImage* image : m_sources) {
        image->MarkFullDirty(transaction);
        anyVisible |= image->visible;
    }
    for (Decoration* decoration : m_decorations) {
        decoration->MarkFullDirty();
        anyVisible |= decoration->IsVisible();
    }
    if (anyVisible) {
        m_fullRepaint = true;
        Repaint(1);
    }
}

void FastViewport::DisplayColorsChanged(const DataPyramid* pyramid)
{
    bool anyVisible = false;
    for (VirtualImage* image : m_sources)
        if (image->source == pyramid) {
            // Id 0: the display source stays as it is, only the textures
            // are refilled from its redone copy.
            image->MarkFullDirty(0);
            anyVisible |= image->visible;
        }
    if (anyVisible) {
        m_fullRepaint = true;
        Repaint(1);
    }
}

// ---- geometry ---------------------------------------------------------------

Detail::SizeT<double> FastViewport::Size() const
{
    return Detail::SizeT<double>(width(), height());
}

Detail::RectT<double> FastViewport::Rect() const
{
    return Detail::RectT<double>(0, 0, width(), height());
}

// Undoes the transform to get base image coordinates, then subtracts the source's offset, which is
// in image pixels. A null, unknown or main-plane source gives plain base coordinates.
DPoint FastViewport::Viewport2Image(const DPoint& p, const DataPyramid* source) const
{
    DPoint q = m_transform.CoordL2W(p);
    if (const VirtualImage* image = find(source); image && image->drawEffect != DataView::DrawEffect_MainPlane)
        q -= DPoint(image->offset.x, image->offset.y);
    return q;
}

DPoint FastViewport::Viewport2Image(const IPoint& p, const DataPyramid* source) const
{
    return Viewport2Image(DPoint(p.x, p.y), source);
}

// A size has no position, so only the scale matters and the offsets are left out.
Detail::SizeT<double> FastViewport::Viewport2Image(const Detail::SizeT<double>& size) const
{
    return Detail::SizeT<double>(size.width / m_transform.scale, size.height / m_transform.scale);
}

Detail::SizeT<double> FastViewport::Image2Viewport(const Detail::SizeT<double>& size) const
{
    return Detail::SizeT<double>(size.width * m_transform.scale, size.height * m_transform.scale);
}

DPoint FastViewport::Image2Viewport(const DPoint& q, const DataPyramid* source) const
{
    DPoint p = m_transform.CoordW2L(q);
    if (const VirtualImage* image = find(source); image && image->drawEffect != DataView::DrawEffect_MainPlane)
        p += DPoint(image->offset.x * m_transform.scale, image->offset.y * m_transform.scale);
    return p;
}

IPoint FastViewport::Image2Viewport(const IPoint& q, const DataPyramid* source) const
{
    return round_cast(Image2Viewport(DPoint(q.x, q.y), source));
}

IRect FastViewport::Image2Viewport(const Detail::RectT<double>& r, const DataPyramid* source) const
{
    // The corners are rounded, not the width and height, so two rectangles that share an edge in
    // the image share it on screen too, without a gap or overlap.
    const IPoint a = round_cast(Image2Viewport(DPoint(r.x0, r.y0), source));
    const IPoint b = round_cast(Image2Viewport(DPoint(r.x1, r.y1), source));
    return IRect(a.x, a.y, b.x, b.y);
}

Detail::SizeT<double> FastViewport::VirtImageSize() const
{
    const ISize size = BaseImageSize();
    return Detail::SizeT<double>(size.width * m_transform.scale, size.height * m_transform.scale);
}

// Maps two opposite corners of the widget into image coordinates, relative to the given source. If
// the view starts at base x 30 and an overlay has offset 10, its rectangle starts at 20. A null or
// unknown source is treated as the base.
Detail::RectT<double> FastViewport::ImageViewRect(const DataPyramid* source, bool clip) const
{
    const Detail::RectT<double> view = Rect();
    const DPoint a = m_transform.CoordL2W(DPoint(view.x0, view.y0));
    const DPoint b = m_transform.CoordL2W(DPoint(view.x1, view.y1));
    Detail::RectT<double> r(a.x, a.y, b.x, b.y);
    const ISize base = BaseImageSize();
    const Detail::RectT<double> baseRect(0, 0, base.width, base.height);
    const VirtualImage* image = find(source);
    if (image && image->drawEffect != DataView::DrawEffect_MainPlane) {
        r.x0 -= image->offset.x;
        r.x1 -= image->offset.x;
        r.y0 -= image->offset.y;
        r.y1 -= image->offset.y;
        if (clip) {
            const ISize own = image->source->size();
            r &= baseRect;
            r &= Detail::RectT<double>(0, 0, own.width, own.height);
        }
    } else if (clip) {
        r &= baseRect;
    }
    return r;
}

// Centre of the visible part of the base image, in image pixels. SetImageZoom() reads it before
// changing the scale and sets it again afterwards to hold the view in place.
DPoint FastViewport::ImagePivot() const
{
    const Detail::RectT<double> r = ImageViewRect(nullptr, true);
    return DPoint((r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2);
}

// Moves the view so that the pivot lies at its centre, as far as the image edges allow. Width and
// height are handled independently.
void FastViewport::SetImagePivot(DPoint pivot)
{
    const double w = width();
    const double h = height();
    const ISize base = BaseImageSize();
    const double scaledW = base.width * m_transform.scale;
    const double scaledH = base.height * m_transform.scale;
    auto clampOffset = [](double wanted, double view, double scaled) {
        // An image narrower than the view is centred.
        if ((view - scaled) / 2 > kEpsilon)
            return -(view - scaled) / 2;
        // The upper limit is held at 0 because an image smaller than the view by no more than the
        // tolerance gets past the centring test, and std::clamp needs its lower bound not to
        // exceed the upper.
        return std::clamp(wanted, 0.0, std::max(scaled - view, 0.0));
    };
    // With a 1000 pixel wide base at scale 2 in a 400 pixel view, pivot 500 gives 1000 - 200 =
    // 800, within 0 to 1600. Pivot 50 gives -100, which is limited to 0. At scale 1 a 100 pixel
    // wide image is centred with offset -150.
    const double dx = clampOffset(m_transform.scale * pivot.x - w / 2, w, scaledW);
    const double dy = clampOffset(m_transform.scale * pivot.y - h / 2, h, scaledH);
    // An unchanged offset ends the call without signal or repaint, which is why the zoom methods
    // request their own repaint.
    if (std::abs(dx - m_transform.dx) <= kEpsilon && std::abs(dy - m_transform.dy) <= kEpsilon)
        return;
    m_transform.dx = dx;
    m_transform.dy = dy;
    if (m_baseImageState != 1)
        return;
    // Listeners get the centre actually reached, which can differ from the one asked for once the
    // offset has been limited. Zooming about the centre changes the offset but not this point, so
    // no ViewportMoved is sent then.
    const DPoint now = ImagePivot();
    if (std::abs(now.x - m_lastPivot.x) > kEpsilon || std::abs(now.y - m_lastPivot.y) > kEpsilon) {
        m_lastPivot = now;
        emit ViewportMoved(now);
    }
    Repaint(1);
}

double FastViewport::adjustedZoom(double zoom) const
{
    // The scale must stay above zero because Viewport2Image() divides by it.
    if (zoom < kEpsilon)
        return kEpsilon;
    // Snaps values within about a millionth of 1 to exactly 1.0, so rounding errors from repeated
    // zooming do not leave the image slightly off its natural size.
    if (zoom >= static_cast<double>(0.999999f) && zoom <= 1.000001)
        return 1.0;
    return zoom;
}

void FastViewport::SetImageZoom(double zoom, bool testZoomRange)
{
    if (std::abs(zoom - m_transform.scale) <= kEpsilon)
        return;
    if (testZoomRange)
        zoom = std::clamp(zoom, ImageScale::MaxZoomOut(), ImageScale::MaxZoomIn());
    // Read before the scale changes, since ImagePivot() depends on it; afterwards it would give
    // the centre of a different area.
    const DPoint pivot = ImagePivot();
    m_transform.scale = adjustedZoom(zoom);
    SetImagePivot(pivot);
    if (m_baseImageState == 1) {
        emit ImageZoomed(zoom);
        Repaint(1);
    }
}

void FastViewport::SetImagePivotZoom(DPoint pivot, double zoom, bool testZoomRange)
{
    if (testZoomRange)
        zoom = std::clamp(zoom, ImageScale::MaxZoomOut(), ImageScale::MaxZoomIn());
    // The scale is set first because SetImagePivot() computes and limits the offset with it.
    // Unlike SetImageZoom(), this method has no early exit for an unchanged zoom, so ImageZoomed
    // can repeat the same value.
    m_transform.scale = adjustedZoom(zoom);
    SetImagePivot(pivot);
    if (m_baseImageState == 1) {
        emit ImageZoomed(zoom);
        Repaint(1);
    }
}

void FastViewport::FitRect2Viewport(IRect rect, bool testZoomRange)
{
    // Guards the divisions below and also makes Fit2Viewport() do nothing when there is no base
    // image.
    if (width() == 0 || height() == 0 || rect.width() == 0 || rect.height() == 0)
        return;
    // The smaller ratio makes both sides fit. A 2000 x 1000 rectangle in an 800 x 600 view gives
    // 0.6 and 0.4, so 0.4 is taken and it covers 800 x 400.
    double zoom = std::min(double(height()) / rect.height(), double(width()) / rect.width());
    if (testZoomRange)
        zoom = std::clamp(zoom, ImageScale::MaxZoomOut(), ImageScale::MaxZoomIn());
    SetImagePivotZoom(DPoint((rect.x0 + rect.x1) / 2.0, (rect.y0 + rect.y1) / 2.0), zoom, false);
}

void FastViewport::Fit2Viewport(bool testZoomRange)
{
    FitRect2Viewport(BaseImageRect(), testZoomRange);
}

void FastViewport::Reset()
{
    const IRect r = BaseImageRect();
    // The halves are integer divisions, so an image 101 pixels wide is centred on 50. The zoom
    // range is not tested, and 1.0 is applied whatever the limits are.
    SetImagePivotZoom(DPoint((r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2), 1.0, false);
}

// ---- appearance -------------------------------------------------------------

void FastViewport::SetBgrColor(const QColor& colour)
{
    if (colour == m_background)
        return;
    m_background = colour;
    // A hidden viewport needs no request, because event() asks for a full repaint on Show.
    if (isVisible()) {
        m_fullRepaint = true;
        Repaint(1);
    }
}

void FastViewport::setScheme(sPattern& pattern, const DataView::SpecialScheme& scheme)
{
    if (scheme == pattern.scheme)
        return;
    pattern.scheme = scheme;
    // Clears the mark so that a pattern made from the old scheme is not taken for the current one.
    pattern.built = false;
    if (isVisible()) {
        m_fullRepaint = true;
        Repaint(1);
    }
}

// ---- repaint scheduling and animation ---------------------------------------

void FastViewport::Repaint(int deferMS)
{
    m_repaintAsked = true;
    if (deferMS <= 31) {
        RequestPaintGPU();
        return;
    }
    ++m_pendingAnimations;
    startAnimation(deferMS);
}

void FastViewport::startAnimation(int interval)
{
    if (m_timerId != 0) {
        // A running timer that is at least as fast is kept, and its next due tick serves the new
        // request, possibly earlier than asked. A slower one is replaced, with the clock left
        // alone so that time already elapsed still counts.
        if (m_animationInterval <= interval)
            return;
        killTimer(m_timerId);
        m_timerId = 0;
    } else {
        m_animationClock = viewClockMs();
    }
    m_animationInterval = interval;
    // Ticking at half the interval limits how late a due step is noticed; 250 ms gives a 125 ms
    // timer. The minimum of 1 avoids a zero timer, which Qt fires on every pass of the event loop.
    m_timerId = startTimer(std::max(interval / 2, 1));
}

void FastViewport::stopAnimation()
{
    // Restores the default step length but leaves m_animationTicks alone, so a later start
    // continues the stripes from where they were.
    m_animationInterval = 32;
    if (m_timerId != 0) {
        killTimer(m_timerId);
        m_timerId = 0;
    }
}

void FastViewport::AdvanceAnimationClock()
{
    const qint64 elapsed = viewClockMs() - m_animationClock;
    if (elapsed < m_animationInterval)
        return;
    // Time is counted in whole 32 ms steps and the rest carried over, so late timer events cause
    // no drift. After 250 ms this gives 7 steps, moves the clock on by 224 ms and leaves 26 ms for
    // the next round.
    const qint64 ticks = elapsed / 32;
    m_animationTicks += static_cast<int>(ticks);
    m_animationClock += ticks * 32;
    m_animationAdvanced = true;
    // A tick that moves nothing on screen is not worth a frame: each one
    // costs the toolkit a composition of the whole window.
    if (m_repaintAsked || (m_antsInView != 0 && AntsMoved()))
        RequestPaintGPU();
}

int FastViewport::AntsPhase() const
{
    // The stripes move a quarter of the pattern per second (see the ants'
    // texture matrix), in nearest texels of the pattern.
    const long long width = m_ants.texture.hasObject() ? m_ants.texture.size().width : 64;
    // One cycle lasts 4000 ms. With a width of 64 and 50 ticks, 1600 ms have passed and 1600 * 64
    // / 4000 gives texel 25. The tick count is widened before multiplying so that a long-running
    // animation does not overflow int.
    return static_cast<int>((static_cast<long long>(m_animationTicks) * 32 % 4000) * width / 4000);
}

void FastViewport::timerEvent(QTimerEvent* event)
{
    // The id check keeps other timers on this object from advancing the animation clock.
    if (event->timerId() == m_timerId)
        AdvanceAnimationClock();
}

bool FastViewport::event(QEvent* event)
{
    const bool result = GPUWidget::event(event);
    if (event->type() == QEvent::Show) {
        m_fullRepaint = true;
        // Finishes the announcement that EmitBaseImage() postponed. The offset is refitted first,
        // so listeners of SetBaseImage see a transform that matches the widget's size.
        if (m_baseImageState == -1) {
            m_baseImageState = 1;
            SetImagePivot(ImagePivot());
            emit SetBaseImage();
        }
        Repaint(1);
    } else if (event->type() == QEvent::Hide) {
        // A hidden viewport needs no ticks. A delayed repaint dropped here is made up for by the
        // full repaint on the next Show.
        stopAnimation();
    }
    return result;
}

} // namespace Tavil::GPU
