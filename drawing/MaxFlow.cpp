/*
 * Passes the public graph-cut interface on to MaxFlowImpl, which does the merging, and keeps the
 * pointers and sizes of the source and result pictures. A result has to be set before patches are
 * merged, and setting one forgets all earlier coverage and seams.
 */
#include "drawing/MaxFlow.h"

#include "drawing/MaxFlowImpl.h"

MaxFlow::MaxFlow() : m_impl(std::make_unique<MaxFlowImpl>(this)) {}

// Defined here because unique_ptr needs the complete MaxFlowImpl to delete it.
MaxFlow::~MaxFlow() = default;

void MaxFlow::setSource(const unsigned char* data, int width, int height, int pixelSize, int channelCount)
{
    m_sourceData = data;
    m_sourceWidth = width;
    m_sourceHeight = height;
    m_sourcePixelSize = pixelSize;
    m_channelCount = channelCount;
}

void MaxFlow::setResult(unsigned char* data, int width, int height, int pixelSize)
{
    m_resultData = data;
    m_resultWidth = width;
    m_resultHeight = height;
    m_resultPixelSize = pixelSize;
    clear();
}

void MaxFlow::clear()
{
    m_impl->clear();
}

MaxFlow::Workspace::Workspace() : m_workspace(std::make_unique<MaxFlowWorkspace>()) {}

MaxFlow::Workspace::~Workspace() = default;

void MaxFlow::patch(const Tavil::Detail::PointT<int>& sourceCorner, const Tavil::Detail::PointT<int>& destCorner,
                    int width, int height)
{
    const MaxFlowSource source{m_sourceData, m_sourceWidth, m_sourceHeight, m_sourcePixelSize};
    // Calls of this overload share the object's one workspace, so patches merged at the same time
    // must use the overload below.
    m_impl->patch(source, sourceCorner, destCorner, width, height, m_impl->ownWorkspace());
}

void MaxFlow::patch(const MaxFlowSource& source, const Tavil::Detail::PointT<int>& sourceCorner,
                    const Tavil::Detail::PointT<int>& destCorner, int width, int height, Workspace& workspace)
{
    m_impl->patch(source, sourceCorner, destCorner, width, height, *workspace.m_workspace);
}

std::int64_t MaxFlow::unknownCount() const
{
    return m_impl->unknownCount();
}

std::int64_t MaxFlow::seamCount() const
{
    return m_impl->seamCount();
}

void MaxFlow::markSeams()
{
    m_impl->markSeams();
}
