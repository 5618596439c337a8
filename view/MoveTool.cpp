/*
 * Pans and zooms the active viewport from mouse and key events. Key events choose the mode, a left
 * press starts a drag when no zoom mode is on, moves shift the pivot, and a release or wheel turn
 * in a zoom mode changes the zoom by one step. The cursor is worked out from the same mode and
 * drag state, so handlers that change either one call UpdateCursor afterwards.
 */
#include "view/MoveTool.h"

#include "view/FastViewport.h"
#include "view/ImageScale.h"
#include "view/LoadResourceCursor.h"

namespace Tavil::DataView {

using DataStorage::LoadResourceCursor;

// QPixmap needs a running QGuiApplication, so the tool cannot be built before the application
// object.
MoveTool::MoveTool()
    : m_handOpen(LoadResourceCursor("HandOpen.png", -1, -1)),
      m_handClose(LoadResourceCursor("HandClose.png", -1, -1)),
      m_zoomNone(LoadResourceCursor("ZoomNone.png", 6, 6)),
      m_zoomIn(LoadResourceCursor("ZoomIn.png", 6, 6)),
      m_zoomOut(LoadResourceCursor("ZoomOut.png", 6, 6))
{
}

void MoveTool::OnConnectImageWindow(ImageWindow* window)
{
    AbstractTool::OnConnectImageWindow(window);
    UpdateCursor(CursorShow);
}

void MoveTool::OnDisconnectImageWindow()
{
    m_dragging = false;
    m_zoomMode = 0;
    if (GPU::FastViewport* view = ImageWindowActiveViewport())
        view->setCursor(Qt::ArrowCursor);
    AbstractTool::OnDisconnectImageWindow();
}

void MoveTool::UpdateCursor(eCursorUpdateMode mode)
{
    GPU::FastViewport* view = ImageWindowActiveViewport();
    if (!BeginCursorUpdate(view, mode))
        return;
    const double zoom = view->Zoom();
    if (m_zoomMode < 0)
        view->setCursor(zoom > ImageScale::MaxZoomOut() ? m_zoomOut : m_zoomNone);
    else if (m_zoomMode > 0)
        view->setCursor(zoom < ImageScale::MaxZoomIn() ? m_zoomIn : m_zoomNone);
    else
        view->setCursor(m_dragging ? m_handClose : m_handOpen);
}

// Zoom cursors depend on whether a limit is reached, the hand cursors do not, so the hand needs no
// refresh here.
void MoveTool::OnImageZoom(double)
{
    if (m_zoomMode != 0)
        UpdateCursor(CursorShow);
}

// Returning the zoom unchanged at a limit lets callers detect "nothing to do" with a plain
// comparison.
double MoveTool::stepped(double zoom, int direction) const
{
    if (direction < 0)
        return zoom > ImageScale::MaxZoomOut() ? ImageScale(zoom).ZoomOut() : zoom;
    return zoom < ImageScale::MaxZoomIn() ? ImageScale(zoom).ZoomIn() : zoom;
}

// In a zoom mode the press stays unhandled; the step is taken on release.
void MoveTool::OnMousePress(const IPoint& pos, MouseButtons, KeyModifiers, Qt::MouseButton button, bool& handled,
                            unsigned long, const TabletInfo*)
{
    GPU::FastViewport* view = ImageWindowActiveViewport();
    if (button != Qt::LeftButton || m_zoomMode != 0 || !view || !view->BaseImageExist())
        return;
    handled = true;
    m_dragging = true;
    m_last = pos;
    UpdateCursor(CursorShow);
}

void MoveTool::OnMouseMove(const IPoint& pos, MouseButtons, KeyModifiers, bool& handled, unsigned long,
                           const TabletInfo*)
{
    GPU::FastViewport* view = ImageWindowActiveViewport();
    if (!m_dragging || !view)
        return;
    handled = true;
    // Screen distance is divided by the zoom to get image distance: at zoom 2, moving 10 pixels
    // right shifts the pivot 5 image pixels left.
    const double zoom = view->Zoom();
    const DPoint pivot = view->ImagePivot();
    // The image follows the hand.
    view->SetImagePivot(DPoint(pivot.x + (m_last.x - pos.x) / zoom, pivot.y + (m_last.y - pos.y) / zoom));
    // Moves are measured from the previous one, so without this the shift would be added again on
    // each event.
    m_last = pos;
}

void MoveTool::OnMouseRelease(const IPoint& pos, MouseButtons, KeyModifiers, Qt::MouseButton button, bool& handled,
                              unsigned long, const TabletInfo*)
{
    if (button != Qt::LeftButton)
        return;
    handled = true;
    m_dragging = false;
    GPU::FastViewport* view = ImageWindowActiveViewport();
    if (view && m_zoomMode != 0) {
        const double zoom = view->Zoom();
        const double next = stepped(zoom, m_zoomMode);
        // The clicked image point becomes the new pivot, whereas the wheel keeps it under the
        // pointer.
        if (next != zoom)
            view->SetImagePivotZoom(view->Viewport2Image(DPoint(pos.x, pos.y)), next, true);
    }
    UpdateCursor(CursorShow);
}

void MoveTool::OnMouseWheel(const IPoint& pos, MouseButtons, KeyModifiers, int delta, Qt::Orientation, bool& handled,
                            unsigned long)
{
    if (m_zoomMode == 0)
        return;
    handled = true;
    GPU::FastViewport* view = ImageWindowActiveViewport();
    if (!view)
        return;
    const double zoom = view->Zoom();
    // The turn decides the direction here, whichever zoom mode is on.
    const double next = stepped(zoom, delta < 0 ? -1 : 1);
    if (next == zoom)
        return;
    // The image point under the pointer stays there.
    const DPoint p = view->Viewport2Image(DPoint(pos.x, pos.y));
    const DPoint c = view->ImagePivot();
    // Keeps (p - c) * zoom constant. From zoom 1 to 2, f is 0.5; with c = 100 and p = 140 the
    // pivot becomes 120, and the pointer is 40 screen pixels from it before and after.
    const double f = (next - zoom) / next;
    view->SetImagePivotZoom(DPoint(c.x - (c.x - p.x) * f, c.y - (c.y - p.y) * f), next, true);
}

void MoveTool::OnKeyPress(unsigned int key, KeyModifiers, bool autoRepeat, bool& handled, unsigned long)
{
    if (autoRepeat)
        return;
    if (key == Qt::Key_Escape) {
        handled = true;
        m_zoomMode = 0;
        m_dragging = false;
        UpdateCursor(CursorShow);
        return;
    }
    // A mode change in mid-drag would turn the coming release into a zoom click.
    if (m_dragging)
        return;
    if (key == Qt::Key_Alt)
        m_zoomMode = -1;
    else if (key == Qt::Key_Control)
        m_zoomMode = 1;
    else
        return;
    handled = true;
    UpdateCursor(CursorShow);
}

void MoveTool::OnKeyRelease(unsigned int key, KeyModifiers, bool autoRepeat, bool& handled, unsigned long)
{
    if (autoRepeat)
        return;
    if (key == Qt::Key_Escape) {
        handled = true;
        return;
    }
    // Releasing either key ends the zoom mode, whichever of them set it.
    if ((key == Qt::Key_Alt || key == Qt::Key_Control) && m_zoomMode != 0) {
        handled = true;
        m_zoomMode = 0;
        UpdateCursor(CursorShow);
    }
}

} // namespace Tavil::DataView
