#pragma once
// Saving and loading profiles through memory, and finding tags in the bytes.

#include "cmm/Profile.h"

#include "IccBytes.h"

#include <QBuffer>

#include <optional>

inline QByteArray savedBytes(const Tavil::CMM::cProfile& profile)
{
    QBuffer buffer;
    if (!profile.Save(buffer))
        return {};
    return buffer.data();
}

inline bool loadBytes(Tavil::CMM::cProfile& profile, const QByteArray& bytes)
{
    return profile.Load(reinterpret_cast<const unsigned char*>(bytes.constData()),
                        static_cast<unsigned long>(bytes.size()));
}

struct TagEntry {
    uint32_t offset, size;
};

/// The table entry of a tag in profile bytes.
inline std::optional<TagEntry> findTag(const QByteArray& bytes, uint32_t sig)
{
    const uint32_t count = getU32(bytes, 128);
    for (uint32_t i = 0; i < count; ++i) {
        const int at = 132 + 12 * int(i);
        if (getU32(bytes, at) == sig)
            return TagEntry{getU32(bytes, at + 4), getU32(bytes, at + 8)};
    }
    return std::nullopt;
}

/// The element bytes of a tag (without padding).
inline QByteArray tagElement(const QByteArray& bytes, uint32_t sig)
{
    const auto entry = findTag(bytes, sig);
    return entry ? bytes.mid(int(entry->offset), int(entry->size)) : QByteArray();
}
