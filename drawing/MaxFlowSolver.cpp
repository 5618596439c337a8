#include "drawing/MaxFlowSolver.h"

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace {

float pathBottleneck(const PixelNode* node, float bound)
{
    while (node->parentKind == PixelNode::ThroughLink) {
        bound = std::min(bound, node->parentLink->capacity);
        node = node->parent();
    }
    return std::min(bound, node->terminalCapacity);
}

bool reachesRoot(const PixelNode* node)
{
    while (node->parentKind == PixelNode::ThroughLink)
        node = node->parent();
    return node->parentKind == PixelNode::Root;
}

/// A fixed node whose neighbours are all fixed to its own terminal: it
/// never meets the other tree, never lies on a path or beside a freed node,
/// so taking it from the queue would find nothing to do. Leaving it out
/// changes no step of the solve, only skips those empty visits (about half
/// the nodes of a patch lie in its uncovered interior).
bool insideFixedRegion(const PixelNode& node)
{
    if (!node.fixed)
        return false;
    for (const PixelNode::Link& link : node.links)
        if (link.node && !(link.node->fixed && link.node->terminal == node.terminal))
            return false;
    return true;
}

} // namespace

bool SubFlow(PixelNode& node, PixelNode::Link& link, float delta)
{
    PixelNode::Link& back = node.reversed(link);
    // Both directions are always written together; a difference would mean a
    // broken graph. Report it (never with a dialog: this runs in the filter
    // thread) and go on with this direction's value.
    if (std::fabs(static_cast<double>(link.capacity) - static_cast<double>(back.capacity)) > 1e-5)
        qCritical("%s", qPrintable(QString("flowA = %1 flowB = %2").arg(link.capacity).arg(back.capacity)));
    const float rest = link.capacity - delta;
    if (rest > 0.0f) {
        link.capacity = rest;
        back.capacity = rest;
        return false;
    }
    link.capacity = 0.0f;
    back.capacity = 0.0f;
    return true;
}

bool MaxFlowSolver::SolveSystem(PixelNode* nodes, std::size_t count)
{
    m_queue.clear();
    for (std::size_t i = 0; i < count; ++i) {
        PixelNode& node = nodes[i];
        if (node.terminal == PixelNode::Free)
            continue;
        node.label = node.terminal;
        node.parentKind = PixelNode::Root;
        if (!insideFixedRegion(node))
            m_queue.pushHead(&node);
    }

    while (PixelNode* a = m_queue.popHead()) {
        const int label = a->label;
        if (label == PixelNode::Free)
            continue;
        for (Link& link : a->links) {
            PixelNode* b = link.node;
            if (!b || !(link.capacity > 0.0f) || b->label == label)
                continue;
            if (b->label == PixelNode::Free) {
                b->label = label;
                b->parentKind = PixelNode::ThroughLink;
                b->parentLink = &a->reversed(link);
                if (!b->active)
                    m_queue.pushTail(b);
                continue;
            }
            // The trees meet: a stays first in line, since it may have more
            // paths to offer once this one is saturated.
            if (!a->active)
                m_queue.pushHead(a);
            augment(a, link);
            break;
        }
    }
    return true;
}

void MaxFlowSolver::augment(PixelNode* a, Link& link)
{
    PixelNode* b = link.node;
    PixelNode* oldEnd = a->label == PixelNode::OldSide ? a : b;
    PixelNode* newEnd = oldEnd == a ? b : a;

    const float delta = pathBottleneck(newEnd, pathBottleneck(oldEnd, link.capacity));

    if (SubFlow(*a, link, delta)) {
        if (!oldEnd->active)
            m_queue.pushHead(oldEnd);
        if (!newEnd->active)
            m_queue.pushHead(newEnd);
    }
    drainPath(oldEnd, delta);
    drainPath(newEnd, delta);
}

void MaxFlowSolver::drainPath(PixelNode* node, float delta)
{
    while (node->parentKind == PixelNode::ThroughLink) {
        PixelNode* parent = node->parent();
        if (SubFlow(*node, *node->parentLink, delta))
            reparent(node);
        node = parent;
    }
    if (node->fixed)
        return;
    node->terminalCapacity -= delta;
    if (node->terminalCapacity <= 0.0f) {
        node->terminalCapacity = 0.0f;
        node->terminal = PixelNode::Free;
        reparent(node);
    }
}

bool MaxFlowSolver::adoptOrFree(PixelNode* node)
{
    if (node->terminal != PixelNode::Free) {
        node->parentKind = PixelNode::Root;
        return true;
    }
    // As an orphan the node breaks every path through itself, so a candidate
    // whose parents lead back to it is recognised as not reaching a root.
    node->parentKind = PixelNode::Orphan;
    for (Link& link : node->links) {
        const PixelNode* candidate = link.node;
        if (!candidate || !(link.capacity > 0.0f) || candidate->label != node->label)
            continue;
        const bool takes = candidate->parentKind == PixelNode::Root
            || (candidate->parentKind == PixelNode::ThroughLink && candidate->parent() != node
                && reachesRoot(candidate));
        if (takes) {
            node->parentKind = PixelNode::ThroughLink;
            node->parentLink = &link;
            return true;
        }
    }
    node->label = PixelNode::Free;
    return false;
}

void MaxFlowSolver::reparent(PixelNode* node)
{
    if (adoptOrFree(node))
        return;
    m_freed.clear();
    m_freed.push_back({node, 0});
    while (!m_freed.empty()) {
        PixelNode* freed = m_freed.back().node;
        const int direction = m_freed.back().nextDirection;
        if (direction < 4) {
            ++m_freed.back().nextDirection;
            PixelNode* child = freed->links[direction].node;
            // Free nodes keep a stale parent kind; only tree nodes have parents.
            if (child && child->label != PixelNode::Free && child->parentKind == PixelNode::ThroughLink
                && child->parent() == freed && !adoptOrFree(child))
                m_freed.push_back({child, 0});
            continue;
        }
        for (const Link& link : freed->links)
            if (link.node && !link.node->active)
                m_queue.pushHead(link.node);
        m_freed.pop_back();
    }
}
