/*
 * Writes big-endian values into a byte array through chained calls and assembles whole ICC
 * profiles from tag bodies. Callers build each body with IccBytes, wrap it in a RawTag and pass
 * the list to buildProfile, which adds header, tag table and padding. putU32 and getU32 then
 * change or read single words of the finished bytes, for example to damage a size or an offset.
 */
#pragma once
// Builds ICC byte streams by hand, for tests that need exact or damaged
// files.

#include "cmm/IccSignatures.h"

#include <QByteArray>

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

/// Big-endian byte writer.
class IccBytes {
public:
    IccBytes& u8(uint8_t v)
    {
        m_bytes.append(char(v));
        return *this;
    }
    IccBytes& u16(uint16_t v) { return u8(uint8_t(v >> 8)).u8(uint8_t(v)); }
    IccBytes& u32(uint32_t v) { return u16(uint16_t(v >> 16)).u16(uint16_t(v)); }
    IccBytes& sig(const char (&text)[5]) { return u32(icSig(text)); }
    // The cast cuts toward zero, so half a step is added away from zero first: 0.9642 * 65536 =
    // 63189.8 becomes 63190. Values must stay within the signed 16-bit integer part.
    IccBytes& s15(double v) { return u32(uint32_t(int32_t(v * 65536.0 + (v < 0 ? -0.5 : 0.5)))); }
    IccBytes& zeros(int n)
    {
        m_bytes.append(QByteArray(n, '\0'));
        return *this;
    }
    IccBytes& bytes(const QByteArray& b)
    {
        m_bytes.append(b);
        return *this;
    }
    /// Element base: type signature and 4 reserved bytes.
    IccBytes& base(const char (&type)[5]) { return sig(type).u32(0); }

    const QByteArray& data() const { return m_bytes; }
    operator QByteArray() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

struct RawTag {
    uint32_t sig;
    QByteArray body;
};

struct HeaderFields {
    uint32_t version = 0x02100000;
    uint32_t deviceClass = icSig("mntr");
    uint32_t colorSpace = icSig("RGB ");
    uint32_t pcs = icSig("XYZ ");
};

/// A well-formed profile holding the given tag bodies, each at a 4-byte
/// boundary in the given order.
inline QByteArray buildProfile(const std::vector<RawTag>& tags, const HeaderFields& h = {})
{
    // 128 header bytes, a 4-byte count and 12 bytes per tag: two tags end at 156.
    const uint32_t tableEnd = 132 + 12 * uint32_t(tags.size());
    std::vector<std::pair<uint32_t, uint32_t>> placement;
    uint32_t position = tableEnd;
    for (const RawTag& t : tags) {
        // The table keeps the unpadded size while the position moves on in fours: a 14-byte body
        // is listed as 14 and takes 16.
        placement.emplace_back(position, uint32_t(t.body.size()));
        position += (uint32_t(t.body.size()) + 3) / 4 * 4;
    }
    IccBytes b;
    b.u32(position).sig("TEST").u32(h.version).u32(h.deviceClass).u32(h.colorSpace).u32(h.pcs);
    b.u16(2020).u16(5).u16(6).u16(7).u16(8).u16(9).sig("acsp").sig("APPL").u32(0).sig("TEST").u32(0).u32(0).u32(0);
    b.u32(0).s15(0.9642).s15(1.0).s15(0.8249).sig("TEST").zeros(44);
    b.u32(uint32_t(tags.size()));
    for (size_t i = 0; i < tags.size(); ++i)
        b.u32(tags[i].sig).u32(placement[i].first).u32(placement[i].second);
    for (const RawTag& t : tags) {
        b.bytes(t.body);
        // Must add the same padding as the placement loop, or later offsets miss their bodies.
        b.zeros(int((4 - t.body.size() % 4) % 4));
    }
    return b;
}

inline void putU32(QByteArray& bytes, int at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(v >> (24 - 8 * i));
}

inline uint32_t getU32(const QByteArray& bytes, int at)
{
    uint32_t v = 0;
    // Without the cast a byte above 0x7F could sign-extend and overwrite the higher bytes.
    for (int i = 0; i < 4; ++i)
        v = v << 8 | uint8_t(bytes[at + i]);
    return v;
}

/// An XYZ element.
inline QByteArray xyzElement(double x, double y, double z)
{
    return IccBytes().base("XYZ ").s15(x).s15(y).s15(z);
}
