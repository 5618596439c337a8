/*
 * Keeps one flag per channel id and a running member count, which the set algebra updates through
 * setFlag so that the two agree. Iteration steps over clear flags, and ChannelList relies on it to
 * flatten a set into an array. Both colour space queries first reduce the set to a summary of its
 * colour groups; one demands a complete group, the other accepts part of one.
 */
#include "core/ChannelSet.h"

#include <algorithm>
#include <iterator>

namespace Tavil::DataStorage {

ChannelSet::const_iterator::const_iterator(const ChannelSet& set, int position)
    : m_set(&set), m_position(position)
{
    // Makes begin() stand on a member at once: for {Red, Alpha} it moves from 0 to 2.
    skip();
}

void ChannelSet::const_iterator::skip()
{
    // The bound is tested first because the flags end at id 23.
    while (m_position < kChannelIdCount && !m_set->m_flags[m_position])
        ++m_position;
    // A start beyond 24 is pulled back to 24, so it still compares equal to end().
    m_position = std::min(m_position, kChannelIdCount);
}

void ChannelSet::clear()
{
    std::fill(std::begin(m_flags), std::end(m_flags), std::uint8_t(0));
    m_count = 0;
}

void ChannelSet::addChannels(const Channel* list)
{
    if (!list)
        return;
    // Only -1 ends the walk; another id out of range, such as 30, is ignored and the walk goes on.
    for (; *list != kChannelListEnd; ++list)
        addChannel(*list);
}

bool ChannelSet::operator==(const ChannelSet& o) const
{
    return m_count == o.m_count && std::equal(std::begin(m_flags), std::end(m_flags), std::begin(o.m_flags));
}

ChannelSet& ChannelSet::operator|=(const ChannelSet& o)
{
    // setFlag adds the change of each flag to the count, so an id in both sets (1 before, 1 after)
    // is not counted twice.
    for (int id = 0; id < kChannelIdCount; ++id)
        setFlag(id, m_flags[id] | o.m_flags[id]);
    return *this;
}

ChannelSet& ChannelSet::operator&=(const ChannelSet& o)
{
    for (int id = 0; id < kChannelIdCount; ++id)
        setFlag(id, m_flags[id] & o.m_flags[id]);
    return *this;
}

ChannelSet& ChannelSet::operator-=(const ChannelSet& o)
{
    for (int id = 0; id < kChannelIdCount; ++id)
        if (o.m_flags[id])
            setFlag(id, 0);
    return *this;
}

ChannelSet ChannelSet::filter(ChannelFilter f) const
{
    ChannelSet out;
    for (int id = 0; id < kChannelIdCount; ++id)
        if (m_flags[id] && passesFilter(id, f))
            out.addChannel(static_cast<Channel>(id));
    return out;
}

namespace {

// The first row tells whether a group has any member, the second whether it has all; Gray and
// Indexed are single channels and need no second flag.
struct ColorGroups {
    bool gray, rgb, cmyk, lab, indexed;
    bool allRgb, allCmyk, allLab;
};

ColorGroups groupsOf(const ChannelSet& s)
{
    auto any = [&](Channel first, Channel last) {
        for (int id = first; id <= last; ++id)
            if (s.hasChannel(static_cast<Channel>(id)))
                return true;
        return false;
    };
    auto all = [&](Channel first, Channel last) {
        for (int id = first; id <= last; ++id)
            if (!s.hasChannel(static_cast<Channel>(id)))
                return false;
        return true;
    };
    return ColorGroups{
        s.hasChannel(Channel_Gray),
        any(Channel_Red, Channel_Blue),
        any(Channel_Cyan, Channel_Black),
        any(Channel_L, Channel_B),
        s.hasChannel(Channel_Indexed),
        all(Channel_Red, Channel_Blue),
        all(Channel_Cyan, Channel_Black),
        all(Channel_L, Channel_B),
    };
}

} // namespace

// A complete group is not enough: {R, G, B, Gray} gives None, while {R, G, B, Alpha} is RGB
// because the summary ignores Alpha.
ColorSpace ChannelSet::colorSpace() const
{
    const ColorGroups g = groupsOf(*this);
    if (g.allRgb && !g.gray && !g.cmyk && !g.lab && !g.indexed)
        return ColorSpace_RGB;
    if (g.allCmyk && !g.gray && !g.rgb && !g.lab && !g.indexed)
        return ColorSpace_CMYK;
    if (g.allLab && !g.gray && !g.rgb && !g.cmyk && !g.indexed)
        return ColorSpace_Lab;
    if (g.gray && !g.rgb && !g.cmyk && !g.lab && !g.indexed)
        return ColorSpace_Gray;
    if (g.indexed && !g.gray && !g.rgb && !g.cmyk && !g.lab)
        return ColorSpace_Indexed;
    return ColorSpace_None;
}

ColorSpace ChannelSet::incompleteColorSpace() const
{
    const ColorGroups g = groupsOf(*this);
    // The flags add up as 0 or 1: {R, G} sums to 1, {R, Gray} to 2 and the empty set to 0.
    if (g.rgb + g.cmyk + g.lab + g.gray + g.indexed != 1)
        return ColorSpace_None;
    if (g.rgb)
        return ColorSpace_RGB;
    if (g.cmyk)
        return ColorSpace_CMYK;
    if (g.lab)
        return ColorSpace_Lab;
    if (g.gray)
        return ColorSpace_Gray;
    return ColorSpace_Indexed;
}

ChannelSet ChannelSet::standardChannels(ColorSpace space, bool alpha)
{
    // Indexed by space + 6 * alpha; Indexed never carries alpha.
    static constexpr Channel kEnd = kChannelListEnd;
    // Unfilled places in a row are 0, which is Channel_None and not an end mark, so every row
    // needs its own kEnd.
    static constexpr Channel kLists[12][6] = {
        {kEnd},
        {Channel_Gray, kEnd},
        {Channel_Red, Channel_Green, Channel_Blue, kEnd},
        {Channel_Cyan, Channel_Magenta, Channel_Yellow, Channel_Black, kEnd},
        {Channel_L, Channel_A, Channel_B, kEnd},
        {Channel_Indexed, kEnd},
        {kEnd},
        {Channel_Gray, Channel_Alpha, kEnd},
        {Channel_Red, Channel_Green, Channel_Blue, Channel_Alpha, kEnd},
        {Channel_Cyan, Channel_Magenta, Channel_Yellow, Channel_Black, Channel_Alpha, kEnd},
        {Channel_L, Channel_A, Channel_B, Channel_Alpha, kEnd},
        {Channel_Indexed, kEnd},
    };
    if (space < ColorSpace_None || space > ColorSpace_Indexed)
        return ChannelSet();
    // RGB with alpha picks row 2 + 6 = 8.
    return ChannelSet(kLists[space + (alpha ? 6 : 0)]);
}

ChannelList::ChannelList(const ChannelSet& set)
{
    // Cannot overrun ids: a set has at most 24 members, the size of the array.
    for (Channel id : set)
        ids[count++] = id;
}

ChannelSet ChannelList::channelSet() const
{
    ChannelSet set;
    for (int i = 0; i < count; ++i)
        set.addChannel(ids[i]);
    return set;
}

} // namespace Tavil::DataStorage
