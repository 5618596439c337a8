#pragma once
// TIFF files written by libtiff at test time, for the reader's tests: any
// depth, photometric and sample format, strips or tiles, planar 1 or 2,
// either byte order, extra samples, colour map, profile, resolution,
// further directories (reduced images, masks) and JPEG compression.
//
// The pixels are given as raw rows exactly as libtiff takes them for
// TIFFWriteScanline (packed, machine byte order), chunky; planar files and
// tiles are cut from them here (tiles need whole bytes per sample).

#include <tiffio.h>

#include <QByteArray>
#include <QTemporaryDir>
#include <QFile>

#include <cstring>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace TiffFixture {

struct Directory {
    uint32_t width = 4;
    uint32_t height = 2;
    uint16_t bits = 8;
    uint16_t samples = 1;
    std::optional<uint16_t> photometric = PHOTOMETRIC_MINISBLACK;   // nullopt: tag left out
    uint16_t sampleFormat = SAMPLEFORMAT_UINT;
    uint16_t planar = PLANARCONFIG_CONTIG;
    uint16_t compression = COMPRESSION_NONE;
    uint32_t rowsPerStrip = 0;   // 0: libtiff's default
    uint32_t tileSide = 0;       // 0: strips
    uint32_t subfileType = 0;
    std::vector<uint16_t> extraSamples;
    std::vector<uint16_t> colorMap;   // red, green, blue tables one after the other
    QByteArray profile;
    std::optional<uint16_t> resolutionUnit;
    std::optional<float> xResolution, yResolution;
    std::optional<uint16_t> orientation;   // nullopt: tag left out
    /// Raw chunky rows, TIFFScanlineSize (of the chunky layout) bytes each.
    std::vector<uint8_t> rows;
};

inline std::size_t ChunkyRowBytes(const Directory& d)
{
    return (std::size_t(d.width) * d.samples * d.bits + 7) / 8;
}

/// Fills `rows` with `sample(x, y, s)` at whole-byte depths (8, 16, 32, 64).
template <class T>
void FillRows(Directory& d, const std::function<T(uint32_t, uint32_t, uint32_t)>& sample)
{
    d.rows.assign(ChunkyRowBytes(d) * d.height, 0);
    T* out = reinterpret_cast<T*>(d.rows.data());
    for (uint32_t y = 0; y < d.height; ++y)
        for (uint32_t x = 0; x < d.width; ++x)
            for (uint32_t s = 0; s < d.samples; ++s)
                *out++ = sample(x, y, s);
}

inline bool WriteDirectory(TIFF* tif, const Directory& d)
{
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, d.width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, d.height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, d.bits);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, d.samples);
    if (d.photometric)
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, *d.photometric);
    TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, d.sampleFormat);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, d.planar);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, d.compression);
    if (d.subfileType)
        TIFFSetField(tif, TIFFTAG_SUBFILETYPE, d.subfileType);
    if (!d.extraSamples.empty())
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, uint16_t(d.extraSamples.size()), d.extraSamples.data());
    if (!d.colorMap.empty()) {
        const std::size_t n = d.colorMap.size() / 3;
        TIFFSetField(tif, TIFFTAG_COLORMAP, d.colorMap.data(), d.colorMap.data() + n, d.colorMap.data() + 2 * n);
    }
    if (!d.profile.isEmpty())
        TIFFSetField(tif, TIFFTAG_ICCPROFILE, uint32_t(d.profile.size()), d.profile.constData());
    if (d.orientation)
        TIFFSetField(tif, TIFFTAG_ORIENTATION, *d.orientation);
    if (d.resolutionUnit)
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, *d.resolutionUnit);
    if (d.xResolution)
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, *d.xResolution);
    if (d.yResolution)
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, *d.yResolution);
    if (d.compression == COMPRESSION_JPEG && d.photometric == PHOTOMETRIC_YCBCR)
        TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);

    const std::size_t rowBytes = ChunkyRowBytes(d);
    const bool planar = d.planar == PLANARCONFIG_SEPARATE;
    const unsigned sampleBytes = d.bits / 8;
    // One sample plane's row, cut from the chunky row.
    auto planeRow = [&](uint32_t y, uint16_t s, std::vector<uint8_t>& out) {
        out.assign(std::size_t(d.width) * sampleBytes, 0);
        for (uint32_t x = 0; x < d.width; ++x)
            std::memcpy(&out[x * sampleBytes], &d.rows[y * rowBytes + (std::size_t(x) * d.samples + s) * sampleBytes],
                        sampleBytes);
    };
    std::vector<uint8_t> row;
    if (d.tileSide == 0) {
        if (d.rowsPerStrip)
            TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, d.rowsPerStrip);
        for (uint16_t s = 0; s < (planar ? d.samples : 1); ++s)
            for (uint32_t y = 0; y < d.height; ++y) {
                if (planar)
                    planeRow(y, s, row);
                else
                    row.assign(d.rows.begin() + y * rowBytes, d.rows.begin() + (y + 1) * rowBytes);
                if (TIFFWriteScanline(tif, row.data(), y, s) < 0)
                    return false;
            }
    } else {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, d.tileSide);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, d.tileSide);
        const unsigned pixelBytes = planar ? sampleBytes : sampleBytes * d.samples;
        std::vector<uint8_t> tile(std::size_t(TIFFTileSize(tif)));
        for (uint16_t s = 0; s < (planar ? d.samples : 1); ++s)
            for (uint32_t ty = 0; ty < d.height; ty += d.tileSide)
                for (uint32_t tx = 0; tx < d.width; tx += d.tileSide) {
                    std::fill(tile.begin(), tile.end(), 0);
                    for (uint32_t r = 0; r < d.tileSide && ty + r < d.height; ++r) {
                        if (planar)
                            planeRow(ty + r, s, row);
                        else
                            row.assign(d.rows.begin() + (ty + r) * rowBytes, d.rows.begin() + (ty + r + 1) * rowBytes);
                        for (uint32_t c = 0; c < d.tileSide && tx + c < d.width; ++c)
                            std::memcpy(&tile[(std::size_t(r) * d.tileSide + c) * pixelBytes],
                                        &row[std::size_t(tx + c) * pixelBytes], pixelBytes);
                    }
                    if (TIFFWriteTile(tif, tile.data(), tx, ty, 0, s) < 0)
                        return false;
                }
    }
    return TIFFWriteDirectory(tif) == 1;
}

/// The file of these directories in the byte order ("l" or "b"); empty when
/// libtiff refused something.
inline QByteArray Write(const std::vector<Directory>& directories, const char* order = "l")
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("fixture.tif"));
    const QByteArray mode = QByteArray("w") + order;
    TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), mode.constData());
    if (!tif)
        return {};
    bool ok = true;
    for (const Directory& d : directories)
        ok = ok && WriteDirectory(tif, d);
    TIFFClose(tif);
    QFile file(path);
    return ok && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QByteArray Write(const Directory& d, const char* order = "l")
{
    return Write(std::vector<Directory>{d}, order);
}

/// Where the upright picture shows stored column c of stored row r of a
/// w × h image, by the meaning of each Orientation value (others read as 1).
inline std::pair<int, int> UprightPosition(uint16_t orientation, int c, int r, int w, int h)
{
    switch (orientation) {
    case 2: return {w - 1 - c, r};
    case 3: return {w - 1 - c, h - 1 - r};
    case 4: return {c, h - 1 - r};
    case 5: return {r, c};
    case 6: return {h - 1 - r, c};
    case 7: return {h - 1 - r, w - 1 - c};
    case 8: return {r, w - 1 - c};
    default: return {c, r};
    }
}

/// libtiff's own RGBA reading of a w × h file, top row first: the oracle
/// for 8-bit RGB. Empty when libtiff cannot read it.
inline std::vector<uint32_t> RgbaOracle(const QByteArray& bytes, uint32_t w, uint32_t h)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("oracle.tif"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    file.close();
    TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "r");
    if (!tif)
        return {};
    std::vector<uint32_t> raster(std::size_t(w) * h);
    const int read = TIFFReadRGBAImageOriented(tif, w, h, raster.data(), ORIENTATION_TOPLEFT, 0);
    TIFFClose(tif);
    return read == 1 ? raster : std::vector<uint32_t>{};
}

} // namespace TiffFixture
