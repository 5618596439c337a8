#pragma once
// A small writer of ZIP archives: folder entries and members, stored or
// deflated, then the central directory and the end record. Enough for the
// texture library and for the reader's test archives; no ZIP64.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace ZipWriting {

enum class Method { Stored = 0, Deflated = 8 };

struct Entry
{
    QByteArray name;          ///< as stored, "/"-separated
    QByteArray data;          ///< the member's bytes (empty for a folder)
    Method method = Method::Stored;
    bool folder = false;      ///< sets the directory attribute bit
    uint32_t localOffset = 0; ///< filled in by write()
};

class ZipWriter
{
public:
    void addFolder(const QByteArray& name);
    void addFile(const QByteArray& name, const QByteArray& data, Method method);
    /// The whole archive, with `comment` after the end record.
    QByteArray write(const QByteArray& comment = QByteArray());
    const std::vector<Entry>& entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};

/// Raw deflate (no zlib header), as ZIP members store it.
QByteArray rawDeflate(const QByteArray& data);
uint32_t crc32Of(const QByteArray& data);
void put16(QByteArray& out, uint16_t v);
void put32(QByteArray& out, uint32_t v);

} // namespace ZipWriting
