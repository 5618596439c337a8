#pragma once
// Layout of one interleaved pixel: which channel samples lie where.

#include "core/Channel.h"
#include "core/ChannelSet.h"

namespace Tavil::DataStorage {

/// One entry of a pixel format. Id 0 is a skip entry: its bytes belong to
/// the pixel but to no channel. A descriptor list ends with id -1.
struct ChannelDescriptor {
    Channel id;
    ChannelType type;

    /// True for the terminator; for skip and user entries with a type; for
    /// ids 1-11, 13 and 14 with 8-bit, 16-bit or float samples. False for
    /// Indexed (12), 15, unknown ids and double colour channels.
    bool valid() const;
    bool operator==(const ChannelDescriptor&) const = default;
};

/// The layout of one interleaved pixel: up to 16 entries in memory order,
/// each with a byte offset, plus the position of each id's first entry,
/// the pixel size and the type all entries share (0 when they differ or
/// there are none). A plain value type; every edit keeps the tables in step.
class PixelFormat {
public:
    static constexpr int kMaxEntries = 16;

    PixelFormat() { clear(); }
    /// One entry per member of `set`, ascending, all of `type`.
    PixelFormat(const ChannelSet& set, ChannelType type);
    /// One entry per id of a list ended by -1, all of `type`; null gives none.
    PixelFormat(const Channel* list, ChannelType type);
    /// The entries of a descriptor list ended by id -1.
    explicit PixelFormat(const ChannelDescriptor* list)
    {
        clear();
        addChannels(list);
    }

    void setChannels(const ChannelDescriptor* list)
    {
        clear();
        addChannels(list);
    }
    /// Appends descriptors up to the terminator (at most 16 entries in all)
    /// and rebuilds the tables; a null list changes nothing.
    void addChannels(const ChannelDescriptor* list);
    /// Appends one entry and returns its index; the id's position becomes
    /// this entry even when the id already had one. A full format (16
    /// entries) is left unchanged and gives -1.
    int addChannel(Channel id, ChannelType type);
    /// Removes entry `index` when it exists.
    void removeChannel(int index);
    /// Removes the first entry of `id`, if any.
    void removeChannel(Channel id);
    /// Removes every entry whose id is in `set`, keeping the order of the rest.
    void removeChannels(const ChannelSet& set);
    void clear();

    /// Same count, pixel size and entries in the same order.
    bool operator==(const PixelFormat& o) const;

    /// Recomputes offsets, positions, pixel size and common type.
    void buildTables();

    int count() const { return m_count; }
    int pixelSize() const { return m_pixelSize; }
    ChannelType commonType() const { return m_commonType; }

    bool hasChannel(Channel id) const { return position(id) != -1; }
    /// Index of the id's first entry (see addChannel), -1 when absent.
    int position(Channel id) const { return id >= 0 && id < kChannelIdCount ? m_positions[id] : -1; }
    Channel id(int i) const { return m_entries[i].id; }
    ChannelType type(int i) const { return m_entries[i].type; }
    const ChannelDescriptor& entry(int i) const { return m_entries[i]; }
    /// Byte offset of entry i inside the pixel.
    int entryOffset(int i) const { return m_offsets[i]; }
    /// Type of the id's entry; 0 when the id has none.
    ChannelType type(Channel id) const;
    /// Byte offset of the id's entry; -1 when the id has none.
    int offset(Channel id) const;

    /// The ids of all entries (0 included when there are skip entries).
    ChannelSet channels() const;
    /// A copy without skip entries.
    PixelFormat withoutSkips() const;
    /// A copy in which the entries of ids in `set` become skip entries of the
    /// same type (the layout does not move).
    PixelFormat skipped(const ChannelSet& set) const;
    /// A copy in which the entries of ids not in `set` become skip entries.
    PixelFormat skippedAllExcept(const ChannelSet& set) const;

    /// 8-bit Blue, Green, Red, Alpha: the bytes of a 32-bit 0xAARRGGBB word
    /// on a little-endian machine.
    static PixelFormat qrgbaFormat();

private:
    /// Turns into skip entries those entries whose id's membership in `set`
    /// equals `inSet`.
    PixelFormat skippedWhere(const ChannelSet& set, bool inSet) const;

    ChannelDescriptor m_entries[kMaxEntries];
    int m_offsets[kMaxEntries];
    int m_positions[kChannelIdCount];
    int m_count;
    int m_pixelSize;
    ChannelType m_commonType;
};

/// Bytes per pixel of a colour-engine pixel-format code: (colour count +
/// extras count) x bytes per sample (a bytes field of 0 means 4, float).
int CMM_PF2PixelSize(unsigned code);

} // namespace Tavil::DataStorage
