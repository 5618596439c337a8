/*
 * Drives codecs entirely through memory, so a test needs neither output files nor a window.
 * Loading wraps the bytes in a read-only buffer and gathers everything one call yields into a
 * single result; saving builds a request from the plane's own properties, lets the test edit it,
 * and returns the encoded bytes. Between the two, helpers turn planes into flat interleaved
 * vectors and back, so that tests can compare plain numbers. The helpers hold no state of their
 * own, but the error text lives in the codec and is copied out right after each load.
 */
#pragma once
// Shared pieces of the codec tests: loading a file or bytes through one
// codec, reading planes back as interleaved 8- or 16-bit pixels, building
// planes with known samples, and saving through a codec into memory.

#include "codecs/FileFormatBMP.h"
#include "codecs/FileFormatPNG.h"
#include "codecs/PngFileStruct.h"
#include "codecs/BmpFileStruct.h"
#include "core/InterleavedAccess.h"
#include "core/PixelPlane.h"
#include "fileformat/FileFormatError.h"
#include "fileformat/FileSaveOptions.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>

#include <functional>
#include <vector>

namespace CodecTest {

using namespace Tavil;
using namespace Tavil::DataStorage;
using namespace Tavil::Document;
using namespace Tavil::Document::FileFormat;

// Both paths are relative, so they resolve against the directory the test program is started in.
inline const QString kPngSuite = QStringLiteral("../shared/corpus/pngsuite");
inline const QString kBmpSuite = QStringLiteral("../shared/corpus/bmpsuite");

// A file that can't be opened and an empty file both give an empty array, so a wrong path surfaces
// later as a failed load of zero bytes.
inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns bare file names sorted by name; the caller has to put the folder in front again before
// reading one.
inline QStringList FilesIn(const QString& folder, const QString& pattern)
{
    return QDir(folder).entryList({pattern}, QDir::Files, QDir::Name);
}

// The profile comes back beside the plane and is not attached here; a test that needs it on the
// plane calls setProfile itself. The metadata store exists from the start, so the codec receives
// one to fill.
struct Loaded {
    bool ok = false;
    PixelPlane plane;
    SmartPtr<CMM::cProfile> profile;
    shared_ptr<MetaData> metadata{new MetaData};
    QString error;
};

inline Loaded LoadBytes(const FileFormatBase& codec, const QByteArray& bytes, QImage* thumbnail = nullptr)
{
    Loaded result;
    // QBuffer wants a non-const array. The copy is declared before the buffer, so it also outlives
    // it.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    result.ok = codec.LoadPlane(&buffer, result.plane, result.profile, result.metadata, thumbnail, nullptr);
    result.error = codec.errorText;
    return result;
}

inline Loaded LoadFile(const FileFormatBase& codec, const QString& path, QImage* thumbnail = nullptr)
{
    return LoadBytes(codec, ReadFile(path), thumbnail);
}

/// The plane's pixels as R, G, B, A (or Gray, A) of T, row after row.
template <class T>
std::vector<T> Pixels(const PixelPlane& plane, ColorSpace space)
{
    // T must be one or two bytes wide, since every size other than two is taken as 8-bit. Alpha is
    // always requested, whether or not the plane has it.
    const PixelFormat format(ChannelSet::standardChannels(space, true),
                             sizeof(T) == 2 ? Type_16bit : Type_8bit);
    const int w = plane.size().width, h = plane.size().height;
    // The pixel size is in bytes: a 32 by 32 RGBA image of 16-bit samples gives 32 * 32 * 8 / 2 =
    // 4096 elements. Widening w first keeps the product out of int.
    std::vector<T> out(std::size_t(w) * h * format.pixelSize() / sizeof(T));
    if (!out.empty())
        getData(plane, plane.rect(), out.data(), unsigned(w * format.pixelSize()), format);
    return out;
}

inline ColorSpace SpaceOf(const PixelPlane& plane)
{
    return plane.channelSet(Filter_Color).colorSpace();
}

/// Samples of a loaded plane in its own colour space with alpha, as floats.
inline std::vector<float> Samples(const PixelPlane& plane, bool alpha = true)
{
    const ColorSpace space = SpaceOf(plane);
    // The plane's own sample type is requested, so values are compared as stored, not after a
    // change of depth.
    const int type = plane.colorChannelType();
    const PixelFormat format(ChannelSet::standardChannels(space, alpha), static_cast<ChannelType>(type));
    const int w = plane.size().width, h = plane.size().height;
    // Types other than 8-bit and 16-bit are read as 4-byte floats.
    const int bytes = type == Type_8bit ? 1 : type == Type_16bit ? 2 : 4;
    const int c = format.pixelSize() / bytes;
    std::vector<unsigned char> raw(std::size_t(w) * h * format.pixelSize());
    getData(plane, plane.rect(), raw.data(), unsigned(w * format.pixelSize()), format);
    std::vector<float> out(std::size_t(w) * h * c);
    // Integer samples are not scaled to 0..1: an 8-bit 255 becomes 255.0 and a 16-bit 65535
    // becomes 65535.0, both exact in a float.
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (bytes == 1)
            out[i] = raw[i];
        else if (bytes == 2)
            out[i] = reinterpret_cast<const uint16_t*>(raw.data())[i];
        else
            out[i] = reinterpret_cast<const float*>(raw.data())[i];
    }
    return out;
}

/// A plane whose every sample is value(x, y, channel index).
template <class T>
PixelPlane MakePlane(ColorSpace space, bool alpha, int w, int h, const std::function<T(int, int, int)>& value)
{
    const ChannelType type = sizeof(T) == 2 ? Type_16bit : Type_8bit;
    PixelPlane plane(ChannelSet::standardChannels(space, alpha), type, Detail::SizeT<int>(w, h), nullptr);
    const PixelFormat format(ChannelSet::standardChannels(space, alpha), type);
    // The count includes alpha, so with RGB and alpha the callback sees k from 0 to 3, alpha being
    // the last.
    const int c = format.pixelSize() / int(sizeof(T));
    std::vector<T> data(std::size_t(w) * h * c);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < c; ++k)
                data[(std::size_t(y) * w + x) * c + k] = value(x, y, k);
    setData(plane, plane.rect(), data.data(), unsigned(w * format.pixelSize()), format);
    return plane;
}

/// Saves `plane` through `codec` with a request it made; `adjust` edits the
/// request first. The file's bytes, or empty on failure.
inline QByteArray SaveBytes(const FileFormatBase& codec, const PixelPlane& plane, bool alpha,
                            const std::function<void(FileSaveOptionsBase&)>& adjust = {},
                            const shared_ptr<MetaData>& metadata = {}, bool* ok = nullptr)
{
    const ColorSpace space = SpaceOf(plane);
    CapsFlags present = alpha ? CapsFlags(CapAlpha) : CapsFlags();
    if (plane.profile())
        present |= CapProfile;
    // The options are created for what the plane holds, while the SetUsed calls below choose what
    // goes into the file.
    SmartPtr<FileSaveOptionsBase> request =
        codec.CreateSaveOptions(space, static_cast<ChannelType>(plane.colorChannelType()), plane.size(), present, {});
    request->SetUsedAlpha(alpha);
    request->SetUsedProfile(true);
    request->plane = plane;
    request->metadata = metadata;
    // Runs after the defaults, so it can override them, but before the device is set, so a device
    // assigned here would be replaced.
    if (adjust)
        adjust(*request);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    request->device = &buffer;
    const bool saved = codec.Save(request, nullptr);
    if (ok)
        *ok = saved;
    buffer.close();
    // Bytes written before a failure are dropped; `ok` tells a failure from a save that wrote
    // nothing.
    return saved ? bytes : QByteArray();
}

} // namespace CodecTest
