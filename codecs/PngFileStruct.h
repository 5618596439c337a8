#pragma once
// One libpng read or write pass over a QIODevice.
//
// libpng reports errors by longjmp. No C++ exception and no object with a
// destructor may live across that jump, so every libpng call that can fail
// runs inside Guarded: a tiny frame with its own setjmp that returns a
// status. The error callback copies libpng's message into a fixed buffer
// and jumps back; Guarded then logs the message and throws "libpng error!".
// The I/O callbacks hold no C++ objects either.

#include "cmm/Profile.h"
#include "core/PixelPlane.h"
#include "core/ProgressData.h"
#include "fileformat/FileSaveOptionsBase.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>

class QIODevice;

namespace Tavil::Document::FileFormat {

class PngFileStruct {
public:
    /// A read structure; the device is sought to 0.
    explicit PngFileStruct(QIODevice* device);
    /// A write structure; the device is sought to 0.
    PngFileStruct(QIODevice* device, bool);
    ~PngFileStruct();
    PngFileStruct(const PngFileStruct&) = delete;
    PngFileStruct& operator=(const PngFileStruct&) = delete;

    /// Runs `call` (libpng calls only, nothing with a destructor); throws
    /// FileFormatError "libpng error!" when libpng reports an error.
    template <class Call>
    void Guarded(Call&& call)
    {
        if (!RunUnderSetjmp(png, call))
            FailWithLibpngMessage();
    }

    static void ReadDataFn(png_structp png, png_bytep buffer, size_t length);
    static void WriteDataFn(png_structp png, png_bytep data, size_t length);
    [[noreturn]] static void UserErrorFn(png_structp png, png_const_charp message);

    /// The signature (8 bytes) and the chunks up to the image data; false
    /// when the signature is not PNG's.
    bool ReadSignatureAndInfo();
    /// The chunks up to the image data, the signature not yet read.
    void ReadInfo();

    /// Whether the palette is the gray ramp of the bit depth.
    bool IsGrayPalette() const;
    /// From iCCP, else sRGB, else cHRM (with gAMA or the sRGB curve); else unchanged.
    void ReadProfile(SmartPtr<CMM::cProfile>& profile) const;

    /// The full image and a preview reduced so that one side stays at least minSize.
    void ReadImage(DataStorage::PixelPlane& image, DataStorage::PixelPlane& preview, unsigned minSize,
                   DataStorage::ProgressData* progress);
    void ReadImage(DataStorage::PixelPlane& image, DataStorage::ProgressData* progress);
    /// The image reduced by 1, 2, 4 or 8; the rest of the file is not read.
    void ReadScaledImage(DataStorage::PixelPlane& image, unsigned factor, DataStorage::ProgressData* progress);

    /// Bytes libpng inflates for the rows a read asks for: every row (and
    /// pass) of a whole read, else those of a read reduced by `factor`.
    std::uint64_t InflatedBytesNeeded(unsigned factor, bool wholeImage) const;
    /// Throws "libpng error!" when the rest of the device is too short to
    /// inflate to those bytes; called before any plane is allocated.
    void CheckImageDataPresent(unsigned factor, bool wholeImage);

    /// The reduction (8, 4, 2, else 1) that leaves one side at least `size` long.
    static unsigned ReductionFactor(unsigned width, unsigned height, unsigned size);

    /// Row loops (PngRows.h): the full image with a preview reduced by
    /// `factor` when `preview` is given, else the image reduced by `factor`.
    template <class T, class Array, DataStorage::ChannelType Type, DataStorage::ColorSpace Space>
    void Processing(DataStorage::PixelPlane& image, DataStorage::PixelPlane* preview, unsigned factor, bool alpha,
                    DataStorage::ProgressData* progress);
    template <class T, class Array>
    void SaveProcessing(const SmartPtr<FileSaveOptionsBase>& request, const DataStorage::PixelPlane& plane,
                        DataStorage::ProgressData* progress);

    void ReadRow(void* row) { Guarded([&] { png_read_row(png, static_cast<png_bytep>(row), nullptr); }); }
    void WriteRow(const void* row) { Guarded([&] { png_write_row(png, static_cast<png_const_bytep>(row)); }); }

    /// Memory an Adam7 read may hold for the even rows (half the image);
    /// larger images read rows back from the plane between passes instead.
    std::size_t interlacedRowBudget = std::size_t(256) << 20;

    png_structp png = nullptr;
    png_infop info = nullptr;
    QIODevice* device;
    bool writing;

private:
    template <class Call>
    static bool RunUnderSetjmp(png_structp png, Call& call)
    {
        // Nothing with a destructor in this frame: the jump lands here.
        if (setjmp(png_jmpbuf(png)))
            return false;
        call();
        return true;
    }
    [[noreturn]] void FailWithLibpngMessage();
    /// Which loop and adapter the image needs (after png_read_update_info).
    void Dispatch(DataStorage::PixelPlane& image, DataStorage::PixelPlane* preview, unsigned factor,
                  DataStorage::ProgressData* progress);
    void PrepareRead();

    char m_message[256] = {};
};

} // namespace Tavil::Document::FileFormat
