// One frame of the fast viewport: the frame plan, the depth-buffer clip
// mask, the draw effects and the overlay primitives, in fixed-function
// OpenGL. Every begin operation leaves units, blending and the alpha test
// in the state its end operation undoes.

#include "view/FastViewport.h"

#include "cmm/ProfileRegistry.h"
#include "view/Decoration.h"
#include "view/Extensions.h"
#include "view/GL.h"
#include "view/GPUCaps.h"
#include "view/Patterns.h"
#include "view/TexEnvCombine.h"
#include "view/VirtualImage.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace Tavil::GPU {

using Detail::PointT;
using Detail::SizeT;
using namespace OGL;

namespace {

// Single-precision thresholds of the opacity and colour tests.
constexpr float kInvisible = 1e-5f;
constexpr float kOpaque = 0.99999f;

// Each pair names a source and the part of it that is read. GL_SRC_ALPHA used for a colour
// argument spreads the alpha over red, green and blue, which Draw_Contrast_Beg relies on.
const sTecArgument kTextureColour{GL_TEXTURE, GL_SRC_COLOR};
const sTecArgument kTextureAlpha{GL_TEXTURE, GL_SRC_ALPHA};
const sTecArgument kPreviousColour{kPrevious, GL_SRC_COLOR};
const sTecArgument kPreviousAlpha{kPrevious, GL_SRC_ALPHA};
const sTecArgument kConstantColour{kConstant, GL_SRC_COLOR};
const sTecArgument kConstantAlpha{kConstant, GL_SRC_ALPHA};

void selectUnit(int unit)
{
    if (glActiveTextureARB)
        glActiveTextureARB(kTexture0ARB + static_cast<unsigned>(unit));
}

void texCoord(int unit, float s, float t)
{
    if (glMultiTexCoord2fARB)
        glMultiTexCoord2fARB(kTexture0ARB + static_cast<unsigned>(unit), s, t);
}

// Scales 0-255 to 0-1 (255 gives 1.0). The constant belongs to the texture unit selected at the
// time, so select the unit first.
void constantColour(const QColor& colour)
{
    const float c[4] = {colour.red() * 0.003921569f, colour.green() * 0.003921569f, colour.blue() * 0.003921569f,
                        colour.alpha() * 0.003921569f};
    gl()->glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, c);
}

void currentColour(const QColor& colour)
{
    gl()->glColor4f(colour.red() * 0.003921569f, colour.green() * 0.003921569f, colour.blue() * 0.003921569f,
                    colour.alpha() * 0.003921569f);
}

// The vertex order of a quad strip: top-left, top-right, bottom-left,
// bottom-right; quads arrive as top-left, top-right, bottom-right, bottom-left.
constexpr int kStripOrder[4] = {0, 1, 3, 2};

} // namespace

// The extension allows GL_DST_COLOR as the destination factor. The contrast drawing needs that for
// its squaring passes, glBlendFunc(GL_ZERO, GL_DST_COLOR).
bool FastViewport::blendSquare() const
{
    return getGPUCaps().extensions.testFlag(Ext_NV_blend_square);
}

// Leaves the given unit selected. Callers therefore reset unit 1 before unit 0, so that unit 0 is
// the active one afterwards.
void FastViewport::resetUnit(int unit)
{
    QOpenGLFunctions_1_3* f = gl();
    selectUnit(unit);
    f->glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    f->glBindTexture(GL_TEXTURE_2D, 0);
    f->glDisable(GL_TEXTURE_2D);
}

// ---- GPU life cycle -----------------------------------------------------------

void FastViewport::OnInitializeGPU(bool keep)
{
    GPUWidget::OnInitializeGPU(keep);
    m_fullRepaint = true;
    if (QOpenGLFunctions_1_3* f = gl())
        f->glAlphaFunc(GL_GREATER, 0.0f);
}

void FastViewport::OnCleanupGPU(bool keep)
{
    if (!keep) {
        for (VirtualImage* image : m_sources)
            image->CleanupGPU(this);
        for (Decoration* decoration : m_decorations)
            decoration->CleanupGPU(this);
        // Clearing the flag together with the texture makes buildPatterns generate the pattern
        // again in the next frame.
        for (sPattern* pattern : {&m_ants, &m_protect, &m_transparent}) {
            pattern->texture.Release();
            pattern->built = false;
        }
    }
    GPUWidget::OnCleanupGPU(keep);
}

void FastViewport::OnResizeGPU(int width, int height)
{
    m_fullRepaint = true;
    if (QOpenGLFunctions_1_3* f = gl()) {
        f->glViewport(0, 0, width, height);
        f->glMatrixMode(GL_PROJECTION);
        f->glLoadIdentity();
        // Puts the origin at the top left with y running down, one unit per pixel. Vertices drawn
        // at z = 0 get the window depth 0, on which the clip mask depends.
        f->glOrtho(0, width, height, 0, 0, 1);
        f->glMatrixMode(GL_MODELVIEW);
    }
    MonitorProfileChanged(DataStorage::ManagerCMM_Profile()->Get(static_cast<const QWidget*>(this)),
                          m_monitorProfile);
    if (m_baseImageState == 1) {
        SetImagePivot(ImagePivot());
        emit ViewportSized(ISize(width, height));
    }
}

void FastViewport::buildPatterns()
{
    if (!m_ants.built) {
        GenerateDiagonal(m_ants.texture, m_ants.scheme.size, m_ants.scheme.first, m_ants.scheme.second);
        m_ants.built = true;
    }
    for (sPattern* pattern : {&m_protect, &m_transparent})
        if (!pattern->built) {
            GenerateChess(pattern->texture, pattern->scheme.size, pattern->scheme.first, pattern->scheme.second);
            pattern->built = true;
        }
}

// ---- one frame ------------------------------------------------------------------

void FastViewport::checkScreenSpan()
{
    const auto screens = QGuiApplication::screens();
    if (screens.size() <= 1)
        return;
    const QRect onDesktop(mapToGlobal(QPoint(0, 0)), size());
    // Only the corner is compared. A resize that leaves the corner in place ends here, but
    // OnResizeGPU has already asked for a full repaint.
    if (onDesktop.topLeft() == m_lastDesktopCorner)
        return;
    m_lastDesktopCorner = onDesktop.topLeft();
    int overlapped = 0;
    for (const QScreen* screen : screens)
        overlapped += screen->geometry().intersects(onDesktop);
    // Across screens, or onto another one, the whole view is redrawn.
    if (overlapped > 1 || overlapped != m_screensOverlapped)
        m_fullRepaint = true;
    // Kept for the next move: a window that spanned two screens and now lies on one gives 1
    // against 2, and is redrawn whole once more.
    m_screensOverlapped = overlapped;
}

// Works in two stages. The first picks a plan from the image's place in the view and lets the
// sources and decorations add their dirty areas to a region; the second clears and draws that
// region. An empty region ends the frame before anything is drawn.
void FastViewport::OnPaintGPU()
{
    QOpenGLFunctions_1_3* f = gl();
    if (!f)
        return;
    m_pendingAnimations = 0;
    m_animationInterval = 32;
    checkScreenSpan();
    buildPatterns();
    // A window that lost its last frame (new, exposed, resized, swapped)
    // is drawn whole.
    if (context() && !context()->keepsLastFrame())
        m_fullRepaint = true;
    // Must come after every test that can set m_fullRepaint and before m_repaintAsked is cleared.
    // It holds while the dirty areas are collected and is reset afterwards.
    m_antsOnlyFrame = !m_repaintAsked && !m_fullRepaint;
    m_repaintAsked = false;
    const bool antsMoved = AntsMoved();

    const IRect view(0, 0, width(), height());
    IRect image = Image2Viewport(Detail::RectT<double>(BaseImageRect().x0, BaseImageRect().y0, BaseImageRect().x1,
                                                       BaseImageRect().y1));
    image &= view;
    const bool margin = image.x0 > 0 || image.y0 > 0;
    // Widened before multiplying, so that the areas, and the factor 9 below, do not overflow an
    // int.
    const long long viewArea = static_cast<long long>(view.width()) * view.height();
    const long long imageArea = image.isEmpty() ? 0 : static_cast<long long>(image.width()) * image.height();

    // wholeDirty starts the region as the whole view. clear erases the background, all of it with
    // wholeClear and otherwise just the parts outside the image. drawSources and frameLine select
    // the image content and the line around it.
    bool wholeDirty = false, clear = false, wholeClear = false, drawSources = false, frameLine = false;
    const bool noImage = !BaseImageExist() || image.isEmpty();
    if (view.isEmpty()) {
        // Nothing to collect or draw.
    } else if (noImage) {
        wholeDirty = clear = wholeClear = true;
    } else if (objectName() == QLatin1String("NavigatorViewport")) {
        wholeDirty = clear = wholeClear = drawSources = true;
        frameLine = margin;
    } else if (!margin) {
        // The image is taken to cover the view, so the background needs clearing only for a full
        // repaint. Otherwise the region holds just what the sources and decorations report.
        wholeDirty = clear = wholeClear = m_fullRepaint;
        drawSources = true;
    } else if (9 * imageArea <= viewArea || m_fullRepaint) {
        // A small image is cheap to redraw whole. In a view of 1200 x 900 the limit is an image of
        // 400 x 300: 9 * 120000 = 1080000, the view's area.
        wholeDirty = clear = wholeClear = drawSources = frameLine = true;
    } else {
        // The partial case: the margins are cleared and the line is redrawn in every such frame,
        // while the image itself is redrawn only where it is dirty.
        clear = drawSources = frameLine = true;
    }

    Detail::tRegion<int> region;
    m_antsInView = 0;
    if (!view.isEmpty()) {
        if (wholeDirty)
            region = view;
        if (!noImage)
            for (VirtualImage* source : m_sources)
                m_antsInView += source->AddDirtyBackgroundGPU(this, region, image, antsMoved);
        for (Decoration* decoration : m_decorations)
            m_antsInView += decoration->AddDirtyBackgroundGPU(this, region, view);
        m_pendingAnimations += m_antsInView;
    }
    // An empty view yields an empty region, so a pending full repaint survives until there is
    // something to draw.
    if (!region.isEmpty())
        m_fullRepaint = false;
    m_lastFrameRegion = region;
    m_antsPhaseDrawn = AntsPhase();
    m_antsOnlyFrame = false;
    if (region.isEmpty()) {
        // Only a buffer swap: the toolkit keeps the last frame.
        m_animationAdvanced = false;
        // This return skips the end of the method, so the animation has to be kept going or
        // stopped here as well.
        if (m_pendingAnimations != 0)
            startAnimation(m_animationInterval);
        else
            stopAnimation();
        return;
    }

    if (clear) {
        f->glClearColor(m_background.red() * 0.003921569f, m_background.green() * 0.003921569f,
                        m_background.blue() * 0.003921569f, m_background.alpha() * 0.003921569f);
        if (wholeClear) {
            f->glClear(GL_COLOR_BUFFER_BIT);
        } else {
            IRect pieces[4];
            // The part of the view outside a rectangle splits into at most four rectangles, which
            // is the size of the array.
            const int count = IRect::piecesOutside(view, image, pieces);
            f->glEnable(GL_SCISSOR_TEST);
            for (int i = 0; i < count; ++i) {
                // Scissor rectangles count y from the bottom, the view's from the top. In a view
                // 600 high, a piece from y 0 to 50 starts at 600 - 50 = 550.
                f->glScissor(pieces[i].x0, view.height() - pieces[i].y1, pieces[i].width(), pieces[i].height());
                f->glClear(GL_COLOR_BUFFER_BIT);
            }
            f->glDisable(GL_SCISSOR_TEST);
        }
    }
    f->glMatrixMode(GL_MODELVIEW);
    f->glLoadIdentity();
    if (!BeginScene())
        return;
    // Blending would carry the overlays' coverage into the frame's alpha,
    // and a frame that is not opaque composes wrongly wherever the toolkit
    // reads it (grabs, renders into other widgets): only colours are drawn.
    f->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    // With a whole clear everything is redrawn and no mask is needed. If the mask cannot be made,
    // clipped stays false and the sources are drawn over the full image rectangle instead of the
    // dirty parts.
    const bool clipped = !wholeClear && FillClipMask(region);

    if (drawSources) {
        IRect framed = image;
        if (frameLine) {
            const ISize base = BaseImageSize();
            // Takes off a pixel gained when the image was mapped to the viewport. At scale 1, a
            // base width of 100 mapped to 101 pixels is cut back to 100.
            if (framed.width() / m_transform.scale > base.width)
                framed.x1 -= 1;
            if (framed.height() / m_transform.scale > base.height)
                framed.y1 -= 1;
            // The first corner is repeated to close the strip. The line runs one pixel outside the
            // image on each side, because x1 and y1 already lie just past its last column and row.
            const PointT<float> line[5] = {{float(framed.x0 - 1), float(framed.y0 - 1)},
                                           {float(framed.x1), float(framed.y0 - 1)},
                                           {float(framed.x1), float(framed.y1)},
                                           {float(framed.x0 - 1), float(framed.y1)},
                                           {float(framed.x0 - 1), float(framed.y0 - 1)}};
            // The line lies in the margin, which has just been cleared but need not belong to the
            // dirty region. Under the depth test it would be missing wherever the region does not
            // reach.
            if (clipped)
                f->glDisable(GL_DEPTH_TEST);
            Draw_LineOverlay(line, 5, true, QColor(0, 0, 0), DataView::kSolidLine, 1.0f);
            if (clipped)
                f->glEnable(GL_DEPTH_TEST);
        }
        // Keeps the tiles inside the framed rectangle, so that they cannot paint over the line
        // just drawn.
        f->glEnable(GL_SCISSOR_TEST);
        f->glScissor(framed.x0, view.height() - framed.y1, framed.width(), framed.height());
        // Behind a clip mask only the dirty parts can change: tiles outside
        // them would be drawn and then discarded by the depth test, so they
        // are not sent at all. (Every tile not yet drawn lies in the region.)
        Detail::tRegion<int> sourceRegion(image);
        if (clipped) {
            sourceRegion = region;
            sourceRegion.ClipTo(image);
        }
        // Sources are painted in list order, so a later one lies on top of an earlier one.
        for (VirtualImage* source : m_sources)
            source->PaintGPU(this, sourceRegion);
        f->glDisable(GL_SCISSOR_TEST);
    }
    // Decorations are offered the whole view and are not held to the image rectangle. When a mask
    // exists, the depth test, still on here, limits them to the dirty region.
    const Detail::tRegion<int> whole(view);
    for (Decoration* decoration : m_decorations)
        decoration->PaintGPU(this, whole);
    if (clipped)
        f->glDisable(GL_DEPTH_TEST);
    // glClear obeys the colour mask too, so alpha writes must be on again for the next frame's
    // background to set the alpha.
    f->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Only the dirty area changed on screen, and so only it is shown;
    // unless the image moved on screen, which also changes the margins
    // and the line around it.
    if (image == m_shownImageRect)
        for (const IRect& r : region)
            context()->MarkDrawn(QRect(r.x0, r.y0, r.width(), r.height()));
    // Updated only after the comparison above, which needs the rectangle of the frame drawn before
    // this one.
    m_shownImageRect = image;
    EndScene();
    m_animationAdvanced = false;
    if (m_pendingAnimations != 0)
        startAnimation(m_animationInterval);
    else
        stopAnimation();
}

// Marks the region in the depth buffer and leaves the depth test set so that later drawing lands
// only inside it. On true the caller must disable GL_DEPTH_TEST when done. On false no state has
// been changed.
bool FastViewport::FillClipMask(Detail::tRegion<int>& region)
{
    QOpenGLFunctions_1_3* f = gl();
    if (!context() || !context()->hasDepthBuffer() || region.isEmpty() || !f)
        return false;
    f->glClearDepth(1.0);
    f->glDepthMask(GL_TRUE);
    f->glClear(GL_DEPTH_BUFFER_BIT | (context()->displayMode().stencilBits > 0 ? GL_STENCIL_BUFFER_BIT : 0));
    f->glEnable(GL_DEPTH_TEST);
    // The buffer now holds 1.0 and the rectangles are drawn at depth 0, so they pass and store 0.
    // Where two overlap, the second fails the test and the 0 stays.
    f->glDepthFunc(GL_LESS);
    // The rectangles are meant for the depth buffer alone; with colour writes on they would
    // blacken the dirty area.
    f->glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    f->glColor4f(0, 0, 0, 0);
    for (const IRect& r : region) {
        f->glBegin(GL_TRIANGLE_STRIP);
        f->glVertex2f(float(r.x0), float(r.y0));
        f->glVertex2f(float(r.x1), float(r.y0));
        f->glVertex2f(float(r.x0), float(r.y1));
        f->glVertex2f(float(r.x1), float(r.y1));
        f->glEnd();
    }
    f->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    f->glColor4f(1, 1, 1, 1);
    // Everything later is drawn at depth 0 as well, so it matches inside the region and fails
    // outside, where 1.0 is stored. Depth writes go off so that drawing cannot alter the mask.
    f->glDepthFunc(GL_EQUAL);
    f->glDepthMask(GL_FALSE);
    return true;
}

// ---- per-tile drawing -------------------------------------------------------------

void FastViewport::tileQuad(const PointT<float>* quad, const SizeT<int>& size, const cTexture2D& tile)
{
    QOpenGLFunctions_1_3* f = gl();
    // The tile's content may fill only part of its texture: 100 pixels in a texture 256 wide give
    // u = 0.390625, and the unused rest is not drawn.
    const float u = float(size.width) / float(tile.size().width);
    const float v = float(size.height) / float(tile.size().height);
    const float s[4] = {0, u, u, 0};
    const float t[4] = {0, 0, v, v};
    f->glBegin(GL_TRIANGLE_STRIP);
    for (int i : kStripOrder) {
        texCoord(0, s[i], t[i]);
        f->glVertex2f(quad[i].x, quad[i].y);
    }
    f->glEnd();
}

// Draws one tile with two textures: the pattern on unit 0, where the matching begin operation
// bound it, and the tile on unit 1. Only the tile is bound here, since it changes from call to
// call.
void FastViewport::patternQuad(const PointT<float>* quad, const PointT<float>& origin, const SizeT<int>& size,
                               const cTexture2D& tile, const cTexture2D& pattern, bool)
{
    QOpenGLFunctions_1_3* f = gl();
    const float pw = float(pattern.size().width);
    const float ph = float(pattern.size().height);
    const float u = float(size.width) / float(tile.size().width);
    const float v = float(size.height) / float(tile.size().height);
    const float s[4] = {0, u, u, 0};
    const float t[4] = {0, 0, v, v};
    selectUnit(1);
    tile.Bind();
    selectUnit(0);
    f->glBegin(GL_TRIANGLE_STRIP);
    for (int i : kStripOrder) {
        // Pattern coordinates come from screen distances, so the pattern keeps its size at any
        // zoom and is anchored at origin. With a pattern 16 wide, a corner 40 pixels from origin
        // gets 2.5 pattern widths.
        texCoord(0, std::fmod((quad[i].x - origin.x) / pw, pw), std::fmod((quad[i].y - origin.y) / ph, ph));
        texCoord(1, s[i], t[i]);
        f->glVertex2f(quad[i].x, quad[i].y);
    }
    f->glEnd();
}

// Unit 0 passes on the checkerboard and unit 1 mixes the tile over it by the tile's alpha. At
// alpha 0.25 the result is a quarter image and three quarters checkerboard. The mixing happens in
// the texture units, so blending stays off.
bool FastViewport::Draw_MainPlane_Beg()
{
    if (!m_transparent.texture.hasObject())
        return false;
    QOpenGLFunctions_1_3* f = gl();
    selectUnit(0);
    f->glEnable(GL_TEXTURE_2D);
    m_transparent.texture.Bind();
    applyCombine({GL_REPLACE, kTextureColour}, {GL_REPLACE, kTextureAlpha});
    selectUnit(1);
    f->glEnable(GL_TEXTURE_2D);
    applyCombine({kInterpolate, kTextureColour, kPreviousColour, kTextureAlpha}, {GL_REPLACE, kPreviousAlpha});
    selectUnit(0);
    return true;
}

void FastViewport::Draw_MainPlane(const PointT<float>* quad, const PointT<float>& origin, const SizeT<int>& size,
                                  const cTexture2D& tile)
{
    patternQuad(quad, origin, size, tile, m_transparent.texture, true);
}

void FastViewport::Draw_MainPlane_End()
{
    resetUnit(1);
    resetUnit(0);
}

// Takes the colour from the pattern and the alpha from the tile. The alpha test drops fragments of
// alpha 0, and without blending the rest show the pattern at full strength, whether their alpha is
// 0.1 or 1.
bool FastViewport::Draw_Protected_Beg()
{
    if (!m_protect.texture.hasObject())
        return false;
    QOpenGLFunctions_1_3* f = gl();
    f->glEnable(GL_ALPHA_TEST);
    selectUnit(0);
    f->glEnable(GL_TEXTURE_2D);
    m_protect.texture.Bind();
    applyCombine({GL_REPLACE, kTextureColour}, {GL_REPLACE, kTextureAlpha});
    selectUnit(1);
    f->glEnable(GL_TEXTURE_2D);
    applyCombine({GL_REPLACE, kPreviousColour}, {GL_REPLACE, kTextureAlpha});
    selectUnit(0);
    return true;
}

void FastViewport::Draw_Protected(const PointT<float>* quad, const PointT<float>& origin, const SizeT<int>& size,
                                  const cTexture2D& tile)
{
    if (tile.monotone() < 0)
        return;
    patternQuad(quad, origin, size, tile, m_protect.texture, true);
}

void FastViewport::Draw_Protected_End()
{
    resetUnit(1);
    resetUnit(0);
    gl()->glDisable(GL_ALPHA_TEST);
}

// Sets up blending for a source at the given opacity. On false nothing has been switched on, so
// there is nothing for Draw_Overlay_End to undo.
bool FastViewport::Draw_Overlay_Beg(float opacity, eTexFormat format)
{
    if (opacity < 0.0f)
        return false;
    opacity = std::min(opacity, 1.0f);
    if (opacity < kInvisible)
        return false;
    QOpenGLFunctions_1_3* f = gl();
    f->glEnable(GL_ALPHA_TEST);
    f->glEnable(GL_BLEND);
    f->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    selectUnit(0);
    f->glEnable(GL_TEXTURE_2D);
    // At practically full opacity the texture's own alpha is enough and no constant is needed.
    if (opacity > kOpaque) {
        applyCombine({GL_REPLACE, kTextureColour}, {GL_REPLACE, kTextureAlpha});
    } else {
        // The opacity passes through an 8-bit alpha, so it moves in steps of 1/255: 0.5 becomes
        // 128/255, about 0.502.
        QColor constant(255, 255, 255);
        constant.setAlphaF(opacity);
        constantColour(constant);
        // With an alpha channel the two are multiplied: a texel of alpha 0.5 at opacity 0.5 covers
        // about a quarter. Formats without one take the constant alone.
        if (HasTextureAlpha(format))
            applyCombine({GL_REPLACE, kTextureColour}, {GL_MODULATE, kTextureAlpha, kConstantAlpha});
        else
            applyCombine({GL_REPLACE, kTextureColour}, {GL_REPLACE, kConstantAlpha});
    }
    return true;
}

void FastViewport::Draw_Overlay(const PointT<float>* quad, const PointT<float>&, const SizeT<int>& size,
                                const cTexture2D& tile)
{
    if (!tile.hasObject() || tile.monotone() < 0)
        return;
    selectUnit(0);
    tile.Bind();
    tileQuad(quad, size, tile);
}

// Besides the unit, the blend function goes back to GL_ONE, GL_ZERO, the state the other end
// operations also leave.
void FastViewport::Draw_Overlay_End()
{
    resetUnit(0);
    QOpenGLFunctions_1_3* f = gl();
    f->glDisable(GL_BLEND);
    f->glBlendFunc(GL_ONE, GL_ZERO);
    f->glDisable(GL_ALPHA_TEST);
}

// Shifts the pattern through the texture matrix, which belongs to the selected unit, so unit 0
// must be active. Tick 50 stands for 1600 ms and gives a shift of -0.4. After 4000 ms the shift
// would be one whole pattern, so restarting at 0 causes no jump.
void FastViewport::antsTextureMatrix()
{
    QOpenGLFunctions_1_3* f = gl();
    f->glMatrixMode(GL_TEXTURE);
    f->glLoadIdentity();
    // A quarter of the pattern per second; the phase repeats every 4 s.
    f->glTranslatef(-0.25f * float((static_cast<long long>(m_animationTicks) * 32) % 4000) / 1000.0f, 0.0f, 0.0f);
    f->glMatrixMode(GL_MODELVIEW);
}

// Like the protect pattern, stripes replace the colour wherever the tile's alpha is above 0. The
// matrix is set before unit 1 is selected, so that the stripes move while the tile's outline stays
// put.
bool FastViewport::Draw_Ants_Beg()
{
    if (!m_ants.texture.hasObject())
        return false;
    QOpenGLFunctions_1_3* f = gl();
    f->glEnable(GL_ALPHA_TEST);
    selectUnit(0);
    f->glEnable(GL_TEXTURE_2D);
    m_ants.texture.Bind();
    applyCombine({GL_REPLACE, kTextureColour}, {GL_REPLACE, kTextureAlpha});
    antsTextureMatrix();
    selectUnit(1);
    f->glEnable(GL_TEXTURE_2D);
    applyCombine({GL_REPLACE, kPreviousColour}, {GL_REPLACE, kTextureAlpha});
    selectUnit(0);
    return true;
}

void FastViewport::Draw_Ants(const PointT<float>* quad, const PointT<float>& origin, const SizeT<int>& size,
                             const cTexture2D& tile)
{
    if (tile.monotone() < 0)
        return;
    patternQuad(quad, origin, size, tile, m_ants.texture, true);
}

void FastViewport::Draw_Ants_End()
{
    resetUnit(1);
    resetUnit(0);
    QOpenGLFunctions_1_3* f = gl();
    // resetUnit(0) has just made unit 0 active, so this clears the matrix that was shifted. Left
    // in place, it would displace the next texture drawn on that unit.
    f->glMatrixMode(GL_TEXTURE);
    f->glLoadIdentity();
    f->glMatrixMode(GL_MODELVIEW);
    f->glDisable(GL_ALPHA_TEST);
}

// Spreads the tile's alpha over the colour, so the source's own colours play no part: alpha 1
// draws white. The blend function is left to Draw_Contrast, which changes it several times per
// tile.
bool FastViewport::Draw_Contrast_Beg()
{
    QOpenGLFunctions_1_3* f = gl();
    f->glEnable(GL_ALPHA_TEST);
    selectUnit(0);
    f->glEnable(GL_TEXTURE_2D);
    applyCombine({GL_REPLACE, kTextureAlpha}, {GL_REPLACE, kTextureAlpha});
    f->glEnable(GL_BLEND);
    return true;
}

void FastViewport::Draw_Contrast(const PointT<float>* quad, const PointT<float>&, const SizeT<int>& size,
                                 const cTexture2D& tile)
{
    if (tile.monotone() < 0)
        return;
    QOpenGLFunctions_1_3* f = gl();
    selectUnit(0);
    tile.Bind();
    // The first pass gives dst * (1 + src), cut off at 1; the eight passes after it square the
    // result each time. Under a white source 0.6 becomes 1 and stays 1, while 0.4 becomes 0.8 and
    // sinks to practically 0.
    if (blendSquare()) {
        // Drive what lies beneath towards black or white first.
        f->glBlendFunc(GL_DST_COLOR, GL_ONE);
        tileQuad(quad, size, tile);
        f->glBlendFunc(GL_ZERO, GL_DST_COLOR);
        for (int i = 0; i < 8; ++i)
            tileQuad(quad, size, tile);
    }
    // Gives src * (1 - dst), the inversion proper. After the passes above it yields nearly pure
    // black or white; without them, 0.4 under a white source simply becomes 0.6.
    f->glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ZERO);
    tileQuad(quad, size, tile);
}

void FastViewport::Draw_Contrast_End()
{
    QOpenGLFunctions_1_3* f = gl();
    f->glDisable(GL_BLEND);
    f->glBlendFunc(GL_ONE, GL_ZERO);
    resetUnit(0);
    f->glDisable(GL_ALPHA_TEST);
}

// ---- overlay primitives -------------------------------------------------------------

bool FastViewport::beginColour(QColor& colour)
{
    // The clamped alpha is written back into the caller's colour, because endColour reads it to
    // decide what to undo.
    float alpha = std::clamp(colour.alphaF(), 0.0f, 1.0f);
    colour.setAlphaF(alpha);
    // Returns before any state is touched, so on false the caller must not call endColour.
    if (alpha < kInvisible)
        return false;
    QOpenGLFunctions_1_3* f = gl();
    currentColour(colour);
    if (alpha < 1.0f) {
        f->glEnable(GL_ALPHA_TEST);
        f->glEnable(GL_BLEND);
        f->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    return true;
}

// Expects the colour as beginColour left it: an alpha below 1 means that blending and the alpha
// test were switched on.
void FastViewport::endColour(const QColor& colour)
{
    QOpenGLFunctions_1_3* f = gl();
    if (colour.alphaF() < 1.0f) {
        f->glDisable(GL_BLEND);
        f->glBlendFunc(GL_ONE, GL_ZERO);
        f->glDisable(GL_ALPHA_TEST);
    }
    f->glColor4f(1, 1, 1, 1);
}

void FastViewport::drawPoints(const PointT<float>* points, unsigned long count, unsigned mode, bool offset)
{
    QOpenGLFunctions_1_3* f = gl();
    // Whole coordinates fall on pixel edges, where rounding decides which pixel a line or dot
    // hits. The shift moves them clearly inside the pixel. Filled shapes go without it, so that
    // their edges stay on pixel edges.
    const float shift = offset ? 0.375f : 0.0f;
    f->glBegin(mode);
    for (unsigned long i = 0; i < count; ++i)
        f->glVertex2f(points[i].x + shift, points[i].y + shift);
    f->glEnd();
}

namespace {

// Stippling on for a style whose pattern is not solid; false for pattern 0.
bool beginStyle(DataView::LineStyle style, float width)
{
    const unsigned pattern = style & 0xFFFF;
    if (pattern == 0)
        return false;
    QOpenGLFunctions_1_3* f = gl();
    if (pattern != 0xFFFF) {
        // Each pattern bit is repeated factor times: style 0x200FF has factor 2 and pattern
        // 0x00FF, so 16 pixels are drawn and 16 skipped.
        const int factor = static_cast<int>((style >> 16) & 0xFF);
        f->glEnable(GL_LINE_STIPPLE);
        f->glLineStipple(factor == 0 ? 1 : factor, static_cast<GLushort>(pattern));
    }
    f->glLineWidth(width);
    return true;
}

void endStyle()
{
    QOpenGLFunctions_1_3* f = gl();
    f->glLineWidth(1.0f);
    f->glDisable(GL_LINE_STIPPLE);
}

} // namespace

void FastViewport::Draw_LineOverlay(const PointT<float>* points, unsigned long count, bool strip, QColor colour,
                                    DataView::LineStyle style, float width)
{
    // The pattern is tested first, so an invisible style returns before beginColour has switched
    // anything on.
    if ((style & 0xFFFF) == 0 || !beginColour(colour))
        return;
    beginStyle(style, width);
    drawPoints(points, count, strip ? GL_LINE_STRIP : GL_LINES, true);
    endStyle();
    endColour(colour);
}

void FastViewport::Draw_LineContrast(const PointT<float>* points, unsigned long count, bool strip,
                                     DataView::LineStyle style, float width)
{
    if ((style & 0xFFFF) == 0)
        return;
    QOpenGLFunctions_1_3* f = gl();
    // White makes the source factor 1 in each pass, so the line inverts fully. The passes are
    // those of Draw_Contrast, with the line redrawn for each.
    f->glColor4f(1, 1, 1, 1);
    beginStyle(style, width);
    f->glEnable(GL_BLEND);
    const unsigned mode = strip ? GL_LINE_STRIP : GL_LINES;
    if (blendSquare()) {
        f->glBlendFunc(GL_DST_COLOR, GL_ONE);
        drawPoints(points, count, mode, true);
        f->glBlendFunc(GL_ZERO, GL_DST_COLOR);
        for (int i = 0; i < 8; ++i)
            drawPoints(points, count, mode, true);
    }
    f->glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ZERO);
    drawPoints(points, count, mode, true);
    f->glDisable(GL_BLEND);
    f->glBlendFunc(GL_ONE, GL_ZERO);
    endStyle();
}

void FastViewport::Draw_LineAnts(const PointT<float>* points, unsigned long count, bool strip, QColor colour)
{
    if (!m_ants.texture.hasObject())
        return;
    QOpenGLFunctions_1_3* f = gl();
    selectUnit(0);
    f->glEnable(GL_TEXTURE_2D);
    m_ants.texture.Bind();
    // Black and white leave the pattern as it is; multiplying by black would turn every stripe
    // black. Another colour tints the light stripes and leaves black ones black. The colour's
    // alpha is not compared.
    const bool plain = colour.rgb() == qRgb(255, 255, 255) || colour.rgb() == qRgb(0, 0, 0);
    if (plain) {
        applyCombine({GL_REPLACE, kTextureColour}, {GL_REPLACE, kTextureAlpha});
    } else {
        constantColour(colour);
        applyCombine({GL_MODULATE, kTextureColour, kConstantColour}, {GL_REPLACE, kTextureAlpha});
    }
    antsTextureMatrix();
    const float pw = float(m_ants.texture.size().width);
    const float ph = float(m_ants.texture.size().height);
    f->glBegin(strip ? GL_LINE_STRIP : GL_LINES);
    for (unsigned long i = 0; i < count; ++i) {
        // Pattern positions are counted from the view's corner, without the 0.375 shift, which
        // serves only to place the vertices.
        texCoord(0, points[i].x / pw, points[i].y / ph);
        f->glVertex2f(points[i].x + 0.375f, points[i].y + 0.375f);
    }
    f->glEnd();
    resetUnit(0);
    // Unit 0 is still active after its reset, so the stripe shift is removed from the right
    // matrix.
    f->glMatrixMode(GL_TEXTURE);
    f->glLoadIdentity();
    f->glMatrixMode(GL_MODELVIEW);
}

// The last argument is unused: dots come out at OpenGL's current point size.
void FastViewport::Draw_DotsOverlay(const PointT<float>* points, unsigned long count, QColor colour, float)
{
    if (!beginColour(colour))
        return;
    drawPoints(points, count, GL_POINTS, true);
    endColour(colour);
}

// The same passes as Draw_LineContrast, applied to single points; here too the last argument has
// no effect.
void FastViewport::Draw_DotsContrast(const PointT<float>* points, unsigned long count, float)
{
    QOpenGLFunctions_1_3* f = gl();
    f->glColor4f(1, 1, 1, 1);
    f->glEnable(GL_BLEND);
    if (blendSquare()) {
        f->glBlendFunc(GL_DST_COLOR, GL_ONE);
        drawPoints(points, count, GL_POINTS, true);
        f->glBlendFunc(GL_ZERO, GL_DST_COLOR);
        for (int i = 0; i < 8; ++i)
            drawPoints(points, count, GL_POINTS, true);
    }
    f->glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ZERO);
    drawPoints(points, count, GL_POINTS, true);
    f->glDisable(GL_BLEND);
    f->glBlendFunc(GL_ONE, GL_ZERO);
}

void FastViewport::Draw_RectOverlay(const PointT<float>* quad, QColor colour)
{
    if (!beginColour(colour))
        return;
    // The quad arrives running round its edge, but a strip needs the last two corners swapped;
    // otherwise the two triangles would cross instead of filling the rectangle.
    const PointT<float> strip[4] = {quad[0], quad[1], quad[3], quad[2]};
    drawPoints(strip, 4, GL_TRIANGLE_STRIP, false);
    endColour(colour);
}

void FastViewport::Draw_PieOverlay(const PointT<float>& centre, const PointT<float>* points, int count, QColor colour)
{
    if (!beginColour(colour))
        return;
    QOpenGLFunctions_1_3* f = gl();
    // A pie always blends.
    f->glEnable(GL_ALPHA_TEST);
    // beginColour turns blending on only for an alpha below 1. Since it is on here in any case,
    // the method undoes it itself instead of calling endColour.
    f->glEnable(GL_BLEND);
    f->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Each neighbouring pair of points forms a triangle with the centre, so 5 points give 4
    // triangles. The last point is not joined to the first; a full circle must repeat its first
    // point.
    f->glBegin(GL_TRIANGLE_FAN);
    f->glVertex2f(centre.x, centre.y);
    for (int i = 0; i < count; ++i)
        f->glVertex2f(points[i].x, points[i].y);
    f->glEnd();
    f->glDisable(GL_BLEND);
    f->glBlendFunc(GL_ONE, GL_ZERO);
    f->glDisable(GL_ALPHA_TEST);
    f->glColor4f(1, 1, 1, 1);
}

} // namespace Tavil::GPU
