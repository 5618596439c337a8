#pragma once
// Classic TIFF files built byte by byte, for the files libtiff will not
// write: any byte order, any tag with any count and value (palettes without
// a map or of 24 bits, compressions libtiff lacks, strips and tiles that
// point past the end, dimensions near 2^32). Data blocks are laid out after
// the header in the order they are added; the one directory follows them.

#include <QByteArray>

#include <cstdint>
#include <map>
#include <vector>

namespace TiffBytes {

enum Type : uint16_t { kByte = 1, kShort = 3, kLong = 4 };

class Builder {
public:
    explicit Builder(bool bigEndian = false) : m_big(bigEndian) { m_data.resize(8); }

    /// Appends a data block (strip, tile, map) and returns its offset.
    uint32_t Data(const QByteArray& bytes)
    {
        const uint32_t at = uint32_t(m_data.size());
        m_data.append(bytes);
        if (m_data.size() % 2)
            m_data.append('\0');
        return at;
    }

    /// Sets a tag (replacing an earlier one) to these values of this type.
    void Tag(uint16_t tag, Type type, std::vector<uint32_t> values) { m_tags[tag] = {type, std::move(values)}; }
    void Short(uint16_t tag, std::vector<uint32_t> values) { Tag(tag, kShort, std::move(values)); }
    void Long(uint16_t tag, std::vector<uint32_t> values) { Tag(tag, kLong, std::move(values)); }
    void Drop(uint16_t tag) { m_tags.erase(tag); }

    QByteArray Build() const
    {
        QByteArray out = m_data;
        out[0] = out[1] = m_big ? 'M' : 'I';
        Put(out, 2, 42, 2);
        const uint32_t directory = uint32_t(out.size());
        Put(out, 4, directory, 4);
        const uint32_t entries = uint32_t(m_tags.size());
        uint32_t spill = directory + 2 + entries * 12 + 4;   // values wider than 4 bytes
        QByteArray dir(int(spill - directory), '\0');
        QByteArray extra;
        Put(dir, 0, entries, 2);
        int at = 2;
        for (const auto& [tag, field] : m_tags) {
            const unsigned width = field.type == kByte ? 1 : field.type == kShort ? 2 : 4;
            Put(dir, at, tag, 2);
            Put(dir, at + 2, field.type, 2);
            Put(dir, at + 4, uint32_t(field.values.size()), 4);
            QByteArray values(int(field.values.size() * width), '\0');
            for (std::size_t i = 0; i < field.values.size(); ++i)
                Put(values, int(i * width), field.values[i], width);
            if (values.size() <= 4) {
                values.resize(4, '\0');
                dir.replace(at + 8, 4, values);
            } else {
                Put(dir, at + 8, spill + uint32_t(extra.size()), 4);
                extra.append(values);
                if (extra.size() % 2)
                    extra.append('\0');
            }
            at += 12;
        }
        return out + dir + extra;
    }

private:
    struct Field {
        Type type;
        std::vector<uint32_t> values;
    };
    void Put(QByteArray& bytes, int at, uint32_t value, unsigned width) const
    {
        for (unsigned i = 0; i < width; ++i) {
            const unsigned shift = m_big ? 8 * (width - 1 - i) : 8 * i;
            bytes[at + int(i)] = char((value >> shift) & 0xFF);
        }
    }

    bool m_big;
    QByteArray m_data;
    std::map<uint16_t, Field> m_tags;
};

/// An uncompressed strip image of `rows` (whole rows, `rowsPerStrip` to a
/// strip) with the usual tags; the caller adds or changes the rest.
inline Builder StripImage(uint32_t width, uint32_t height, uint16_t bits, uint16_t samples, uint16_t photometric,
                          const QByteArray& rows, uint32_t rowsPerStrip, bool bigEndian = false)
{
    Builder b(bigEndian);
    const int rowBytes = int((uint64_t(width) * samples * bits + 7) / 8);
    std::vector<uint32_t> offsets, counts;
    for (uint32_t y = 0; y < height; y += rowsPerStrip) {
        const uint32_t n = std::min(rowsPerStrip, height - y);
        const QByteArray strip = rows.mid(int(y) * rowBytes, int(n) * rowBytes);
        offsets.push_back(b.Data(strip));
        counts.push_back(uint32_t(strip.size()));
    }
    b.Long(256, {width});
    b.Long(257, {height});
    b.Short(258, std::vector<uint32_t>(samples, bits));
    b.Short(259, {1});
    b.Short(262, {photometric});
    b.Long(273, offsets);
    b.Short(277, {samples});
    b.Long(278, {rowsPerStrip});
    b.Long(279, counts);
    return b;
}

} // namespace TiffBytes
