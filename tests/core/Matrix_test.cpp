/*
 * Covers a resizable two-dimensional array, from its empty state through resizing, copying and
 * swapping, and the bit operators of a flag set. Elements lie row by row in one block, with (x, y)
 * at y * width + x, and several tests look at that block directly.
 */
#include "core/Flags.h"
#include "core/Matrix.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

namespace {

using Size = Tavil::Detail::SizeT<int>;
using Tavil::MatrixDynamic;

TEST(MatrixDynamic, StartsEmptyWithNullData)
{
    const MatrixDynamic<unsigned char> m;
    EXPECT_EQ(m.width(), 0);
    EXPECT_EQ(m.height(), 0);
    EXPECT_EQ(m.data(), nullptr);
    EXPECT_EQ(m.begin(), m.end());
}

TEST(MatrixDynamic, ResizeGivesZeroedRowMajorElements)
{
    MatrixDynamic<unsigned char> m;
    m.Resize(Size(3, 2));
    EXPECT_EQ(m.width(), 3);
    EXPECT_EQ(m.height(), 2);
    ASSERT_EQ(std::distance(m.begin(), m.end()), 6);
    for (unsigned char v : m)
        EXPECT_EQ(v, 0);
    m(2, 1) = 7;
    EXPECT_EQ(m.data()[1 * 3 + 2], 7);
}

TEST(MatrixDynamic, ResizeKeepsValuesInStorageOrder)
{
    MatrixDynamic<int> m;
    m.Resize(Size(2, 2));
    std::iota(m.begin(), m.end(), 1);  // 1 2 / 3 4
    // Resizing keeps the flat sequence and wraps it at the new width, so values do not keep their
    // coordinates: the 4 moves from (1, 1) to (0, 1). The added tail is zero.
    m.Resize(Size(3, 2));
    EXPECT_EQ(std::vector<int>(m.begin(), m.end()), (std::vector<int>{1, 2, 3, 4, 0, 0}));
    EXPECT_EQ(m(0, 1), 4);
}

TEST(MatrixDynamic, CopiesOwnTheirElements)
{
    MatrixDynamic<int> a;
    a.Resize(Size(2, 1));
    a(0, 0) = 5;
    MatrixDynamic<int> b = a;
    EXPECT_NE(b.data(), a.data());
    b(0, 0) = 9;
    EXPECT_EQ(a(0, 0), 5);
    MatrixDynamic<int> c;
    c = b;
    c(0, 0) = 1;
    EXPECT_EQ(b(0, 0), 9);
}

TEST(MatrixDynamic, SwapExchangesSizeDataAndStorage)
{
    MatrixDynamic<int> a, b;
    a.Resize(Size(2, 3));
    a(1, 2) = 42;
    const int* aData = a.data();
    a.swap(b);
    EXPECT_EQ(a.data(), nullptr);
    EXPECT_EQ(a.width(), 0);
    // The block itself changes hands, so a pointer taken before the swap now belongs to b.
    EXPECT_EQ(b.data(), aData);
    EXPECT_EQ(b.height(), 3);
    EXPECT_EQ(b(1, 2), 42);
}

TEST(MatrixDynamic, NegativeSizeCountsAsEmpty)
{
    MatrixDynamic<int> m;
    m.Resize(Size(-3, 5));
    EXPECT_EQ(m.width(), 0);
    EXPECT_EQ(m.begin(), m.end());
}

// Each value is a separate bit, so sets combine without overlap: N and E give 1 + 8 = 9.
enum class Border { N = 1, S = 2, W = 4, E = 8 };

TEST(Flags, BitOperatorsReturnNewSets)
{
    using F = Tavil::Flags<Border>;
    const F ne = F(Border::N) | Border::E;
    EXPECT_EQ(ne.toInt(), 9);
    EXPECT_EQ((ne & Border::E).toInt(), 8);
    EXPECT_EQ((ne & 1).toInt(), 1);
    EXPECT_EQ((ne & (F(Border::E) | Border::S)).toInt(), 8);
    EXPECT_FALSE(ne & Border::S);
    EXPECT_TRUE(ne.testFlag(Border::N));
    EXPECT_EQ(F().toInt(), 0);
}

} // namespace
