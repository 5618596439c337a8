#pragma once
// One TIFF file on a QIODevice, bound to libtiff through client procedures
// (libtiff never touches the file system). The tag reader it derives from
// reads the same device through libtiff's procedures, so that the tag
// reader, an embedded-JPEG reader stacked on it and libtiff agree on the
// position.
//
// Each handle has its own discarding error and warning handlers (no
// process-wide libtiff state) and libtiff's single allocations are capped at
// the file layer's cap. Row and tile I/O failures throw the integer 0, which
// the codec's entry points report as "Unknown exception".
//
// One object serves one load, thumbnail, mask or save on one thread.

#include "codecs/JpegSizedTags.h"
#include "core/PixelPlane.h"
#include "core/ProgressData.h"
#include "fileformat/FileSaveOptionsBase.h"
#include "metadata/MetaData.h"
#include "metadata/TagsFileStruct.h"

#include <tiffio.h>

#include <vector>

class QIODevice;

namespace Tavil::Document::FileFormat {

class TiffFileStruct : public JpegSizedTags<TagsFileStruct> {
public:
    /// Opens the device's TIFF for reading; "Can not create TiffFileStruct!"
    /// for a null device or data libtiff does not take.
    explicit TiffFileStruct(QIODevice* device);
    /// Opens a new TIFF for writing in `byteOrder` (0x4D4D big-endian, any
    /// other value little-endian).
    TiffFileStruct(QIODevice* device, quint16 byteOrder);
    /// Closes the handle; a file being written is completed unless Close ran.
    ~TiffFileStruct() override;

    /// Writes the pending directory and closes the handle; "Write error!"
    /// when the directory or the data could not be written.
    void Close();

    TIFF* Handle() const noexcept { return m_tiff; }
    quint16 Compression() const noexcept { return m_compression; }
    quint16 PlanarConfig() const noexcept { return m_planar; }

    // Byte access for the tag reader and stacked readers, through libtiff's
    // procedures on the device.
    quint8 GetChar() override;
    bool Seek(quint32 position) override;
    qint64 ReadBuffer(void* buffer, quint32 length) override;
    qint64 ReadBuffer(void* buffer, quint32 length, quint32& position) override;

    /// One decoded row of a chunky image; false when it does not decode
    /// (the buffer is then unspecified). Subsampled (JPEG YCbCr) rows come
    /// from a decoded strip kept between calls.
    bool ReadScanline(void* buffer, unsigned row);
    /// One row of one sample plane; throws 0 when it does not decode.
    void ReadScanline(void* buffer, unsigned row, unsigned short sample);
    /// Throws 0 when libtiff refuses the row.
    void WriteScanline(void* buffer, unsigned row);
    void WriteScanline(void* buffer, unsigned row, unsigned short sample);

    /// One extra sample: unassociated alpha (colours are not premultiplied).
    void SetAlpha();
    void WriteProfile(const unsigned char* data, unsigned length);
    /// The embedded profile into `profile`; false when there is none (the
    /// argument unchanged) or it does not load (the argument reset).
    bool LoadICCProfile(SmartPtr<CMM::cProfile>& profile);

    // --- Reading (TiffRead.cpp) ---------------------------------------

    /// The current directory at full size, and a preview whose longer side
    /// is near `previewSize`.
    void ReadImage(DataStorage::PixelPlane& image, SmartPtr<CMM::cProfile>& profile,
                   DataStorage::PixelPlane& preview, unsigned previewSize, DataStorage::ProgressData* progress);
    /// Every factor-th pixel of the current directory.
    void ReadScaledImage(DataStorage::PixelPlane& image, unsigned factor, SmartPtr<CMM::cProfile>& profile,
                         DataStorage::ProgressData* progress);
    void ReadImage(DataStorage::PixelPlane& image, SmartPtr<CMM::cProfile>& profile,
                   DataStorage::ProgressData* progress)
    {
        ReadScaledImage(image, 1, profile, progress);
    }
    /// The smallest stored image whose longer side reaches `maxSize`
    /// (embedded JPEG first, the main image last); false when none reads.
    bool LoadThumbnail(DataStorage::PixelPlane& plane, unsigned maxSize, DataStorage::ProgressData* progress);

    /// The pixels of the current directory through the sample adapter
    /// `Array` into a plane of `space` with Alpha, upright by the
    /// Orientation tag: every factor-th pixel, or the whole image and, in the
    /// same pass, a preview of every step-th pixel (step 8, 4, 2 or 1, the
    /// largest that keeps a side at `previewSize`). Instantiated for the TIFF
    /// adapters in tiffpixels/TiffProcessing*.cpp.
    template <class T, class Array, DataStorage::ChannelType CT>
    void Processing(DataStorage::ColorSpace space, DataStorage::PixelPlane& image, unsigned factor,
                    DataStorage::ProgressData* progress);
    template <class T, class Array, DataStorage::ChannelType CT>
    void Processing(DataStorage::ColorSpace space, DataStorage::PixelPlane& image, DataStorage::PixelPlane& preview,
                    unsigned previewSize, DataStorage::ProgressData* progress);

    /// The colour space of the current directory; "Unsupported color
    /// space!" for photometrics this reader does not take. Sets the JPEG
    /// colour mode to RGB for JPEG YCbCr.
    DataStorage::ColorSpace DirectoryColorSpace();

    // --- Writing (TiffWrite.cpp) --------------------------------------

    /// DocumentName when there is metadata; no EXIF directory is written.
    void WriteExif(const shared_ptr<MetaData>& metadata);
    /// The "/IPTC" section as an IPTC block.
    void WriteIPTC(const shared_ptr<MetaData>& metadata);
    /// The IPTC block of the "/IPTC" section, padded to 4 bytes; empty when
    /// there is none.
    static QByteArray IptcBlock(const shared_ptr<MetaData>& metadata);

    template <class T, class Adapter>
    void SaveProcessing(const SmartPtr<FileSaveOptionsBase>& request, DataStorage::ColorSpace space,
                        const DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);

    // libtiff's client procedures; the client data is the object.
    static tmsize_t ReadProc(thandle_t client, void* buffer, tmsize_t size);
    static tmsize_t WriteProc(thandle_t client, void* buffer, tmsize_t size);
    static toff_t SeekProc(thandle_t client, toff_t offset, int whence);
    static int CloseProc(thandle_t client);
    static toff_t SizeProc(thandle_t client);
    static int MapProc(thandle_t client, void** base, toff_t* size);
    static void UnmapProc(thandle_t client, void* base, toff_t size);

private:
    void open(const char* mode);
    void readFallbackProfile(SmartPtr<CMM::cProfile>& profile);

    TIFF* m_tiff = nullptr;
    int m_cachedStrip = -1;
    std::vector<unsigned char> m_stripCache;
    quint16 m_compression = 1;
    quint16 m_planar = 1;
    bool m_writing = false;
};

} // namespace Tavil::Document::FileFormat
