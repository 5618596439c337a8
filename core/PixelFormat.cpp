/*
 * Keeps an ordered list of pixel entries together with the tables derived from it: byte offsets,
 * id positions, pixel size and common type. Edits change m_entries and m_count first and then call
 * buildTables, except addChannel, which extends the tables for its one entry. The variants with
 * entries skipped or removed are made by editing a copy and rebuilding it. Entries past m_count
 * may be leftovers of a removal and carry no meaning.
 */
#include "core/PixelFormat.h"

#include "colorconv/PixelFormatCode.h"

#include <algorithm>
#include <iterator>

namespace Tavil::DataStorage {

bool ChannelDescriptor::valid() const
{
    // Tested before anything else, so the terminator's type is ignored.
    if (id == kChannelListEnd)
        return true;
    if (id == Channel_None || (id >= Channel_UserType0 && id <= Channel_UserType7))
        return type != 0;
    if ((id >= Channel_Gray && id <= Channel_B) || id == Channel_Alpha || id == Channel_Mask)
        return type == Type_8bit || type == Type_16bit || type == Type_float;
    return false;
}

PixelFormat::PixelFormat(const ChannelSet& set, ChannelType type)
{
    clear();
    for (Channel id : set) {
        if (m_count == kMaxEntries)
            break;
        m_entries[m_count++] = ChannelDescriptor{id, type};
    }
    buildTables();
}

PixelFormat::PixelFormat(const Channel* list, ChannelType type)
{
    clear();
    // The terminator is tested before the count, so after 16 ids a 17th element is still read:
    // even a list that fills the format must be terminated.
    for (; list && *list != kChannelListEnd && m_count < kMaxEntries; ++list)
        m_entries[m_count++] = ChannelDescriptor{*list, type};
    buildTables();
}

void PixelFormat::addChannels(const ChannelDescriptor* list)
{
    if (!list)
        return;
    for (; list->id != kChannelListEnd && m_count < kMaxEntries; ++list)
        m_entries[m_count++] = *list;
    buildTables();
}

int PixelFormat::addChannel(Channel id, ChannelType type)
{
    if (m_count == kMaxEntries)
        return -1;
    const int index = m_count;
    m_entries[index] = ChannelDescriptor{id, type};
    m_offsets[index] = m_pixelSize;
    m_pixelSize += sampleSize(type);
    // Points the id at the new entry, whereas buildTables keeps the first entry of a repeated id.
    // For a repeated id the next rebuild therefore moves the position back.
    if (id >= 0 && id < kChannelIdCount)
        m_positions[id] = index;
    if (index == 0)
        m_commonType = type;
    else if (type != m_commonType)
        m_commonType = static_cast<ChannelType>(0);
    ++m_count;
    return index;
}

void PixelFormat::removeChannel(int index)
{
    if (index < 0 || index >= m_count)
        return;
    // The ranges overlap, which std::copy allows when moving towards the front: removing index 1
    // of 4 moves entry 2 to 1 and entry 3 to 2.
    std::copy(m_entries + index + 1, m_entries + m_count, m_entries + index);
    --m_count;
    buildTables();
}

void PixelFormat::removeChannel(Channel id)
{
    for (int i = 0; i < m_count; ++i) {
        if (m_entries[i].id == id) {
            removeChannel(i);
            return;
        }
    }
}

void PixelFormat::removeChannels(const ChannelSet& set)
{
    const auto end = std::remove_if(m_entries, m_entries + m_count,
                                    [&](const ChannelDescriptor& d) { return set.hasChannel(d.id); });
    m_count = static_cast<int>(end - m_entries);
    buildTables();
}

// The constructors rely on this to give the members their first values, so it must run before
// entries are added. Positions start at -1 because 0 is a valid index.
void PixelFormat::clear()
{
    std::fill(std::begin(m_entries), std::end(m_entries), ChannelDescriptor{kChannelListEnd, ChannelType(0)});
    std::fill(std::begin(m_offsets), std::end(m_offsets), 0);
    std::fill(std::begin(m_positions), std::end(m_positions), -1);
    m_count = 0;
    m_pixelSize = 0;
    m_commonType = static_cast<ChannelType>(0);
}

bool PixelFormat::operator==(const PixelFormat& o) const
{
    return m_count == o.m_count && m_pixelSize == o.m_pixelSize
           && std::equal(m_entries, m_entries + m_count, o.m_entries);
}

// Offsets are the running sum of the sample sizes, without padding: entries of 1, 2 and 1 bytes
// start at 0, 1 and 3, and the pixel takes 4.
void PixelFormat::buildTables()
{
    std::fill(std::begin(m_positions), std::end(m_positions), -1);
    m_pixelSize = 0;
    m_commonType = m_count > 0 ? m_entries[0].type : static_cast<ChannelType>(0);
    for (int i = 0; i < m_count; ++i) {
        const ChannelDescriptor& d = m_entries[i];
        m_offsets[i] = m_pixelSize;
        // Ids outside the table have no position: such an entry is only bytes.
        if (d.id >= 0 && d.id < kChannelIdCount && m_positions[d.id] == -1)
            m_positions[d.id] = i;
        m_pixelSize += sampleSize(d.type);
        // A mismatch sticks: for types A, B, A the common type becomes 0 at B, and the second A
        // differs from 0 and leaves it there.
        if (d.type != m_commonType)
            m_commonType = static_cast<ChannelType>(0);
    }
}

ChannelType PixelFormat::type(Channel id) const
{
    const int p = position(id);
    return p == -1 ? static_cast<ChannelType>(0) : m_entries[p].type;
}

int PixelFormat::offset(Channel id) const
{
    const int p = position(id);
    return p == -1 ? -1 : m_offsets[p];
}

ChannelSet PixelFormat::channels() const
{
    ChannelSet set;
    for (int i = 0; i < m_count; ++i)
        set.addChannel(m_entries[i].id);
    return set;
}

// Dropping the bytes moves later entries forward: 8-bit Blue, skip, Red shrinks from 3 bytes to 2
// and Red goes from offset 2 to 1.
PixelFormat PixelFormat::withoutSkips() const
{
    PixelFormat out(*this);
    const auto end = std::remove_if(out.m_entries, out.m_entries + out.m_count,
                                    [](const ChannelDescriptor& d) { return d.id == Channel_None; });
    out.m_count = static_cast<int>(end - out.m_entries);
    out.buildTables();
    return out;
}

PixelFormat PixelFormat::skippedWhere(const ChannelSet& set, bool inSet) const
{
    PixelFormat out(*this);
    // Only the id changes, so offsets and pixel size come out as before. The rebuild is needed for
    // the positions, which would otherwise still list the hidden ids.
    for (int i = 0; i < out.m_count; ++i)
        if (set.hasChannel(out.m_entries[i].id) == inSet)
            out.m_entries[i].id = Channel_None;
    out.buildTables();
    return out;
}

PixelFormat PixelFormat::skipped(const ChannelSet& set) const
{
    return skippedWhere(set, true);
}

PixelFormat PixelFormat::skippedAllExcept(const ChannelSet& set) const
{
    return skippedWhere(set, false);
}

PixelFormat PixelFormat::qrgbaFormat()
{
    static constexpr ChannelDescriptor kBgra[] = {
        {Channel_Blue, Type_8bit},
        {Channel_Green, Type_8bit},
        {Channel_Red, Type_8bit},
        {Channel_Alpha, Type_8bit},
        {kChannelListEnd, ChannelType(0)},
    };
    return PixelFormat(kBgra);
}

int CMM_PF2PixelSize(unsigned code)
{
    return CMM::PF::pixelSizeOf(code);
}

} // namespace Tavil::DataStorage
