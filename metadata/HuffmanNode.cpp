#include "metadata/HuffmanNode.h"

namespace Tavil::Document::FileFormat {

namespace {

constexpr unsigned int kMaxCodeLength = 16;

/// Kraft's inequality in units of 2^-16: a prefix code of these lengths
/// exists only when the sum stays within the whole code space.
bool fitsCodeSpace(const quint8* counts)
{
    quint64 used = 0;
    for (unsigned int length = 1; length <= kMaxCodeLength; ++length)
        used += quint64(counts[length - 1]) << (kMaxCodeLength - length);
    return used <= (quint64(1) << kMaxCodeLength);
}

} // namespace

HuffmanNode::~HuffmanNode()
{
    left.reset();
    right.reset();
}

HuffmanNode* HuffmanNode::AddNode(std::unique_ptr<HuffmanNode>& slot, unsigned int depth, quint8 symbol)
{
    if (!slot) {
        slot = std::make_unique<HuffmanNode>();
    } else if (slot->IsLeaf() || depth == 0) {
        // An existing leaf is a shorter code; an existing inner node at the
        // target depth is the prefix of longer codes. Neither is free.
        return nullptr;
    }
    if (depth == 0) {
        slot->symbol = symbol;
        return slot.get();
    }
    if (HuffmanNode* leaf = AddNode(slot->left, depth - 1, symbol))
        return leaf;
    return AddNode(slot->right, depth - 1, symbol);
}

std::unique_ptr<HuffmanNode> HuffmanNode::BuildTree(const quint8* counts, const quint8* symbols, size_t symbolCount)
{
    if (!counts)
        return nullptr;
    size_t total = 0;
    for (unsigned int length = 1; length <= kMaxCodeLength; ++length)
        total += counts[length - 1];
    // Checked up front, so a short or over-full table is refused before
    // anything is built or read.
    if (total == 0 || total > symbolCount || !symbols || !fitsCodeSpace(counts))
        return nullptr;

    std::unique_ptr<HuffmanNode> root;
    size_t next = 0;
    for (unsigned int length = 1; length <= kMaxCodeLength; ++length) {
        for (unsigned int i = 0; i < counts[length - 1]; ++i) {
            if (!AddNode(root, length, symbols[next++]))
                return nullptr;   // frees the partial tree
        }
    }
    return root;
}

} // namespace Tavil::Document::FileFormat

