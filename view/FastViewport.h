#pragma once
// The OpenGL view on which every image is shown: pyramids connected with a
// draw effect, the view geometry (zoom and pivot) and its conversions, the
// background patterns, the monitor profile, and the scheduling of repaints
// and animation. One frame's painting is in ViewportPaint.cpp.
//
// GUI thread only. Pyramids changed in other threads reach it through their
// signals, delivered in the GUI thread. Overlay decorations (not owned) are
// listed by priority and painted over the sources.

#include "cmm/Profile.h"
#include "core/DataPyramid.h"
#include "core/Region.h"
#include "view/GPUWidget.h"
#include "view/Texture.h"
#include "view/ViewTypes.h"

#include <QColor>

#include <vector>

namespace Tavil::GPU {

class VirtualImage;
class Decoration;

enum eInsertMode : int {
    InsertBefore = 0,
    InsertAfter = 1,
};

/// Zoom and offset: viewport pixel p shows base-image point
/// ((p.x + dx) / scale, (p.y + dy) / scale).
struct tTransform {
    double scale = 1.0;
    double dx = 0.0;
    double dy = 0.0;
    DPoint CoordL2W(const DPoint& p) const { return DPoint((p.x + dx) / scale, (p.y + dy) / scale); }
    DPoint CoordW2L(const DPoint& q) const { return DPoint(scale * q.x - dx, scale * q.y - dy); }
};

/// A decoration with the ids of its shapes under a point.
struct sHitTestResult {
    Decoration* decoration = nullptr;
    std::vector<int> ids;
};

class FastViewport : public GPUWidget {
    Q_OBJECT

public:
    /// ε of the view geometry: 1e-6 held in single precision.
    static constexpr double kEpsilon = static_cast<double>(1e-6f);

    explicit FastViewport(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~FastViewport() override;

    // ---- sources ----
    void Connect(const DataStorage::DataPyramid* source, const IPoint& offset, DataView::DrawEffect effect,
                 float opacity, eInsertMode mode = InsertAfter, const DataStorage::DataPyramid* relative = nullptr);
    void Connect(const DataStorage::DataPyramid* source, DataView::DrawEffect effect, float opacity,
                 eInsertMode mode = InsertAfter, const DataStorage::DataPyramid* relative = nullptr);
    void Disconnect(const DataStorage::DataPyramid* source);
    void DisconnectAll();
    bool IsConnected(const DataStorage::DataPyramid* source) const;
    bool IsVisible(const DataStorage::DataPyramid* source) const;
    void SetVisible(const DataStorage::DataPyramid* source, bool visible, bool notify);
    float Opacity(const DataStorage::DataPyramid* source) const;
    void SetOpacity(const DataStorage::DataPyramid* source, float opacity, bool repaint);
    const DataStorage::DataPyramid* VisibleBaseImage() const;
    ISize BaseImageSize() const;
    bool BaseImageExist() const;
    IRect BaseImageRect() const;
    /// The sources in drawing order.
    const std::vector<VirtualImage*>& Sources() const { return m_sources; }

    // ---- decorations ----
    void Connect(const Decoration* decoration, eInsertMode mode = InsertAfter, const Decoration* relative = nullptr);
    void Disconnect(const Decoration* decoration);
    bool IsConnected(const Decoration* decoration) const;
    /// Hits of every shown decoration, in list order (kind 0 inside, else outline).
    std::vector<sHitTestResult> HitTest(const DPoint& point, int type) const;
    const std::vector<Decoration*>& Decorations() const { return m_decorations; }

    // ---- geometry ----
    Detail::SizeT<double> Size() const;
    Detail::RectT<double> Rect() const;
    DPoint Viewport2Image(const DPoint& p, const DataStorage::DataPyramid* source = nullptr) const;
    DPoint Viewport2Image(const IPoint& p, const DataStorage::DataPyramid* source) const;
    /// A length in viewport pixels as image pixels, and back.
    Detail::SizeT<double> Viewport2Image(const Detail::SizeT<double>& size) const;
    DPoint Image2Viewport(const DPoint& q, const DataStorage::DataPyramid* source = nullptr) const;
    IPoint Image2Viewport(const IPoint& q, const DataStorage::DataPyramid* source) const;
    IRect Image2Viewport(const Detail::RectT<double>& r, const DataStorage::DataPyramid* source = nullptr) const;
    Detail::SizeT<double> Image2Viewport(const Detail::SizeT<double>& size) const;
    Detail::SizeT<double> VirtImageSize() const;
    Detail::RectT<double> ImageViewRect(const DataStorage::DataPyramid* source, bool clip) const;
    DPoint ImagePivot() const;
    double Zoom() const { return m_transform.scale; }
    const tTransform& ViewTransform() const { return m_transform; }
    int BaseImageState() const { return m_baseImageState; }

    // ---- appearance ----
    void SetBgrColor(const QColor& colour);
    QColor BgrColor() const { return m_background; }
    void GetSchemeAnts(DataView::SpecialScheme& scheme) const { scheme = m_ants.scheme; }
    void SetSchemeAnts(const DataView::SpecialScheme& scheme) { setScheme(m_ants, scheme); }
    void GetSchemeProtect(DataView::SpecialScheme& scheme) const { scheme = m_protect.scheme; }
    void SetSchemeProtect(const DataView::SpecialScheme& scheme) { setScheme(m_protect, scheme); }
    void GetSchemeTransparent(DataView::SpecialScheme& scheme) const { scheme = m_transparent.scheme; }
    void SetSchemeTransparent(const DataView::SpecialScheme& scheme) { setScheme(m_transparent, scheme); }
    const SmartPtr<CMM::cProfile>& MonitorProfile() const { return m_monitorProfile; }

    // ---- animation ----
    /// Whole 32 ms ticks seen by the animation timer; they drive the ants.
    int AnimationTicks() const { return m_animationTicks; }
    /// The timer's step: adds the whole ticks elapsed on the view clock and
    /// asks for a paint. Called by the animation timer.
    void AdvanceAnimationClock();
    int AnimationInterval() const { return m_animationInterval; }
    bool AnimationTimerRunning() const { return m_timerId != 0; }
    bool FullRepaintPending() const { return m_fullRepaint; }
    /// Asks for another frame from inside a paint (uploads left over): the
    /// animation timer delivers it, since a paint request made while
    /// painting may be merged into the running paint.
    void RequestNextFrame()
    {
        ++m_pendingAnimations;
        m_repaintAsked = true;
    }
    /// The ants' offset in whole screen pixels (0 .. pattern width - 1):
    /// the picture of the stripes changes only when it does.
    int AntsPhase() const;
    /// The ants moved on screen since they were last drawn.
    bool AntsMoved() const { return AntsPhase() != m_antsPhaseDrawn; }
    /// True while painting a frame that only the ants' animation asked for:
    /// nothing else changed, so only the ants' own pixels need redrawing.
    bool AntsOnlyFrame() const { return m_antsOnlyFrame; }
    /// The dirty region of the last frame (empty when it drew nothing).
    const Detail::tRegion<int>& LastFrameRegion() const { return m_lastFrameRegion; }

    // ---- painting (ViewportPaint.cpp) ----
    bool Draw_MainPlane_Beg();
    void Draw_MainPlane(const Detail::PointT<float>* quad, const Detail::PointT<float>& origin,
                        const Detail::SizeT<int>& size, const cTexture2D& tile);
    void Draw_MainPlane_End();
    bool Draw_Protected_Beg();
    void Draw_Protected(const Detail::PointT<float>* quad, const Detail::PointT<float>& origin,
                        const Detail::SizeT<int>& size, const cTexture2D& tile);
    void Draw_Protected_End();
    bool Draw_Overlay_Beg(float opacity, eTexFormat format);
    void Draw_Overlay(const Detail::PointT<float>* quad, const Detail::PointT<float>& origin,
                      const Detail::SizeT<int>& size, const cTexture2D& tile);
    void Draw_Overlay_End();
    bool Draw_Ants_Beg();
    void Draw_Ants(const Detail::PointT<float>* quad, const Detail::PointT<float>& origin,
                   const Detail::SizeT<int>& size, const cTexture2D& tile);
    void Draw_Ants_End();
    bool Draw_Contrast_Beg();
    void Draw_Contrast(const Detail::PointT<float>* quad, const Detail::PointT<float>& origin,
                       const Detail::SizeT<int>& size, const cTexture2D& tile);
    void Draw_Contrast_End();

    void Draw_LineOverlay(const Detail::PointT<float>* points, unsigned long count, bool strip, QColor colour,
                          DataView::LineStyle style, float width);
    void Draw_LineContrast(const Detail::PointT<float>* points, unsigned long count, bool strip,
                           DataView::LineStyle style, float width);
    void Draw_LineAnts(const Detail::PointT<float>* points, unsigned long count, bool strip, QColor colour);
    void Draw_DotsOverlay(const Detail::PointT<float>* points, unsigned long count, QColor colour, float width);
    void Draw_DotsContrast(const Detail::PointT<float>* points, unsigned long count, float width);
    void Draw_RectOverlay(const Detail::PointT<float>* quad, QColor colour);
    void Draw_PieOverlay(const Detail::PointT<float>& centre, const Detail::PointT<float>* points, int count,
                         QColor colour);

    bool FillClipMask(Detail::tRegion<int>& region);

    bool DoTestDrawCaps() override;
    void OnInitializeGPU(bool keep) override;
    void OnCleanupGPU(bool keep) override;
    void OnResizeGPU(int width, int height) override;
    void OnPaintGPU() override;

signals:
    void SetBaseImage();
    void ImageZoomed(double imageScale);
    void ViewportMoved(Tavil::DPoint imagePivot);
    void ViewportSized(Tavil::ISize viewportSize);

public slots:
    void Repaint(int deferMS);
    void Repaint() { Repaint(0); }
    void Reset();
    void Fit2Viewport(bool testZoomRange);
    void Fit2Viewport() { Fit2Viewport(false); }
    void FitRect2Viewport(Tavil::IRect imageRect, bool testZoomRange);
    void FitRect2Viewport(Tavil::IRect imageRect) { FitRect2Viewport(imageRect, true); }
    void SetImageZoom(double imageScale, bool testZoomRange);
    void SetImageZoom(double imageScale) { SetImageZoom(imageScale, true); }
    void SetImagePivot(Tavil::DPoint imagePivot);
    void SetImagePivot(Tavil::IPoint imagePivot) { SetImagePivot(DPoint(imagePivot.x, imagePivot.y)); }
    void SetImagePivotZoom(Tavil::DPoint imagePivot, double imageScale, bool testZoomRange);
    void SetImagePivotZoom(Tavil::DPoint imagePivot, double imageScale) { SetImagePivotZoom(imagePivot, imageScale, true); }

private slots:
    void DecorationDestroyed(QObject* object);
    void DecorationUpdated(bool fullRepaint);
    void SourceDestroyed(QObject* object);
    void SourceRecreated(int transaction);
    void SourceUpdated(int transaction);
    void SourceFullRepaint(int transaction);
    void MonitorProfileChanged(Tavil::CMM::cProfile::ptr_t rNewProfile, Tavil::CMM::cProfile::ptr_t rOldProfile);
    void DisplayColorsChanged(const Tavil::DataStorage::DataPyramid* pyramid);

protected:
    bool event(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    struct sPattern {
        DataView::SpecialScheme scheme;
        cTexture2D texture;
        bool built = false;
    };

    VirtualImage* find(const DataStorage::DataPyramid* source) const;
    VirtualImage* findSender() const;
    void disconnectSignals(const DataStorage::DataPyramid* source);
    void EmitBaseImage();
    void setScheme(sPattern& pattern, const DataView::SpecialScheme& scheme);
    void startAnimation(int interval);
    void stopAnimation();
    double adjustedZoom(double zoom) const;
    void buildPatterns();
    void beginQuad(const Detail::PointT<float>* quad);
    void patternQuad(const Detail::PointT<float>* quad, const Detail::PointT<float>& origin,
                     const Detail::SizeT<int>& size, const cTexture2D& tile, const cTexture2D& pattern, bool tileOnUnit1);
    void tileQuad(const Detail::PointT<float>* quad, const Detail::SizeT<int>& size, const cTexture2D& tile);
    void resetUnit(int unit);
    bool beginColour(QColor& colour);
    void endColour(const QColor& colour);
    void drawPoints(const Detail::PointT<float>* points, unsigned long count, unsigned mode, bool offset);
    void antsTextureMatrix();
    void checkScreenSpan();
    bool blendSquare() const;

    int m_baseImageState = 0;
    int m_pendingAnimations = 0;
    int m_animationInterval = 32;
    int m_timerId = 0;
    qint64 m_animationClock = 0;
    int m_animationTicks = 0;
    bool m_animationAdvanced = false;
    // Set by every paint request but the animation's own, cleared by the paint.
    bool m_repaintAsked = false;
    bool m_antsOnlyFrame = false;
    int m_antsPhaseDrawn = -1;
    int m_antsInView = 0;
    Detail::tRegion<int> m_lastFrameRegion;
    // Where the image lay in the last frame shown.
    IRect m_shownImageRect;
    bool m_fullRepaint = true;
    QColor m_background{136, 136, 136};
    sPattern m_ants;
    sPattern m_protect;
    sPattern m_transparent;
    DPoint m_lastPivot{-1, -1};
    tTransform m_transform;
    std::vector<VirtualImage*> m_sources;
    std::vector<Decoration*> m_decorations;
    SmartPtr<CMM::cProfile> m_monitorProfile;
    QPoint m_lastDesktopCorner{0, 0};
    int m_screensOverlapped = 0;
};

} // namespace Tavil::GPU
