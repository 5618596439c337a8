/*
 * Tests the channel ids and the sets built from them: names, sample sizes, set algebra, iteration,
 * filtering and the colour space a set stands for. Set tests write their ids as plain numbers
 * through setOf and read results back by equality or through idsOf, so they lean on addChannel,
 * operator== and the iterator. Ids 0 to 23 can be members; 24 is the first one past the table and
 * the iterator's end position.
 */
#include "core/Channel.h"
#include "core/ChannelSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Tavil::DataStorage;

// The cast lets a test pass ids outside the table on purpose, as IgnoresIdsOutsideTheTable does
// with 24, -5 and 100.
ChannelSet setOf(std::initializer_list<int> ids)
{
    ChannelSet s;
    for (int id : ids)
        s.addChannel(static_cast<Channel>(id));
    return s;
}

std::vector<int> idsOf(const ChannelSet& s)
{
    std::vector<int> ids;
    for (Channel c : s)
        ids.push_back(c);
    return ids;
}

TEST(Channel, NamesCoverEveryIdAndRejectTheRest)
{
    // Id 15 has no name although a set can hold it; the user ids count from 0 at 16, and 24 is
    // past the end.
    const struct {
        int id;
        const char* name;
    } cases[] = {{0, "(None)"},     {1, "Gray"},       {2, "Red"},         {8, "Black"},
                 {9, "L"},          {11, "B"},         {12, "Indexed"},    {13, "Alpha"},
                 {14, "Mask"},      {15, "(wrong channel id)"},            {16, "(UserType0)"},
                 {23, "(UserType7)"}, {24, "(wrong channel id)"},          {-1, "(wrong channel id)"},
                 {1000, "(wrong channel id)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_STREQ(channelName(static_cast<Channel>(c.id)), c.name);
    }
}

TEST(Channel, ColorChannelsAreOneToTwelve)
{
    EXPECT_FALSE(isColorChannel(Channel_None));
    EXPECT_TRUE(isColorChannel(Channel_Gray));
    EXPECT_TRUE(isColorChannel(Channel_Indexed));
    EXPECT_FALSE(isColorChannel(Channel_Alpha));
    EXPECT_FALSE(isColorChannel(Channel_UserType0));
}

TEST(Channel, SampleSizesFollowTheTypeCode)
{
    EXPECT_EQ(sampleSize(Type_8bit), 1);
    EXPECT_EQ(sampleSize(Type_16bit), 2);
    EXPECT_EQ(sampleSize(Type_float), 4);
    EXPECT_EQ(sampleSize(Type_double), 8);
    // The unnamed codes 3 and 0 give 3 and 0, so code that divides by the size has to rule out 0
    // itself.
    EXPECT_EQ(sampleSize(ChannelType(3)), 3);
    EXPECT_EQ(sampleSize(ChannelType(0)), 0);
}

TEST(ChannelSet, ConstructionFormsAgree)
{
    // The list runs up to kChannelListEnd, and the repeated red counts once, hence 2 members.
    const Channel list[] = {Channel_Red, Channel_Alpha, Channel_Red, kChannelListEnd};
    const ChannelSet fromList(list);
    const ChannelSet fromArgs(2, Channel_Alpha, Channel_Red);
    EXPECT_EQ(fromList, fromArgs);
    EXPECT_EQ(fromList.count(), 2);
    EXPECT_TRUE(ChannelSet(0u).isEmpty());
    // A null list counts as empty instead of being read.
    EXPECT_TRUE(ChannelSet(static_cast<const Channel*>(nullptr)).isEmpty());
    EXPECT_EQ(ChannelSet(1, Channel_Red, Channel_Green), setOf({2})) << "takes only n ids";
}

TEST(ChannelSet, IgnoresIdsOutsideTheTable)
{
    ChannelSet s = setOf({2, 24, -5, 100});
    EXPECT_EQ(idsOf(s), std::vector<int>{2});
    EXPECT_FALSE(s.hasChannel(static_cast<Channel>(24)));
}

TEST(ChannelSet, AlgebraKeepsTheCount)
{
    const ChannelSet a = setOf({1, 2, 3, 13});
    const ChannelSet b = setOf({3, 13, 20});
    EXPECT_EQ(a | b, setOf({1, 2, 3, 13, 20}));
    // 3 and 13 are in both sets, so the count is 4 + 3 - 2 = 5.
    EXPECT_EQ((a | b).count(), 5);
    EXPECT_EQ(a & b, setOf({3, 13}));
    EXPECT_EQ((a & b).count(), 2);
    ChannelSet d = a;
    // 20 is not in a, so taking it away must not lower the count: 4 - 2 = 2, not 4 - 3 = 1.
    d -= b;
    EXPECT_EQ(d, setOf({1, 2}));
    EXPECT_EQ(d.count(), 2);
    EXPECT_TRUE(a.hasChannels(setOf({1, 13})));
    EXPECT_FALSE(a.hasChannels(b));
    EXPECT_TRUE(a.hasChannels(ChannelSet()));
    d.clear();
    EXPECT_EQ(d.count(), 0);
    EXPECT_EQ(d, ChannelSet());
}

TEST(ChannelSet, IterationVisitsMembersAscending)
{
    const ChannelSet s = setOf({23, 0, 13, 4});
    EXPECT_EQ(idsOf(s), (std::vector<int>{0, 4, 13, 23}));
    // Position 5 is no member, so the iterator moves on to 13.
    ChannelSet::const_iterator it(s, 5);
    EXPECT_EQ(*it, Channel_Alpha);
    EXPECT_EQ(idsOf(ChannelSet()), std::vector<int>{});
    EXPECT_EQ(ChannelSet().begin().position(), 24);
}

TEST(ChannelSet, FilterSelectsGroupsAndNeverIdZero)
{
    // Id 0 belongs to no group and is dropped even with the three filters joined.
    const ChannelSet all = setOf({0, 2, 13, 14, 15, 16, 23});
    EXPECT_EQ(setOf({0, 2, 13}).filter(Filter_Color), setOf({2}));
    EXPECT_EQ(all.filter(Filter_Extra), setOf({13, 14, 15}));
    EXPECT_EQ(all.filter(Filter_User), setOf({16, 23}));
    EXPECT_EQ(all.filter(Filter_Color | Filter_Extra | Filter_User), setOf({2, 13, 14, 15, 16, 23}));
    EXPECT_EQ(all.filter(ChannelFilter(0)), ChannelSet());
}

TEST(ChannelSet, ColorSpaceNeedsOneCompleteGroup)
{
    // complete wants all channels of one colour group and none of another, so red, green and blue
    // with gray added give no space. incomplete accepts part of a group: red alone gives RGB, but
    // ids 2 and 5 come from two groups and give none. Ids from 13 up do not count either way.
    const struct {
        std::initializer_list<int> ids;
        ColorSpace complete, incomplete;
    } cases[] = {
        {{2, 3, 4, 13}, ColorSpace_RGB, ColorSpace_RGB},
        {{2, 3, 4, 1}, ColorSpace_None, ColorSpace_None},
        {{12, 13}, ColorSpace_Indexed, ColorSpace_Indexed},
        {{}, ColorSpace_None, ColorSpace_None},
        {{2}, ColorSpace_None, ColorSpace_RGB},
        {{2, 3}, ColorSpace_None, ColorSpace_RGB},
        {{2, 5}, ColorSpace_None, ColorSpace_None},
        {{5, 6, 7, 8, 14}, ColorSpace_CMYK, ColorSpace_CMYK},
        {{9, 10, 11}, ColorSpace_Lab, ColorSpace_Lab},
        {{1, 13, 16}, ColorSpace_Gray, ColorSpace_Gray},
        {{1, 12}, ColorSpace_None, ColorSpace_None},
        {{13, 14}, ColorSpace_None, ColorSpace_None},
    };
    for (const auto& c : cases) {
        const ChannelSet s = setOf(c.ids);
        SCOPED_TRACE(testing::PrintToString(idsOf(s)));
        EXPECT_EQ(s.colorSpace(), c.complete);
        EXPECT_EQ(s.incompleteColorSpace(), c.incomplete);
    }
}

TEST(ChannelSet, StandardChannelsOfEachSpace)
{
    EXPECT_EQ(ChannelSet::standardChannels(ColorSpace_Gray, false), setOf({1}));
    EXPECT_EQ(ChannelSet::standardChannels(ColorSpace_RGB, true), setOf({2, 3, 4, 13}));
    EXPECT_EQ(ChannelSet::standardChannels(ColorSpace_CMYK, true), setOf({5, 6, 7, 8, 13}));
    EXPECT_EQ(ChannelSet::standardChannels(ColorSpace_Lab, false), setOf({9, 10, 11}));
    // Indexed gets no alpha even when asked for it.
    EXPECT_EQ(ChannelSet::standardChannels(ColorSpace_Indexed, true), setOf({12}));
    EXPECT_EQ(ChannelSet::standardChannels(ColorSpace_None, true), ChannelSet());
    EXPECT_EQ(ChannelSet::standardChannels(ColorSpace(9), false), ChannelSet());
}

TEST(ChannelList, ListsAscendingAndBuildsTheSetBack)
{
    const ChannelSet s = setOf({14, 2, 0});
    // Id 0 is listed like the other members, although filter would drop it.
    const ChannelList list(s);
    ASSERT_EQ(list.count, 3);
    EXPECT_EQ(list.ids[0], Channel_None);
    EXPECT_EQ(list.ids[1], Channel_Red);
    EXPECT_EQ(list.ids[2], Channel_Mask);
    EXPECT_EQ(list.channelSet(), s);
}

} // namespace
