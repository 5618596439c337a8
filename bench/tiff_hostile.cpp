// TIFF files that declare far more than they hold, each read through the
// registry in a child process (load with its preview, thumbnail, document
// load): file size, outcome, peak resident memory and time of each. A file
// of a few hundred bytes must cost little, whatever its header says.
//  - 30000 x 30000 LZW whose one strip points past the end;
//  - 30000 x 30000 uncompressed over 16 bytes of pixel data;
//  - 30000 x 30000 with one Deflate strip of about a kilobyte;
//  - 30000 x 30000 tiled LZW whose tiles all point past the end;
//  - 30000 x 30000 in one-row strips that all point at one deflated row.

#include "core/PixelPlane.h"
#include "fileformat/FileFormatManager.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <vector>

using namespace Tavil;
using namespace Tavil::DataStorage;
using namespace Tavil::Document;
using namespace Tavil::Document::FileFormat;

namespace {

constexpr uint32_t kSide = 30000;

/// A little-endian classic TIFF: the data blocks after the header, then the
/// one directory. Every value is a LONG (SHORT where TIFF requires it).
class Builder {
public:
    Builder() : m_bytes(8, '\0') {}
    uint32_t Data(const QByteArray& bytes)
    {
        const uint32_t at = uint32_t(m_bytes.size());
        m_bytes.append(bytes);
        if (m_bytes.size() % 2)
            m_bytes.append('\0');
        return at;
    }
    void Tag(uint16_t tag, std::vector<uint32_t> values) { m_tags[tag] = std::move(values); }
    QByteArray Build() const
    {
        QByteArray out = m_bytes;
        out[0] = out[1] = 'I';
        put(out, 2, 42, 2);
        const uint32_t directory = uint32_t(out.size());
        put(out, 4, directory, 4);
        QByteArray dir(int(2 + m_tags.size() * 12 + 4), '\0');
        QByteArray extra;
        const uint32_t spill = directory + uint32_t(dir.size());
        put(dir, 0, uint32_t(m_tags.size()), 2);
        int at = 2;
        for (const auto& [tag, values] : m_tags) {
            const bool isShort = tag == 258 || tag == 259 || tag == 262 || tag == 277 || tag == 284;
            const unsigned width = isShort ? 2 : 4;
            put(dir, at, tag, 2);
            put(dir, at + 2, isShort ? 3 : 4, 2);
            put(dir, at + 4, uint32_t(values.size()), 4);
            QByteArray data(int(values.size() * width), '\0');
            for (std::size_t i = 0; i < values.size(); ++i)
                put(data, int(i * width), values[i], width);
            if (data.size() <= 4) {
                data.resize(4, '\0');
                dir.replace(at + 8, 4, data);
            } else {
                put(dir, at + 8, spill + uint32_t(extra.size()), 4);
                extra.append(data);
            }
            at += 12;
        }
        return out + dir + extra;
    }

private:
    static void put(QByteArray& bytes, int at, uint32_t value, unsigned width)
    {
        for (unsigned i = 0; i < width; ++i)
            bytes[at + int(i)] = char((value >> (8 * i)) & 0xFF);
    }
    QByteArray m_bytes;
    std::map<uint16_t, std::vector<uint32_t>> m_tags;
};

void Gray(Builder& b, uint16_t compression)
{
    b.Tag(256, {kSide});
    b.Tag(257, {kSide});
    b.Tag(258, {8});
    b.Tag(259, {compression});
    b.Tag(262, {1});
    b.Tag(277, {1});
}

QByteArray PastTheEnd()
{
    Builder b;
    Gray(b, 5);
    b.Tag(273, {1000000});
    b.Tag(278, {kSide});
    b.Tag(279, {5000});
    return b.Build();
}

QByteArray FewPixels()
{
    Builder b;
    Gray(b, 1);
    b.Tag(273, {b.Data(QByteArray(16, char(200)))});
    b.Tag(278, {kSide});
    b.Tag(279, {16});
    return b.Build();
}

/// Eleven rows of varied bytes, deflated to about a kilobyte.
QByteArray OneDeflateStrip()
{
    std::vector<unsigned char> rows(std::size_t(kSide) * 11, 0);
    std::mt19937 random(7);
    for (int i = 0; i < 160; ++i)
        rows[random() % rows.size()] = static_cast<unsigned char>(random());
    uLongf size = compressBound(uLong(rows.size()));
    QByteArray packed(int(size), '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, rows.data(), uLong(rows.size()), 9);
    packed.resize(int(size));
    Builder b;
    Gray(b, 8);
    b.Tag(273, {b.Data(packed)});
    b.Tag(278, {kSide});
    b.Tag(279, {uint32_t(packed.size())});
    return b.Build();
}

/// Every one-row strip points at the same deflated row of 200s.
QByteArray SharedDeflateRow()
{
    const std::vector<unsigned char> row(kSide, 200);
    uLongf size = compressBound(uLong(row.size()));
    QByteArray packed(int(size), '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, row.data(), uLong(row.size()), 9);
    packed.resize(int(size));
    Builder b;
    Gray(b, 8);
    b.Tag(273, std::vector<uint32_t>(kSide, b.Data(packed)));
    b.Tag(278, {1});
    b.Tag(279, std::vector<uint32_t>(kSide, uint32_t(packed.size())));
    return b.Build();
}

QByteArray TilesPastTheEnd()
{
    Builder b;
    Gray(b, 5);
    const uint32_t tiles = ((kSide + 1023) / 1024) * ((kSide + 1023) / 1024);
    b.Tag(322, {1024});
    b.Tag(323, {1024});
    b.Tag(324, std::vector<uint32_t>(tiles, 2000000));
    b.Tag(325, std::vector<uint32_t>(tiles, 4000));
    return b.Build();
}

enum class Road { Load, Thumbnail, Document };

/// Runs in the child: true when the registry read the file.
bool ReadThrough(const QString& path, Road road, QString& error)
{
    int argc = 1;
    char name[] = "bench_tiff_hostile";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    FileFormatManager registry;
    registry.SetSilentMode(true);
    bool ok = false;
    if (road == Road::Load) {
        PixelPlane plane;
        shared_ptr<MetaData> metadata(new MetaData);
        QImage preview;
        ok = registry.LoadPlane(path, plane, metadata, &preview, nullptr);
    } else if (road == Road::Thumbnail) {
        QImage image;
        ok = registry.LoadThumbnail(path, image, 128, nullptr);
    } else {
        snapshots_t snapshots;
        ok = registry.LoadData(path, snapshots, nullptr);
    }
    error = registry.LastErrorText();
    return ok;
}

void Measure(const char* what, const QString& path, qint64 bytes, Road road)
{
    const char* roads[] = {"load", "thumbnail", "document"};
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        alarm(120);
        QString error;
        const bool ok = ReadThrough(path, road, error);
        std::printf("    %-s %s: %s\n", what, roads[int(road)],
                    ok ? "read" : qPrintable(QStringLiteral("refused, \"%1\"").arg(error)));
        std::fflush(stdout);
        std::_Exit(0);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    std::printf("%-28s %-9s %6lld B  %8.1f MB peak  %7.3f s  (%.3f s processor)%s\n", what, roads[int(road)],
                static_cast<long long>(bytes), double(usage.ru_maxrss) / 1024.0, elapsed.count(), cpu,
                WIFEXITED(status) ? "" : "  (killed)");
}

} // namespace

int main()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir folder;
    const struct {
        const char* what;
        QByteArray bytes;
    } files[] = {
        {"LZW strip past the end", PastTheEnd()},
        {"16 bytes of pixels", FewPixels()},
        {"one Deflate strip", OneDeflateStrip()},
        {"LZW tiles past the end", TilesPastTheEnd()},
        {"strips sharing one row", SharedDeflateRow()},
    };
    std::printf("each read in a child process; peak = its largest resident set\n");
    for (const auto& file : files) {
        const QString name = QString::fromLatin1(file.what).replace(QLatin1Char(' '), QLatin1Char('_'));
        const QString path = folder.filePath(name + QStringLiteral(".tif"));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(file.bytes) != file.bytes.size())
            return 1;
        out.close();
        for (const Road road : {Road::Load, Road::Thumbnail, Road::Document})
            Measure(file.what, path, file.bytes.size(), road);
    }
    return 0;
}
