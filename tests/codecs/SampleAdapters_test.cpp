// The shared sample adapters: packed indices in file order, whole elements
// as they are, and the extra zeroed element.

#include "codecs/SampleAdapters.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Tavil::Document::FileFormat;

// Checks the adapters by writing raw bytes through data() and reading samples back through Load
// and Save. LoadAll fills an adapter with the given bytes and collects its first samples, so
// packed layouts can be compared as plain lists.
template <class Adapter>
std::vector<unsigned> LoadAll(std::initializer_list<unsigned char> bytes, unsigned count)
{
    Adapter adapter(unsigned(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), adapter.data());
    std::vector<unsigned> out;
    for (unsigned i = 0; i < count; ++i)
        out.push_back(adapter.Load(i));
    return out;
}

TEST(SampleAdapters, PackedIndicesComeMostSignificantFirst)
{
    using V = std::vector<unsigned>;
    EXPECT_EQ(LoadAll<Array1palette>({0xA0}, 8), V({1, 0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(LoadAll<Array1palette>({0x01, 0x80}, 9), V({0, 0, 0, 0, 0, 0, 0, 1, 1}));
    // 0x1B is 00 01 10 11 in binary, giving 0, 1, 2, 3; the fifth index comes from the top bits of
    // the next byte.
    EXPECT_EQ(LoadAll<Array2palette>({0x1B, 0xC0}, 5), V({0, 1, 2, 3, 3}));
    EXPECT_EQ(LoadAll<Array4palette>({0x12, 0x34}, 4), V({1, 2, 3, 4}));
    EXPECT_EQ(LoadAll<Array8>({7, 200}, 2), V({7, 200}));
}

TEST(SampleAdapters, TheChannelArgumentChangesNothingForPackedIndices)
{
    Array4palette four(1);
    Array2palette two(1);
    four.data()[0] = 0x5A;
    two.data()[0] = 0x5A;
    for (unsigned i = 0; i < 2; ++i)
        EXPECT_EQ(four.Load(i, 3), four.Load(i));
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_EQ(two.Load(i, 1), two.Load(i));
}

TEST(SampleAdapters, BufferHasOneZeroedElementMore)
{
    // The constructor's count is in elements here: four asked for, five held.
    Array16 adapter(4);
    ASSERT_EQ(adapter.size(), 5u);
    for (unsigned i = 0; i < 5; ++i)
        EXPECT_EQ(adapter.Load(i), 0u);
    adapter.data()[2] = 65535;
    EXPECT_EQ(adapter.Load(2), 65535u);
    // A wrong Load would select element 0, which is still zero, so this check would fail as well.
    EXPECT_EQ(adapter.Save(adapter.Load(2) == 65535 ? 2 : 0), 65535u);
    ConvertingArray<unsigned int> words(2);
    words.data()[1] = 0xDEADBEEF;
    EXPECT_EQ(words.Load(1, 7), 0xDEADBEEFu);
    EXPECT_EQ(words.Save(1, 7), 0xDEADBEEFu);
}

} // namespace
