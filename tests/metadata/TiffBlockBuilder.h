#pragma once
// Builds small TIFF-structured blocks in either byte order for the tag
// reader's tests: a header, IFDs whose large values follow their table, and
// patches for pointers that lead anywhere (loops, past the end ...).

#include <QByteArray>
#include <QtEndian>

#include <cstring>
#include <initializer_list>
#include <vector>

namespace TestTiff {

struct Entry {
    quint16 id = 0;
    quint16 type = 0;
    quint32 count = 0;
    /// The value bytes in the block's order; empty when `field` is used.
    QByteArray data;
    /// The raw 4-byte field (an offset or a pointer) when `useField`.
    quint32 field = 0;
    bool useField = false;
};

class Builder {
public:
    explicit Builder(bool littleEndian) : m_little(littleEndian)
    {
        m_bytes = littleEndian ? QByteArray("II") : QByteArray("MM");
        put16(42);
        put32(8);
    }

    bool little() const { return m_little; }

    // Value encoders in the block's order.
    QByteArray u16(std::initializer_list<quint16> values) const
    {
        QByteArray out;
        for (quint16 v : values)
            append(out, v, 2);
        return out;
    }
    QByteArray u32(std::initializer_list<quint32> values) const
    {
        QByteArray out;
        for (quint32 v : values)
            append(out, v, 4);
        return out;
    }
    QByteArray rationals(std::initializer_list<std::pair<quint32, quint32>> values) const
    {
        QByteArray out;
        for (auto [n, d] : values) {
            append(out, n, 4);
            append(out, d, 4);
        }
        return out;
    }
    QByteArray doubles(std::initializer_list<double> values) const
    {
        QByteArray out;
        for (double v : values) {
            quint64 bits;
            std::memcpy(&bits, &v, 8);
            append(out, bits, 8);
        }
        return out;
    }

    Entry shorts(quint16 id, std::initializer_list<quint16> values) const
    {
        return {id, 3, quint32(values.size()), u16(values)};
    }
    Entry longs(quint16 id, std::initializer_list<quint32> values) const
    {
        return {id, 4, quint32(values.size()), u32(values)};
    }
    static Entry ascii(quint16 id, const QByteArray& textWithZero)
    {
        return {id, 2, quint32(textWithZero.size()), textWithZero};
    }
    static Entry bytes(quint16 id, quint16 type, const QByteArray& data)
    {
        return {id, type, quint32(data.size()), data};
    }
    /// An entry whose 4-byte field is given as is (pointers, offsets).
    static Entry field(quint16 id, quint16 type, quint32 count, quint32 value)
    {
        Entry e{id, type, count, {}, value, true};
        return e;
    }

    /// Appends an IFD with its values after it; returns its offset.
    quint32 addIfd(const std::vector<Entry>& entries, quint32 next = 0)
    {
        if (m_bytes.size() % 2)
            m_bytes.append('\0');
        const quint32 offset = quint32(m_bytes.size());
        put16(quint16(entries.size()));
        std::vector<std::pair<qsizetype, QByteArray>> later;
        for (const Entry& e : entries) {
            put16(e.id);
            put16(e.type);
            put32(e.count);
            if (e.useField) {
                put32(e.field);
            } else if (e.data.size() <= 4) {
                m_bytes.append(e.data);
                m_bytes.append(QByteArray(4 - e.data.size(), '\0'));
            } else {
                later.emplace_back(m_bytes.size(), e.data);
                put32(0);
            }
        }
        put32(next);
        for (const auto& [at, data] : later) {
            if (m_bytes.size() % 2)
                m_bytes.append('\0');
            set32(at, quint32(m_bytes.size()));
            m_bytes.append(data);
        }
        return offset;
    }

    /// The 4-byte field of entry `index` of the IFD at `ifd`.
    void setField(quint32 ifd, int index, quint32 value) { set32(ifd + 2 + 12 * index + 8, value); }
    void setCount(quint32 ifd, int index, quint32 value) { set32(ifd + 2 + 12 * index + 4, value); }
    void setNext(quint32 ifd, quint32 next)
    {
        const quint16 n = get16(ifd);
        set32(ifd + 2 + 12 * n, next);
    }
    void setFirstIfd(quint32 offset) { set32(4, offset); }

    quint32 append(const QByteArray& data)
    {
        const quint32 at = quint32(m_bytes.size());
        m_bytes.append(data);
        return at;
    }

    const QByteArray& bytes() const { return m_bytes; }

private:
    void append(QByteArray& out, quint64 v, int width) const
    {
        for (int i = 0; i < width; ++i) {
            const int shift = 8 * (m_little ? i : width - 1 - i);
            out.append(char((v >> shift) & 0xFF));
        }
    }
    void put16(quint16 v) { append(m_bytes, v, 2); }
    void put32(quint32 v) { append(m_bytes, v, 4); }
    void set32(qsizetype at, quint32 v)
    {
        QByteArray b;
        append(b, v, 4);
        m_bytes.replace(at, 4, b);
    }
    quint16 get16(qsizetype at) const
    {
        const auto* p = reinterpret_cast<const uchar*>(m_bytes.constData() + at);
        return m_little ? qFromLittleEndian<quint16>(p) : qFromBigEndian<quint16>(p);
    }

    bool m_little;
    QByteArray m_bytes;
};

} // namespace TestTiff
