/*
 * Looks up viewports and cursor visibility through the window and navigator pointers that the
 * connection operations store. Nothing is cached, so each answer follows the current connection,
 * and the viewport lookups give null while the object they need is disconnected.
 */
#include "view/AbstractTool.h"

#include "view/FastViewport.h"
#include "view/ImageWindow.h"
#include "view/Navigator.h"

namespace Tavil::DataView {

AbstractTool::~AbstractTool() = default;
AbstractFilter::~AbstractFilter() = default;
AbstractMouseSnapper::~AbstractMouseSnapper() = default;

GPU::FastViewport* AbstractTool::ImageWindowMasterViewport() const
{
    return m_window ? m_window->MasterViewport() : nullptr;
}

GPU::FastViewport* AbstractTool::ImageWindowActiveViewport() const
{
    return m_window ? m_window->ActiveViewport() : nullptr;
}

GPU::FastViewport* AbstractTool::NavigatorViewport() const
{
    return m_navigator ? m_navigator->OwnViewport() : nullptr;
}

bool AbstractTool::IsToolCursorVisible() const
{
    // A tool without a window counts as hidden, so CursorShow does nothing for it.
    return m_window && m_window->IsToolCursorVisible(this);
}

bool AbstractTool::BeginCursorUpdate(GPU::FastViewport* view, eCursorUpdateMode mode) const
{
    // Tested first because the CursorHide branch dereferences view.
    if (!view)
        return false;
    if (mode == CursorShow && !IsToolCursorVisible())
        return false;
    if (mode == CursorHide) {
        view->setCursor(Qt::BlankCursor);
        return false;
    }
    return true;
}

GPU::FastViewport* AbstractFilter::ImageWindowViewport() const
{
    return m_window ? m_window->MasterViewport() : nullptr;
}

GPU::FastViewport* AbstractFilter::NavigatorViewport() const
{
    return m_navigator ? m_navigator->OwnViewport() : nullptr;
}

} // namespace Tavil::DataView
