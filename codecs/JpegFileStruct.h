#pragma once
// The libjpeg client object of the file layer: one decompressor (a reader)
// or one compressor (a writer), its error manager, and the source or
// destination that connects libjpeg to a device, a memory copy or a region
// of another file's stream. The JPEG codec, the TIFF codec and the tag
// reader's image list build readers over JPEG data.
//
// libjpeg errors never unwind through libjpeg's C frames: error_exit copies
// the message into a fixed buffer and longjmps back into Call, whose frame
// holds nothing with a destructor; Call then throws FileFormatError in C++.
// Every libjpeg entry point of this program therefore runs through Call.
// Callbacks (sources, destination, marker readers) never throw.
//
// One object belongs to one call on one thread.

#include "fileformat/ImageSizeCheck.h"
#include "metadata/BaseReadWrite.h"
#include "metadata/MetaData.h"

#include "cmm/Profile.h"
#include "core/PixelPlane.h"
#include "core/ProgressData.h"
#include "core/SmartPtr.h"

#include <QByteArray>
#include <QImage>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

#include <jpeglib.h>

class QIODevice;

namespace Tavil::Document::FileFormat {

class MyJpegSourceMgr;
class my_jpeg_destination_mgr;
class MemFileStruct;
class MemIfdStruct;
class PDataNode;

/// libjpeg's error manager with the jump target of the running Call and the
/// text of the last error.
struct JpegErrorManager {
    jpeg_error_mgr pub;
    /// Watches the scans a decode meets; past maxScans the decode fails.
    jpeg_progress_mgr progress;
    int maxScans;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    /// Set by the destination when the device took fewer bytes than given.
    bool writeFailed;
};

class JpegFileStruct : public BaseReadWrite {
public:
    /// A reader over the device, moved to position 0. The flag is unused.
    /// A null device throws "Can not create JpegFileStruct!".
    JpegFileStruct(QIODevice* device, bool unused);
    /// A reader over `stream` from `offset` to the end of the stream (the
    /// JPEG's own end is its EOI marker). The stream is not owned.
    JpegFileStruct(BaseReadWrite* stream, quint32 offset);
    /// A reader over a private copy of the bytes.
    JpegFileStruct(const unsigned char* data, quint32 size);
    explicit JpegFileStruct(const std::vector<unsigned char>& data);
    /// A writer to the device, from position 0. A null device throws.
    explicit JpegFileStruct(QIODevice* device);
    ~JpegFileStruct() override;

    /// The libjpeg objects, for direct use between Calls; null in the other kind.
    jpeg_decompress_struct* Decompressor() const noexcept { return m_decompress.get(); }
    jpeg_compress_struct* Compressor() const noexcept { return m_compress.get(); }
    /// The reader's source with its marker buffers; null in a writer.
    MyJpegSourceMgr* Source() const noexcept { return m_source.get(); }

    /// Runs `fn` (calls into libjpeg). A libjpeg error becomes FileFormatError
    /// with libjpeg's message; a failed device write becomes "Write error!".
    template <class Fn>
    void Call(Fn&& fn)
    {
        if (!callGuarded(m_error, fn))
            throwLibraryError();
    }

    /// jpeg_read_header through Call: JPEG_HEADER_OK, JPEG_HEADER_TABLES_ONLY ...
    int ReadHeader(bool requireImage);

    // The underlying stream, past libjpeg's input buffer.
    quint8 GetChar() override;
    bool Seek(quint32 position) override;
    quint32 Position() override;

    // --- Decoding -------------------------------------------------------

    /// Decodes the image (its header read, no decompression started) into
    /// `plane` at 1/`scale`, 8-bit Gray, RGB or CMYK (plus opaque Alpha when
    /// asked), turned upright by the EXIF orientation while the rows arrive.
    /// The size is checked for `purpose` before anything is allocated.
    void ReadScaledImage(DataStorage::PixelPlane& plane, unsigned scale, bool withAlpha, unsigned orientation,
                         DataStorage::ProgressData* progress, DecodePurpose purpose = DecodePurpose::FullLoad);
    void ReadImage(DataStorage::PixelPlane& plane, unsigned orientation, DataStorage::ProgressData* progress)
    {
        ReadScaledImage(plane, 1, true, orientation, progress);
    }

    // --- Loaders over the marker buffers, after the header --------------

    /// The APP2 chunks reassembled into a new profile; false when there are
    /// none or they do not load (the pointer then holds the unloaded profile).
    bool LoadICCProfile(SmartPtr<CMM::cProfile>& profile);
    /// The profile of "/IFD0/EXIF" "InterColorProfile"; a failed load empties
    /// the pointer.
    bool LoadExifICCProfile(const shared_ptr<MetaData>& metadata, SmartPtr<CMM::cProfile>& profile) const;
    /// "IFD0" "Orientation", 1 when absent.
    static unsigned GetOrientation(const shared_ptr<MetaData>& metadata);
    /// The EXIF thumbnail ("/IFD1" "JPEGInterchangeFormatArray") as an image
    /// of at most maxSize, when its longer side reaches maxSize, turned
    /// upright by the file's orientation. A damaged thumbnail throws.
    bool LoadExifThumbnail(const shared_ptr<MetaData>& metadata, QImage& image, unsigned maxSize) const;

    // --- Writing segments, between jpeg_start_compress and the first row -

    /// The profile as APP2 "ICC_PROFILE" chunks of at most 65,519 bytes.
    /// More than 255 chunks cannot be numbered: throws before writing any.
    void WriteProfile(const unsigned char* data, quint32 length);
    /// The "IPTC" section as one Photoshop APP13 segment; nothing when empty.
    void WriteIPTC(const shared_ptr<MetaData>& metadata);
    /// The "IFD0" section and its subsections as one APP1 EXIF segment.
    /// Renews "/IFD0" "DateTime" and "/IFD0/EXIF" "DateTimeOriginal" in the
    /// store when it has "/STD".
    void WriteExif(shared_ptr<MetaData>& metadata);

    // The EXIF block writer's steps; `out` and the blocks use this object's
    // byte order.
    void SaveTiffTags(shared_ptr<MetaData>& metadata, MemFileStruct& out);
    unsigned SaveTiffIfd(const MetaDataSection& section, MemIfdStruct& out, quint32 next);
    quint32 WriteIfdTag(const QByteArray& shortName, MemIfdStruct& sub, MemFileStruct& entries, MemIfdStruct& data);
    quint32 WriteTag(const PDataNode& node, MemFileStruct& entries, MemIfdStruct& data);
    static bool ValueToTag(const MetaDataSection::Entry& entry, PDataNode& node);

private:
    void createDecompressor();
    [[noreturn]] void throwLibraryError();

    template <class Fn>
    static bool callGuarded(JpegErrorManager& error, Fn& fn)
    {
        // Nothing with a destructor may live in this frame: the jump skips it.
        if (setjmp(error.jump) != 0)
            return false;
        fn();
        return true;
    }

    JpegErrorManager m_error;
    std::unique_ptr<jpeg_decompress_struct> m_decompress;
    std::unique_ptr<jpeg_compress_struct> m_compress;
    std::unique_ptr<MyJpegSourceMgr> m_source;
    std::unique_ptr<my_jpeg_destination_mgr> m_destination;
};

/// The record-2 IIM datasets of an "IPTC" section (each list element one
/// record, "RecordVersion" as dataset 0), texts in the given encoding. The
/// JPEG and TIFF writers share it.
QByteArray IptcRecords(const MetaDataSection& section, QByteArray (*encode)(const QString&));

/// Width and height from the header of JPEG data in `stream` at `offset`,
/// or in `data`. False when the header holds no frame; libjpeg errors throw.
bool ReadJpegImageSize(BaseReadWrite* stream, quint32 offset, quint32& width, quint32& height);
bool ReadJpegImageSize(const QByteArray& data, quint32& width, quint32& height);

} // namespace Tavil::Document::FileFormat
