#pragma once
// Binary Huffman decoding tree built from a JPEG DHT-style table (16 counts
// of codes per length, then the symbols). Walked one bit per level by
// TagsFileStruct::GetHufValue: 0 goes left, 1 goes right.

#include <QtGlobal>

#include <cstddef>
#include <memory>

namespace Tavil::Document::FileFormat {

class HuffmanNode {
public:
    HuffmanNode() = default;
    /// Deletes the left subtree, then the right one.
    ~HuffmanNode();

    HuffmanNode(const HuffmanNode&) = delete;
    HuffmanNode& operator=(const HuffmanNode&) = delete;

    /// A node without a left child is a leaf.
    bool IsLeaf() const noexcept { return !left; }

    /// The canonical JPEG code tree of the table: `counts` holds 16 counts
    /// (codes of length 1 to 16), `symbols` the `symbolCount` symbol bytes
    /// that follow them. Null when the table is empty, over-full, or names
    /// more symbols than `symbolCount`; nothing is left allocated then.
    static std::unique_ptr<HuffmanNode> BuildTree(const quint8* counts, const quint8* symbols, size_t symbolCount);

    /// Places `symbol` at the leftmost free place `depth` levels below
    /// `slot`, creating the slot's node when it is empty; the new leaf, or
    /// null when no place is free at that depth.
    static HuffmanNode* AddNode(std::unique_ptr<HuffmanNode>& slot, unsigned int depth, quint8 symbol);

    std::unique_ptr<HuffmanNode> left;    // followed for a 0 bit
    std::unique_ptr<HuffmanNode> right;   // followed for a 1 bit
    quint8 symbol = 0;                    // meaningful in a leaf only
};

} // namespace Tavil::Document::FileFormat
