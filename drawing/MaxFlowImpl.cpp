#include "drawing/MaxFlowImpl.h"

#include "drawing/MaxFlow.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

using Tavil::Detail::PointT;

namespace {

/// Colour distance over the first `bytes` bytes (at most three): integer
/// squares, single-precision root.
float distance(const unsigned char* p, const unsigned char* q, int bytes)
{
    int sum = 0;
    for (int k = 0; k < bytes; ++k) {
        const int d = int(p[k]) - int(q[k]);
        sum += d * d;
    }
    return std::sqrt(static_cast<float>(sum));
}

/// Clips one axis of a patch rectangle: its start in the source, its start in
/// the result and its extent. Computed in 64 bits so that no corner can
/// overflow. False when nothing is left.
bool clipAxis(int& source, int& dest, int& extent, int sourceExtent, int resultExtent, bool wrap)
{
    std::int64_t s = source;
    std::int64_t d = dest;
    std::int64_t n = extent;
    if (s < 0) {
        d -= s;
        n += s;
        s = 0;
    }
    if (wrap) {
        d %= resultExtent;
        if (d < 0)
            d += resultExtent;
    } else {
        if (d < 0) {
            s -= d;
            n += d;
            d = 0;
        }
        n = std::min<std::int64_t>(n, resultExtent - d);
    }
    n = std::min<std::int64_t>(n, sourceExtent - s);
    if (n < 1)
        return false;
    source = static_cast<int>(s);
    dest = static_cast<int>(d);
    extent = static_cast<int>(n);
    return true;
}

/// memcpy of a pixel's few bytes: the common sizes with a constant count,
/// which the compiler turns into moves instead of a library call.
void copySmall(unsigned char* to, const unsigned char* from, int bytes)
{
    switch (bytes) {
    case 3:
        std::memcpy(to, from, 3);
        break;
    case 4:
        std::memcpy(to, from, 4);
        break;
    default:
        std::memcpy(to, from, static_cast<std::size_t>(bytes));
    }
}

} // namespace

void MaxFlowImpl::clear()
{
    const std::int64_t width = std::max(m_owner->resultWidth(), 0);
    const std::int64_t height = std::max(m_owner->resultHeight(), 0);
    const auto count = static_cast<std::size_t>(width * height);
    // Free the old records before taking new ones.
    m_states = ZeroedArray<unsigned char>();
    m_seamColours = ZeroedArray<SeamColours>();
    m_states = ZeroedArray<unsigned char>(count);
    m_seamColours = ZeroedArray<SeamColours>(count);
    m_unknownCount = width * height;
    m_seamCount = 0;
}

bool MaxFlowImpl::clipRectangle(const MaxFlowSource& from, PointT<int>& source, PointT<int>& dest, int& width,
                                int& height) const
{
    const MaxFlow& flow = *m_owner;
    if (!from.data || !flow.resultData() || from.pixelSize < 1 || flow.resultPixelSize() < 1)
        return false;
    if (from.width < 1 || from.height < 1 || flow.resultWidth() < 1 || flow.resultHeight() < 1)
        return false;
    // The per-pixel records must describe the result as it is now.
    if (m_states.size() != static_cast<std::size_t>(flow.resultWidth()) * static_cast<std::size_t>(flow.resultHeight()))
        return false;
    return clipAxis(source.x, dest.x, width, from.width, flow.resultWidth(), flow.wrap())
        && clipAxis(source.y, dest.y, height, from.height, flow.resultHeight(), flow.wrap());
}

void MaxFlowImpl::patch(const MaxFlowSource& source, PointT<int> sourceCorner, PointT<int> destCorner, int width,
                        int height, MaxFlowWorkspace& w)
{
    if (!clipRectangle(source, sourceCorner, destCorner, width, height))
        return;
    const MaxFlow& flow = *m_owner;
    w.m_sourcePixelSize = static_cast<std::size_t>(source.pixelSize);
    w.m_sourceRowBytes = static_cast<std::size_t>(source.width) * w.m_sourcePixelSize;
    w.m_sourceOrigin = source.data + static_cast<std::size_t>(sourceCorner.y) * w.m_sourceRowBytes
        + static_cast<std::size_t>(sourceCorner.x) * w.m_sourcePixelSize;
    w.m_resultData = flow.resultData();
    w.m_resultPixelSize = static_cast<std::size_t>(flow.resultPixelSize());
    w.m_copyBytes = std::min(source.pixelSize, flow.resultPixelSize());
    w.m_colourBytes = std::min(w.m_copyBytes, 3);
    w.m_slotBytes = std::min(w.m_copyBytes, 4);

    mapResultPixels(destCorner, width, height, w);
    buildGraph(width, height, w);
    constrainAndSolve(width, height, w);
    updateResult(width, height, w);
}

void MaxFlowImpl::mapResultPixels(PointT<int> dest, int width, int height, MaxFlowWorkspace& w) const
{
    // Without wrap the clipped rectangle lies inside the result and the
    // modulo changes nothing; with wrap it folds coordinates onto the torus.
    const auto resultWidth = static_cast<std::size_t>(m_owner->resultWidth());
    const auto resultHeight = static_cast<std::size_t>(m_owner->resultHeight());
    w.m_resultColumns.resize(static_cast<std::size_t>(width));
    for (int i = 0; i < width; ++i)
        w.m_resultColumns[i] = (static_cast<std::size_t>(dest.x) + i) % resultWidth;
    w.m_resultRows.resize(static_cast<std::size_t>(height));
    for (int j = 0; j < height; ++j)
        w.m_resultRows[j] = (static_cast<std::size_t>(dest.y) + j) % resultHeight * resultWidth;
}

void MaxFlowImpl::buildGraph(int width, int height, MaxFlowWorkspace& w) const
{
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const auto at = [width](int i, int j) { return static_cast<std::size_t>(j) * width + i; };

    // Seam nodes are counted first: links point into the node vector, which
    // therefore must not grow once linking has begun.
    // Only the rectangle's own records are read: patches merged at the
    // same time elsewhere change the total, never these.
    std::size_t seamNodes = 0;
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            const unsigned char state = m_states[w.resultIndex(i, j)];
            seamNodes += ((state & RightSeam) && i < width - 1) + ((state & DownSeam) && j < height - 1);
        }
    // All-zero bytes are PixelNode{}: one clear instead of a store per field.
    static_assert(std::is_trivially_copyable_v<PixelNode> && PixelNode::Free == 0 && PixelNode::ThroughLink == 0,
                  "a zeroed node must be a default node");
    w.m_nodes.resize(pixels + seamNodes);
    std::memset(static_cast<void*>(w.m_nodes.data()), 0, w.m_nodes.size() * sizeof(PixelNode));

    // A link between two pixels costs how far old and new differ at both
    // ends; each pixel's difference is computed once.
    w.m_pixelCost.resize(pixels);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            w.m_pixelCost[at(i, j)] = distance(w.newPixel(i, j), w.oldPixel(i, j), w.m_colourBytes);

    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            const std::size_t n = at(i, j);
            if (j > 0)
                connect(w.m_nodes[n - width], PixelNode::Down, w.m_nodes[n], w.m_pixelCost[n] + w.m_pixelCost[n - width]);
            if (i > 0)
                connect(w.m_nodes[n - 1], PixelNode::Right, w.m_nodes[n], w.m_pixelCost[n] + w.m_pixelCost[n - 1]);
        }

    if (seamNodes == 0)
        return;
    // An old seam between p and t becomes a node between them, tied to the
    // new side by what the old seam costs: cutting that tie keeps the seam,
    // cutting around it replaces the seam by a new one.
    std::size_t next = pixels;
    const int bytes = w.m_colourBytes;
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            const std::size_t index = w.resultIndex(i, j);
            const unsigned char state = m_states[index];
            const bool right = (state & RightSeam) && i < width - 1;
            const bool down = (state & DownSeam) && j < height - 1;
            if (!right && !down)
                continue;
            const SeamColours& seam = m_seamColours[index];
            PixelNode& p = w.m_nodes[at(i, j)];
            const unsigned char* oldP = w.oldPixel(i, j);
            const unsigned char* newP = w.newPixel(i, j);
            if (right) {
                PixelNode& t = w.m_nodes[at(i + 1, j)];
                const unsigned char* oldT = w.oldPixel(i + 1, j);
                const unsigned char* newT = w.newPixel(i + 1, j);
                PixelNode& node = w.m_nodes[next++];
                node.terminal = PixelNode::NewSide;
                node.terminalCapacity = distance(oldP, seam.rightThis, bytes) + distance(oldT, seam.rightNext, bytes);
                connect(p, PixelNode::Right, node, distance(oldP, newP, bytes) + distance(seam.rightNext, newT, bytes));
                connect(node, PixelNode::Right, t, distance(seam.rightThis, newP, bytes) + distance(oldT, newT, bytes));
            }
            if (down) {
                PixelNode& t = w.m_nodes[at(i, j + 1)];
                const unsigned char* oldT = w.oldPixel(i, j + 1);
                const unsigned char* newT = w.newPixel(i, j + 1);
                PixelNode& node = w.m_nodes[next++];
                node.terminal = PixelNode::NewSide;
                node.terminalCapacity = distance(oldP, seam.downThis, bytes) + distance(oldT, seam.downNext, bytes);
                connect(p, PixelNode::Down, node, distance(oldP, newP, bytes) + distance(seam.downNext, newT, bytes));
                connect(node, PixelNode::Down, t, distance(seam.downThis, newP, bytes) + distance(oldT, newT, bytes));
            }
        }
}

void MaxFlowImpl::constrainAndSolve(int width, int height, MaxFlowWorkspace& w) const
{
    const auto nodeAt = [&](int i, int j) -> PixelNode& { return w.m_nodes[static_cast<std::size_t>(j) * width + i]; };

    // Pixels nobody has written yet can only take the new patch.
    std::int64_t uncovered = 0;
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            if (m_states[w.resultIndex(i, j)] & Covered)
                continue;
            PixelNode& node = nodeAt(i, j);
            node.terminal = PixelNode::NewSide;
            node.terminalCapacity = unlimitedCapacity;
            node.label = PixelNode::NewSide;
            node.fixed = true;
            ++uncovered;
        }

    // The covered border keeps the old content, so that the patch fits into
    // what surrounds it.
    bool pinnedBorder = false;
    const auto pinOld = [&](int i, int j) {
        if (!(m_states[w.resultIndex(i, j)] & Covered))
            return;
        PixelNode& node = nodeAt(i, j);
        node.terminal = PixelNode::OldSide;
        node.terminalCapacity = unlimitedCapacity;
        node.label = PixelNode::OldSide;
        node.fixed = true;
        pinnedBorder = true;
    };
    for (int i = 0; i < width; ++i) {
        pinOld(i, 0);
        pinOld(i, height - 1);
    }
    for (int j = 0; j < height; ++j) {
        pinOld(0, j);
        pinOld(width - 1, j);
    }

    if (!pinnedBorder) {
        for (PixelNode& node : w.m_nodes)
            node.label = PixelNode::NewSide;
        return;
    }
    // With nothing tied to the new side the cut could leave the patch out
    // entirely; its centre always takes the new content.
    if (uncovered == 0) {
        PixelNode& centre = nodeAt(width / 2, height / 2);
        centre.terminal = PixelNode::NewSide;
        centre.terminalCapacity = unlimitedCapacity;
        centre.fixed = true;
    }
    w.m_solver.SolveSystem(w.m_nodes.data(), w.m_nodes.size());
    for (PixelNode& node : w.m_nodes)
        if (node.label == PixelNode::Free)
            node.label = PixelNode::OldSide;
}

void MaxFlowImpl::updateResult(int width, int height, MaxFlowWorkspace& w)
{
    const auto labelAt = [&](int i, int j) { return w.m_nodes[static_cast<std::size_t>(j) * width + i].label; };
    const auto copySlot = [&w](unsigned char* slot, const unsigned char* pixel) {
        copySmall(slot, pixel, w.m_slotBytes);
    };
    // The counts change once per patch: other threads merge patches too.
    std::int64_t seamChange = 0, newlyCovered = 0;
    // Records a seam between p and its neighbour t, or clears one that the
    // new patch has covered, for one direction.
    const auto updateSeam = [&](unsigned char& state, unsigned char flag, unsigned char* slotThis,
                                unsigned char* slotNext, int i, int j, int ti, int tj, bool inside) {
        const int label = labelAt(i, j);
        if (inside && label != labelAt(ti, tj)) {
            if (label == PixelNode::NewSide) {
                copySlot(slotThis, w.oldPixel(i, j));
                copySlot(slotNext, w.newPixel(ti, tj));
            } else {
                copySlot(slotThis, w.newPixel(i, j));
                copySlot(slotNext, w.oldPixel(ti, tj));
            }
            if (!(state & flag))
                ++seamChange;
            state |= flag;
        } else if (label == PixelNode::NewSide && (state & flag)) {
            state &= static_cast<unsigned char>(~flag);
            --seamChange;
        }
    };

    const int copyBytes = w.m_copyBytes;
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            const std::size_t index = w.resultIndex(i, j);
            unsigned char& state = m_states[index];
            SeamColours& seam = m_seamColours[index];
            updateSeam(state, DownSeam, seam.downThis, seam.downNext, i, j, i, j + 1, j < height - 1);
            updateSeam(state, RightSeam, seam.rightThis, seam.rightNext, i, j, i + 1, j, i < width - 1);
            if (labelAt(i, j) != PixelNode::NewSide)
                continue;
            // The neighbours below and to the right are copied later, so the
            // seam slots above read their old colours.
            copySmall(w.oldPixel(i, j), w.newPixel(i, j), copyBytes);
            if (!(state & Covered)) {
                ++newlyCovered;
                state |= Covered;
            }
        }
    m_seamCount += seamChange;
    m_unknownCount -= newlyCovered;
}

void MaxFlowImpl::markSeams()
{
    if (m_seamCount <= 0)
        return;
    static constexpr unsigned char seamColour[3] = {100, 0, 0};
    const auto pixelSize = static_cast<std::size_t>(m_owner->resultPixelSize());
    const std::size_t bytes = std::min<std::size_t>(pixelSize, 3);
    unsigned char* result = m_owner->resultData();
    for (std::size_t index = 0; index < m_states.size(); ++index)
        if (m_states[index] & (RightSeam | DownSeam))
            std::memcpy(result + index * pixelSize, seamColour, bytes);
}
