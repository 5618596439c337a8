#pragma once
// The graph of one graph-cut patch: nodes on a 4-neighbour grid (plus seam
// nodes spliced into links), undirected capacities, and the queue of active
// nodes of the two search trees.

#include <cstddef>

/// One link of a node: the node it leads to (null: no link) and its
/// capacity. Both directions of a link always hold the same capacity.
template <class Node>
struct Neightboor {
    Node* node = nullptr;
    float capacity = 0.0f;
};

/// Capacity of a terminal link that never saturates (bit pattern 0x7149F2CA).
inline constexpr float unlimitedCapacity = 1.0e30f;

/// A graph node. Nodes live in one vector that is sized before any link is
/// made, so the pointers between them stay valid for the whole solve.
struct PixelNode {
    /// Link slots, in the order in which the solver visits them.
    enum Direction { Left = 0, Up = 1, Right = 2, Down = 3 };
    /// Values of `terminal` and `label`: the old side is the flow's source,
    /// the new patch its sink.
    enum Side { Free = 0, OldSide = 1, NewSide = 2 };
    /// How a tree node reaches its terminal.
    enum ParentKind { ThroughLink = 0, Orphan = 1, Root = 2 };

    using Link = Neightboor<PixelNode>;

    // The small fields are bytes and bits, so that a node takes 88 bytes
    // rather than 104: a patch's graph is walked many times over.
    Link links[4];
    /// Link of the active queue.
    PixelNode* next = nullptr;
    /// The node's own link towards its parent (parentKind ThroughLink).
    Link* parentLink = nullptr;
    /// Residual capacity towards `terminal`.
    float terminalCapacity = 0.0f;
    signed char terminal = Free;
    /// Search tree while solving; the side of the cut afterwards.
    signed char label = Free;
    signed char parentKind = ThroughLink;
    /// The terminal capacity is unlimited and never decreases.
    bool fixed : 1 = false;
    bool active : 1 = false;

    static constexpr int opposite(int direction) { return (direction + 2) & 3; }

    /// The matching link of the node that `link` (one of this node's links)
    /// points to: left <-> right, up <-> down.
    Link& reversed(const Link& link) const
    {
        return link.node->links[opposite(static_cast<int>(&link - links))];
    }

    PixelNode* parent() const { return parentLink->node; }
};

static_assert(sizeof(void*) != 8 || sizeof(PixelNode) == 88, "the node layout grew");

/// Joins a (through its link in `direction`) and b (through the opposite
/// link) with one undirected capacity.
inline void connect(PixelNode& a, int direction, PixelNode& b, float capacity)
{
    a.links[direction] = {&b, capacity};
    b.links[PixelNode::opposite(direction)] = {&a, capacity};
}

/// The active queue: a singly linked list through `next`. Entering the queue
/// marks a node active, leaving it marks it inactive; a node is in the
/// queue at most once.
template <class Node>
class NodeQueue {
public:
    bool empty() const { return m_head == nullptr; }

    void pushHead(Node* node)
    {
        node->next = m_head;
        m_head = node;
        if (!m_tail)
            m_tail = node;
        node->active = true;
    }

    void pushTail(Node* node)
    {
        node->next = nullptr;
        if (m_tail)
            m_tail->next = node;
        else
            m_head = node;
        m_tail = node;
        node->active = true;
    }

    /// Takes the head off; null when the queue is empty.
    Node* popHead()
    {
        Node* node = m_head;
        if (!node)
            return nullptr;
        m_head = node->next;
        if (!m_head)
            m_tail = nullptr;
        node->next = nullptr;
        node->active = false;
        return node;
    }

    void clear() { m_head = m_tail = nullptr; }

private:
    Node* m_head = nullptr;
    Node* m_tail = nullptr;
};
