#pragma once
// Graph-cut merging of patches into a picture that is being built.

#include "core/Point.h"

#include <cstdint>
#include <memory>

class MaxFlowImpl;
struct MaxFlowWorkspace;

/// A picture patches are taken from: width x height pixels of pixelSize
/// bytes, rows without gaps.
struct MaxFlowSource {
    const unsigned char* data = nullptr;
    int width = 0;
    int height = 0;
    int pixelSize = 0;
};

/// Lays patches over a result picture along seams where old and new content
/// agree best. For each patch a graph is built with one node per pixel of the
/// patch rectangle (plus one per earlier seam crossing it); the rectangle's
/// covered border is tied to the old content, the pixels never covered yet to
/// the new patch, and a maximum flow between the two sides decides which
/// pixels take the new patch. Coverage and the colours on both sides of every
/// seam are remembered, so later patches respect (and can heal) earlier cuts.
///
/// Pixels are interleaved bytes; colour distances use the first three bytes
/// (fewer when a pixel is smaller). Source and result buffers are not owned
/// and must stay valid while patch() and markSeams() run.
///
/// Threads: one object is used by one thread at a time, except that
/// patches whose result rectangles do not overlap (nor touch across a wrap)
/// may be merged from several threads at once, each with its own Workspace
/// and source; no locks.
class MaxFlow {
public:
    /// The scratch of merging one patch at a time.
    class Workspace {
    public:
        Workspace();
        ~Workspace();
        Workspace(const Workspace&) = delete;
        Workspace& operator=(const Workspace&) = delete;

    private:
        friend class MaxFlow;
        std::unique_ptr<MaxFlowWorkspace> m_workspace;
    };

    MaxFlow();
    ~MaxFlow();
    MaxFlow(const MaxFlow&) = delete;
    MaxFlow& operator=(const MaxFlow&) = delete;

    /// The patch picture: width x height pixels of pixelSize bytes, rows
    /// without gaps. channelCount is kept for the caller; nothing reads it.
    void setSource(const unsigned char* data, int width, int height, int pixelSize, int channelCount);

    /// The picture being built (written by patch), then clear(). Throws
    /// std::bad_alloc when the per-pixel records cannot be allocated.
    void setResult(unsigned char* data, int width, int height, int pixelSize);

    /// Forgets coverage and seams: every result pixel counts as not covered.
    void clear();

    /// false (the default): rectangles are clipped to the result. true: the
    /// result is a torus and result coordinates wrap around.
    void setWrap(bool wrap) { m_wrap = wrap; }
    bool wrap() const { return m_wrap; }

    /// Merges the width x height rectangle of the source at sourceCorner into
    /// the result at destCorner: pixels not covered yet always take the new
    /// patch; covered ones take it where the minimal cut puts them on the new
    /// side. The rectangle is clipped to the source (and, without wrap, to
    /// the result); a rectangle that clips to nothing is ignored.
    void patch(const Tavil::Detail::PointT<int>& sourceCorner, const Tavil::Detail::PointT<int>& destCorner,
               int width, int height);

    /// The same from `source` (instead of setSource's picture), with the
    /// caller's workspace.
    void patch(const MaxFlowSource& source, const Tavil::Detail::PointT<int>& sourceCorner,
               const Tavil::Detail::PointT<int>& destCorner, int width, int height, Workspace& workspace);

    /// Result pixels not covered by any patch yet.
    std::int64_t unknownCount() const;
    /// Seam flags set: result pixels with a recorded cut to their right
    /// neighbour plus those with one to the pixel below.
    std::int64_t seamCount() const;

    /// Paints every result pixel next to a recorded seam with (100, 0, 0) so
    /// that the seams can be seen. Changes nothing when there is no seam.
    void markSeams();

    const unsigned char* sourceData() const { return m_sourceData; }
    int sourceWidth() const { return m_sourceWidth; }
    int sourceHeight() const { return m_sourceHeight; }
    int sourcePixelSize() const { return m_sourcePixelSize; }
    unsigned char* resultData() const { return m_resultData; }
    int resultWidth() const { return m_resultWidth; }
    int resultHeight() const { return m_resultHeight; }
    int resultPixelSize() const { return m_resultPixelSize; }
    int channelCount() const { return m_channelCount; }

private:
    int m_sourceWidth = 0;
    int m_sourceHeight = 0;
    const unsigned char* m_sourceData = nullptr;
    int m_sourcePixelSize = 0;
    int m_resultWidth = 0;
    int m_resultHeight = 0;
    unsigned char* m_resultData = nullptr;
    int m_resultPixelSize = 0;
    int m_channelCount = 0;
    bool m_wrap = false;
    std::unique_ptr<MaxFlowImpl> m_impl;
};
