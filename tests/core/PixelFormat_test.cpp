/*
 * Checks a pixel layout held as an ordered list of channel entries, each with an id, a sample type
 * and a byte offset. Offsets are running sums of the entry sizes without padding, and lookups by
 * channel id go through tables that have to follow every edit of the list. The tests build formats
 * from channel sets, from terminated lists or entry by entry, then edit them and compare the
 * entries, the pixel size and the lookups. Duplicate ids, skip entries, a full list and ids
 * outside the tables mark the limits.
 */
#include "core/PixelFormat.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Tavil::DataStorage;

// A plain copy of one format entry. Ids and types are kept as int so that expected values can be
// written as numbers, such as -1 for 8-bit and -2 for 16-bit samples.
struct Entry {
    int id;
    int type;
    int offset;
    bool operator==(const Entry&) const = default;
};

// GoogleTest finds this operator through the namespace of Entry, so it has to stay beside the
// struct; elsewhere, failures would print raw bytes.
std::ostream& operator<<(std::ostream& os, const Entry& e)
{
    return os << "{" << e.id << ", " << e.type << ", @" << e.offset << "}";
}

std::vector<Entry> entriesOf(const PixelFormat& f)
{
    std::vector<Entry> out;
    for (int i = 0; i < f.count(); ++i)
        out.push_back({f.id(i), f.type(i), f.entryOffset(i)});
    return out;
}

PixelFormat formatOf(std::initializer_list<ChannelDescriptor> entries)
{
    std::vector<ChannelDescriptor> list(entries);
    // Ends the list for the constructor, which receives no length.
    list.push_back({kChannelListEnd, ChannelType(0)});
    return PixelFormat(list.data());
}

TEST(ChannelDescriptor, ValidityByIdAndType)
{
    // Id 0 is a skip entry and takes a positive type as its byte count, so {0, 3} passes, while
    // {14, 1} fails because other channels need a negative sample type. Zero is refused for both,
    // but passes with id -1. The accepted types also depend on the id: -4 is valid for 16 and not
    // for 2.
    const struct {
        int id, type;
        bool valid;
    } cases[] = {
        {-1, 0, true},  {0, 3, true},   {0, 0, false},  {16, -4, true}, {23, 2, true},  {16, 0, false},
        {2, -1, true},  {2, -3, true},  {2, -4, false}, {13, -2, true}, {14, 1, false}, {12, -1, false},
        {15, -1, false}, {24, -1, false}, {-2, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << " type " << c.type);
        EXPECT_EQ((ChannelDescriptor{Channel(c.id), ChannelType(c.type)}.valid()), c.valid);
    }
}

TEST(PixelFormat, EmptyFormatHasNoEntriesAndNoPositions)
{
    const PixelFormat f;
    EXPECT_EQ(f.count(), 0);
    EXPECT_EQ(f.pixelSize(), 0);
    EXPECT_EQ(f.commonType(), 0);
    for (int id = 0; id < kChannelIdCount; ++id)
        EXPECT_FALSE(f.hasChannel(Channel(id))) << id;
    // A null list is accepted and equals the default-built format.
    EXPECT_EQ(PixelFormat(static_cast<const Channel*>(nullptr), Type_8bit), f);
}

TEST(PixelFormat, StandardRgbaSixteenBitOffsets)
{
    const PixelFormat f(ChannelSet::standardChannels(ColorSpace_RGB, true), Type_16bit);
    EXPECT_EQ(entriesOf(f), (std::vector<Entry>{{2, -2, 0}, {3, -2, 2}, {4, -2, 4}, {13, -2, 6}}));
    EXPECT_EQ(f.pixelSize(), 8);
    EXPECT_EQ(f.commonType(), Type_16bit);
    EXPECT_EQ(f.offset(Channel_Alpha), 6);
    EXPECT_EQ(f.type(Channel_Blue), Type_16bit);
    EXPECT_EQ(f.position(Channel_Green), 1);
}

TEST(PixelFormat, MixedTypesHaveNoCommonType)
{
    const PixelFormat f = formatOf({{Channel_Red, Type_8bit}, {Channel_Alpha, Type_16bit}});
    // One byte of red and two of alpha give 3, with alpha at offset 1: samples are packed without
    // alignment.
    EXPECT_EQ(f.pixelSize(), 3);
    EXPECT_EQ(f.commonType(), 0);
    EXPECT_EQ(f.offset(Channel_Alpha), 1);
}

TEST(PixelFormat, WithoutSkipsDropsSkipBytes)
{
    // The middle entry is one skip byte, so blue starts at offset 2 here and moves to 1 once the
    // skip is dropped.
    const PixelFormat f = formatOf({{Channel_Red, Type_8bit}, {Channel_None, ChannelType(1)}, {Channel_Blue, Type_8bit}});
    EXPECT_EQ(f.pixelSize(), 3);
    EXPECT_TRUE(f.channels().hasChannel(Channel_None));
    const PixelFormat w = f.withoutSkips();
    EXPECT_EQ(entriesOf(w), (std::vector<Entry>{{2, -1, 0}, {4, -1, 1}}));
    EXPECT_EQ(w.pixelSize(), 2);
}

TEST(PixelFormat, SkippedKeepsTheLayout)
{
    const PixelFormat q = PixelFormat::qrgbaFormat();
    EXPECT_EQ(entriesOf(q), (std::vector<Entry>{{4, -1, 0}, {3, -1, 1}, {2, -1, 2}, {13, -1, 3}}));

    // Skipping renames the entry to id 0 and keeps its type, so the byte stays and the offsets of
    // the others hold. removeChannels, in contrast, closes the gap.
    const PixelFormat s = q.skipped(ChannelSet(1, Channel_Alpha));
    EXPECT_EQ(s.pixelSize(), 4);
    EXPECT_EQ(entriesOf(s), (std::vector<Entry>{{4, -1, 0}, {3, -1, 1}, {2, -1, 2}, {0, -1, 3}}));
    EXPECT_FALSE(s.hasChannel(Channel_Alpha));
    EXPECT_TRUE(s.hasChannel(Channel_None));

    const PixelFormat only = q.skippedAllExcept(ChannelSet(1, Channel_Red));
    EXPECT_EQ(entriesOf(only), (std::vector<Entry>{{0, -1, 0}, {0, -1, 1}, {2, -1, 2}, {0, -1, 3}}));
    // Three entries now share id 0, and the lookup reports the first.
    EXPECT_EQ(only.position(Channel_None), 0);
}

TEST(PixelFormat, RemoveChannelsRepacksTheRest)
{
    const PixelFormat rgba(ChannelSet::standardChannels(ColorSpace_RGB, true), Type_8bit);
    PixelFormat f = rgba;
    f.removeChannels(ChannelSet(1, Channel_Red));
    EXPECT_EQ(entriesOf(f), (std::vector<Entry>{{3, -1, 0}, {4, -1, 1}, {13, -1, 2}}));
    EXPECT_EQ(f.pixelSize(), 3);

    PixelFormat g = rgba;
    // Neither channel is in the format, so removal must leave it as it was.
    g.removeChannels(ChannelSet(2, Channel_Cyan, Channel_Mask));
    EXPECT_EQ(g, rgba);
}

TEST(PixelFormat, RemoveChannelByIndexOrFirstEntryOfId)
{
    PixelFormat f = formatOf({{Channel_Alpha, Type_8bit}, {Channel_Gray, Type_8bit}, {Channel_Alpha, Type_8bit}});
    // A plain int selects removal by index, and an index out of range is ignored. Channel_Alpha
    // below selects removal by id instead; its value 13, taken as an index, would remove nothing.
    f.removeChannel(7);
    f.removeChannel(-1);
    EXPECT_EQ(f.count(), 3);
    f.removeChannel(Channel_Alpha);
    EXPECT_EQ(entriesOf(f), (std::vector<Entry>{{1, -1, 0}, {13, -1, 1}}));
    f.removeChannel(0);
    EXPECT_EQ(entriesOf(f), (std::vector<Entry>{{13, -1, 0}}));
    f.removeChannel(Channel_Red);
    EXPECT_EQ(f.count(), 1);
}

TEST(PixelFormat, AddChannelPointsThePositionAtTheNewEntry)
{
    PixelFormat f;
    EXPECT_EQ(f.addChannel(Channel_Red, Type_8bit), 0);
    EXPECT_EQ(f.commonType(), Type_8bit);
    EXPECT_EQ(f.addChannel(Channel_Red, Type_8bit), 1);
    EXPECT_EQ(f.position(Channel_Red), 1) << "addChannel moves the position";
    EXPECT_EQ(f.offset(Channel_Red), 1);
    // Adding writes the newest index into the lookup, whereas a rebuild keeps the first entry of
    // each id. With duplicates, position() and offset() therefore depend on which of the two ran
    // last.
    f.buildTables();
    EXPECT_EQ(f.position(Channel_Red), 0) << "a rebuild goes back to the first entry";
    EXPECT_EQ(f.addChannel(Channel_Alpha, Type_float), 2);
    // Two 8-bit reds and a float alpha take 1 + 1 + 4 bytes.
    EXPECT_EQ(f.pixelSize(), 6);
    EXPECT_EQ(f.commonType(), 0);
}

TEST(PixelFormat, AddChannelToAFullFormatChangesNothing)
{
    PixelFormat f;
    for (int i = 0; i < PixelFormat::kMaxEntries; ++i)
        f.addChannel(Channel_None, ChannelType(1));
    // The copy proves that a refused add leaves the entries alone and not merely the count.
    const PixelFormat before = f;
    EXPECT_EQ(f.addChannel(Channel_Red, Type_8bit), -1);
    EXPECT_EQ(f, before);
    EXPECT_FALSE(f.hasChannel(Channel_Red));
}

TEST(PixelFormat, KeepsTheFirstSixteenEntries)
{
    ChannelSet all;
    for (int id = 0; id < kChannelIdCount; ++id)
        all.addChannel(Channel(id));
    // A set is listed in ascending id order, so the cut after sixteen entries keeps ids 0 to 15
    // and loses the user channels.
    const PixelFormat f(all, Type_8bit);
    ASSERT_EQ(f.count(), 16);
    EXPECT_EQ(f.id(0), 0);
    EXPECT_EQ(f.id(15), 15);
    EXPECT_FALSE(f.hasChannel(Channel_UserType0));

    std::vector<ChannelDescriptor> many(20, ChannelDescriptor{Channel_Mask, Type_8bit});
    many.push_back({kChannelListEnd, ChannelType(0)});
    EXPECT_EQ(PixelFormat(many.data()).count(), 16);
}

TEST(PixelFormat, EqualityComparesEntriesInOrder)
{
    PixelFormat a;
    a.addChannel(Channel_Red, Type_8bit);
    a.addChannel(Channel_Green, Type_8bit);
    const PixelFormat b = formatOf({{Channel_Red, Type_8bit}, {Channel_Green, Type_8bit}});
    EXPECT_EQ(a, b);
    const PixelFormat swapped = formatOf({{Channel_Green, Type_8bit}, {Channel_Red, Type_8bit}});
    EXPECT_FALSE(a == swapped);
    PixelFormat c = b;
    // A null list clears the format. The two entries it held must no longer count in the
    // comparison.
    c.setChannels(nullptr);
    EXPECT_EQ(c, PixelFormat());
}

TEST(PixelFormat, OutOfTableIdsCountAsBytesOnly)
{
    // Id 30 has no slot in the lookup tables. Its byte still pushes red to offset 1, but asking
    // for it by id answers as for an absent channel: type 0.
    const PixelFormat f = formatOf({{Channel(30), Type_8bit}, {Channel_Red, Type_8bit}});
    EXPECT_EQ(f.pixelSize(), 2);
    EXPECT_FALSE(f.hasChannel(Channel(30)));
    EXPECT_EQ(f.offset(Channel_Red), 1);
    EXPECT_EQ(f.type(Channel(30)), 0);
    EXPECT_EQ(f.offset(Channel_Green), -1);
}

TEST(PixelFormat, PixelSizeOfAColourEngineCode)
{
    // Size is colours plus extras, times bytes per sample: (3 + 1) * 1, (3 + 1) * 2, 3 * 4 and (4
    // + 1) * 4, where a bytes field of 0 counts as four.
    EXPECT_EQ(CMM_PF2PixelSize(0x60C99), 4);
    EXPECT_EQ(CMM_PF2PixelSize(0x6009A), 8);
    EXPECT_EQ(CMM_PF2PixelSize(0x40018), 12);
    EXPECT_EQ(CMM_PF2PixelSize(0x800A0), 20);
}

} // namespace
