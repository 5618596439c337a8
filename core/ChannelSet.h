#pragma once
// Sets of channel ids with set algebra and the standard sets of each colour space.

#include "core/Channel.h"

#include <cstdint>

namespace Tavil::DataStorage {

/// A set of channel ids 0 to 23 (id 0 may be a member: formats with skip
/// entries yield it). A plain value. Ids outside 0..23 are ignored by every
/// operation that adds or tests them.
class ChannelSet {
public:
    /// Walks the members in ascending order; stands on a member or at 24.
    class const_iterator {
    public:
        /// Moves forward from `position` to the first member (or 24).
        const_iterator(const ChannelSet& set, int position);

        /// Moves from the current position to the first member at or after it.
        void skip();

        Channel operator*() const { return static_cast<Channel>(m_position); }
        const_iterator& operator++()
        {
            ++m_position;
            skip();
            return *this;
        }
        int position() const { return m_position; }
        bool operator==(const const_iterator& o) const { return m_position == o.m_position; }

    private:
        const ChannelSet* m_set;
        int m_position;
    };

    ChannelSet() = default;
    /// The set of the n ids that follow (integers or Channel values).
    template <typename... Ids>
    explicit ChannelSet(unsigned n, Ids... ids)
    {
        const int list[] = {static_cast<int>(ids)..., -1};
        for (unsigned i = 0; i < n && i < sizeof...(Ids); ++i)
            addChannel(static_cast<Channel>(list[i]));
    }
    /// The set of a list ended by -1; null gives the empty set.
    explicit ChannelSet(const Channel* list) { addChannels(list); }

    void clear();
    void setChannels(const Channel* list)
    {
        clear();
        addChannels(list);
    }
    /// Adds the ids of a list ended by -1; a null list adds nothing.
    void addChannels(const Channel* list);
    void addChannel(Channel id) { setFlag(id, 1); }
    void removeChannel(Channel id) { setFlag(id, 0); }
    bool hasChannel(Channel id) const { return inRange(id) && m_flags[id] != 0; }
    /// True when every member of `s` is a member of this set.
    bool hasChannels(const ChannelSet& s) const { return (*this & s) == s; }

    int count() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }

    bool operator==(const ChannelSet& o) const;
    ChannelSet& operator|=(const ChannelSet& o);
    ChannelSet& operator&=(const ChannelSet& o);
    ChannelSet& operator-=(const ChannelSet& o);
    friend ChannelSet operator|(ChannelSet a, const ChannelSet& b) { return a |= b; }
    friend ChannelSet operator&(ChannelSet a, const ChannelSet& b) { return a &= b; }
    friend ChannelSet operator-(ChannelSet a, const ChannelSet& b) { return a -= b; }

    /// The members that pass `f`; id 0 never does.
    ChannelSet filter(ChannelFilter f) const;

    /// The colour space whose standard colour channels are all present,
    /// with no colour channel of another space; extra and user channels do
    /// not matter. {R, G} is None.
    ColorSpace colorSpace() const;
    /// The space of the only colour group with any member present; None
    /// when no group or several are present. {R, G} is RGB.
    ColorSpace incompleteColorSpace() const;

    /// The standard set of a colour space, with Alpha when `alpha` is set
    /// (never for Indexed). Spaces outside 0..5 give the empty set.
    static ChannelSet standardChannels(ColorSpace space, bool alpha);

    const_iterator begin() const { return const_iterator(*this, 0); }
    const_iterator end() const { return const_iterator(*this, kChannelIdCount); }

private:
    static constexpr bool inRange(int id) { return id >= 0 && id < kChannelIdCount; }
    /// Sets one flag and keeps the count by the flag's change.
    void setFlag(int id, std::uint8_t value)
    {
        if (!inRange(id))
            return;
        m_count = static_cast<std::int8_t>(m_count + value - m_flags[id]);
        m_flags[id] = value;
    }

    std::uint8_t m_flags[kChannelIdCount] = {};
    std::int8_t m_count = 0;
};

/// The ids of a set in ascending order.
struct ChannelList {
    ChannelList() = default;
    explicit ChannelList(const ChannelSet& set);
    ChannelSet channelSet() const;

    int count = 0;
    Channel ids[kChannelIdCount] = {};
};

} // namespace Tavil::DataStorage
