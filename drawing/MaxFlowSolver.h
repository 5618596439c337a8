#pragma once
// Maximum flow between the old side and the new patch by two search trees
// that grow from the terminals and are kept between augmentations.

#include "drawing/MaxFlowGraph.h"

#include <cstddef>
#include <vector>

/// Solves one graph. Nodes with a terminal start the trees (label 1 for the
/// old side, 2 for the new side); the trees grow through links with capacity
/// left until they meet, the path where they meet gives up its bottleneck,
/// and nodes cut off from their terminal look for a new parent or become
/// free. At the end every node's label is its tree (0: reached by neither).
///
/// A link's capacity is one value for both directions: flow along a path
/// lowers it on both sides.
///
/// The object only keeps scratch memory between solves, so that solving
/// allocates nothing once it has grown. One thread at a time.
class MaxFlowSolver {
public:
    /// Runs until no active node is left. Always succeeds.
    bool SolveSystem(PixelNode* nodes, std::size_t count);

private:
    using Link = PixelNode::Link;

    void augment(PixelNode* a, Link& link);
    void drainPath(PixelNode* node, float delta);
    void reparent(PixelNode* node);
    bool adoptOrFree(PixelNode* node);

    NodeQueue<PixelNode> m_queue;

    /// A pending reparent of a freed node: its children are re-parented in
    /// link order, then its inactive neighbours are queued. Kept on an
    /// explicit stack because a freed subtree can be as deep as the graph.
    struct FreedNode {
        PixelNode* node;
        int nextDirection;
    };
    std::vector<FreedNode> m_freed;
};

/// Takes delta from a link of node, in both directions. Returns true when
/// that empties the link (capacity set to exactly 0).
bool SubFlow(PixelNode& node, PixelNode::Link& link, float delta);
