/*
 * Checks Huffman trees built from JPEG-style tables: sixteen counts, one per code length from 1 to
 * 16, and the symbols in code order. Accepted tables are judged by walking the tree with
 * collectCodes and comparing the path to each leaf; refused ones by a null result and an unchanged
 * count of live allocations. AddNode is also driven directly, without a table.
 */
#include "metadata/HuffmanNode.h"

#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using Tavil::Document::FileFormat::HuffmanNode;

using Counts = std::array<quint8, 16>;

/// The code of every leaf as a bit string, symbol by symbol, in tree order.
void collectCodes(const HuffmanNode* node, const std::string& prefix, std::vector<std::pair<int, std::string>>& out)
{
    // An inner node may lack a child: the tree for a single code of length 16 has one branch all
    // the way down.
    if (!node)
        return;
    if (node->IsLeaf()) {
        out.emplace_back(node->symbol, prefix);
        return;
    }
    // Left before right lists the codes in ascending order, which for canonical codes is also
    // table order, so the result compares directly with the expected list.
    collectCodes(node->left.get(), prefix + '0', out);
    collectCodes(node->right.get(), prefix + '1', out);
}

TEST(HuffmanNode, BuildsTheCanonicalCodesOfAJpegTable)
{
    const struct {
        const char* what;
        Counts counts;
        std::vector<quint8> symbols;
        std::vector<std::pair<int, std::string>> codes;
    } cases[] = {
        {"one of length 1, one of length 2", {1, 1}, {5, 7}, {{5, "0"}, {7, "10"}}},
        {"two of length 2, two of length 3", {0, 2, 2}, {1, 2, 3, 4}, {{1, "00"}, {2, "01"}, {3, "100"}, {4, "101"}}},
        {"a full code space of length 1", {2}, {9, 8}, {{9, "0"}, {8, "1"}}},
        {"one code of length 16", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {42}, {{42, "0000000000000000"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto root = HuffmanNode::BuildTree(c.counts.data(), c.symbols.data(), c.symbols.size());
        ASSERT_TRUE(root);
        std::vector<std::pair<int, std::string>> codes;
        collectCodes(root.get(), "", codes);
        EXPECT_EQ(codes, c.codes);
    }
}

TEST(HuffmanNode, RefusesEmptyOverFullAndShortTablesWithoutLeaking)
{
    const std::vector<quint8> symbols(300, 1);
    const struct {
        const char* what;
        // Counts of {1, 1, 3} use up 0 and 10, which leaves just 110 and 111 at length 3: the
        // third code has no place.
        Counts counts;
        size_t symbolCount;
    } cases[] = {
        {"all counts zero", {}, symbols.size()},
        {"three codes of length 1", {3}, symbols.size()},
        {"over-full at length 3", {1, 1, 3}, symbols.size()},
        {"over-full only at length 16", {0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255},
         symbols.size()},
        {"counts name 3 symbols, the table holds 2", {1, 1, 1}, 2},
        {"no symbols at all", {1}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Nodes built before the refusal must be gone again, so the count is taken for each case
        // just before the call.
        const auto liveBefore = AllocationCounter::live();
        EXPECT_EQ(HuffmanNode::BuildTree(c.counts.data(), symbols.data(), c.symbolCount), nullptr);
        EXPECT_EQ(AllocationCounter::live(), liveBefore);
    }
    // The counter does see trees: a valid table leaves one allocated.
    const Counts valid = {2};
    const auto liveBefore = AllocationCounter::live();
    // Held in a variable so that the tree is still alive when the counter is read.
    const auto root = HuffmanNode::BuildTree(valid.data(), symbols.data(), symbols.size());
    EXPECT_GT(AllocationCounter::live(), liveBefore);
}

TEST(HuffmanNode, AddNodeFailsWhenNoPlaceIsFreeAndLeavesTheTreeWhole)
{
    // Starts null: the first call has to create the root as well as the leaf below it.
    std::unique_ptr<HuffmanNode> root;
    ASSERT_NE(HuffmanNode::AddNode(root, 1, 1), nullptr);
    ASSERT_NE(HuffmanNode::AddNode(root, 1, 2), nullptr);
    EXPECT_EQ(HuffmanNode::AddNode(root, 1, 3), nullptr);
    EXPECT_EQ(HuffmanNode::AddNode(root, 2, 3), nullptr);   // both length-1 codes are leaves
    EXPECT_EQ(HuffmanNode::AddNode(root, 0, 3), nullptr);   // the root is an inner node
    std::vector<std::pair<int, std::string>> codes;
    collectCodes(root.get(), "", codes);
    EXPECT_EQ(codes, (std::vector<std::pair<int, std::string>>{{1, "0"}, {2, "1"}}));
}

} // namespace
