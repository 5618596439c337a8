#pragma once
// The state behind MaxFlow: coverage and seams of the result, and the graph
// built for each patch.

#include "core/Point.h"
#include "drawing/MaxFlowGraph.h"
#include "drawing/MaxFlowSolver.h"
#include "drawing/ZeroedArray.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

class MaxFlow;
struct MaxFlowSource;

/// Per result pixel: whether some patch has written it, and whether a cut
/// runs between it and its right or lower neighbour. One byte, so that a
/// patch scans its rectangle's records without touching the colours.
enum PixelState : unsigned char {
    Covered = 1,
    RightSeam = 2,
    DownSeam = 4,
};

/// The colours the cuts of a pixel did not choose on each side (first bytes
/// of a pixel, at most four), valid while the matching seam flag is set.
/// Later patches turn seams into seam nodes, so they can keep, move or
/// remove an old seam at its true cost.
struct SeamColours {
    unsigned char rightThis[4];
    unsigned char rightNext[4];
    unsigned char downThis[4];
    unsigned char downNext[4];
};

/// What merging one patch needs besides the per-pixel records: the
/// pictures as that patch sees them and the graph. One per thread that
/// merges patches.
struct MaxFlowWorkspace {
    /// Pixel (i, j) of the patch in the source, and the result pixel under it.
    const unsigned char* newPixel(int i, int j) const
    {
        return m_sourceOrigin + static_cast<std::size_t>(j) * m_sourceRowBytes
            + static_cast<std::size_t>(i) * m_sourcePixelSize;
    }
    unsigned char* oldPixel(int i, int j) const { return m_resultData + resultIndex(i, j) * m_resultPixelSize; }
    std::size_t resultIndex(int i, int j) const { return m_resultRows[j] + m_resultColumns[i]; }

    // Kept so that patching allocates nothing once the vectors have grown.
    std::vector<PixelNode> m_nodes;
    std::vector<float> m_pixelCost;
    std::vector<std::size_t> m_resultRows;
    std::vector<std::size_t> m_resultColumns;
    MaxFlowSolver m_solver;
    const unsigned char* m_sourceOrigin = nullptr;
    std::size_t m_sourceRowBytes = 0;
    std::size_t m_sourcePixelSize = 0;
    unsigned char* m_resultData = nullptr;
    std::size_t m_resultPixelSize = 0;
    /// Bytes per pixel copied into the result and compared by colour.
    int m_copyBytes = 0;
    int m_colourBytes = 0;
    int m_slotBytes = 0;
};

/// See MaxFlow. Reads the result through its owner. Patches whose
/// rectangles do not overlap may be merged at the same time, each with its
/// own workspace: every per-pixel record a patch reads or writes lies in
/// its rectangle, and the counts are atomic.
class MaxFlowImpl {
public:
    explicit MaxFlowImpl(MaxFlow* owner) : m_owner(owner) {}

    void clear();
    void patch(const MaxFlowSource& source, Tavil::Detail::PointT<int> sourceCorner,
               Tavil::Detail::PointT<int> destCorner, int width, int height, MaxFlowWorkspace& w);
    std::int64_t unknownCount() const { return m_unknownCount; }
    std::int64_t seamCount() const { return m_seamCount; }
    void markSeams();
    MaxFlowWorkspace& ownWorkspace() { return m_workspace; }

private:
    bool clipRectangle(const MaxFlowSource& source, Tavil::Detail::PointT<int>& sourceCorner,
                       Tavil::Detail::PointT<int>& dest, int& width, int& height) const;
    void mapResultPixels(Tavil::Detail::PointT<int> dest, int width, int height, MaxFlowWorkspace& w) const;
    void buildGraph(int width, int height, MaxFlowWorkspace& w) const;
    void constrainAndSolve(int width, int height, MaxFlowWorkspace& w) const;
    void updateResult(int width, int height, MaxFlowWorkspace& w);

    MaxFlow* m_owner;
    std::atomic<std::int64_t> m_unknownCount{0};
    std::atomic<std::int64_t> m_seamCount{0};
    /// Per result pixel: 1 once some patch has written it.
    /// PixelState bits of each result pixel, and its seam colours. Both
    /// start as zero bytes (nothing covered, no seam), first touched by
    /// the first patch to reach them, on its own thread.
    ZeroedArray<unsigned char> m_states;
    ZeroedArray<SeamColours> m_seamColours;
    MaxFlowWorkspace m_workspace;
};
