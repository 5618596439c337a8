/*
 * Runs one PNG read or write over a QIODevice through libpng, and turns libpng's errors into
 * FileFormatError. The object's address is registered with libpng as both I/O and error pointer,
 * so the static callbacks can find the device and the message buffer. A read first loads the
 * chunks before the image data, since size, depth and palette are taken from them, and then makes
 * one image read. That read fixes the row transformations in PrepareRead and leaves the rows to
 * Dispatch.
 */
#include "codecs/PngFileStruct.h"

#include "fileformat/FileFormatError.h"
#include "fileformat/FileFormatTexts.h"
#include "fileformat/ImageSizeCheck.h"

#include <QIODevice>

#include <cstring>

namespace Tavil::Document::FileFormat {

namespace {

// Chunks this reader never looks at. libpng buffers each of them whole, as
// long as its header says, before reading a byte of it (the chunk size cap
// only warns on read), so they are skipped in small pieces instead: a
// declared length costs no more than the bytes really there.
constexpr png_byte kUnusedChunks[] = "tEXt\0zTXt\0iTXt\0sPLT\0pCAL\0sCAL\0eXIf\0tIME\0hIST\0oFFs";
// Each name takes five bytes with its NUL, the last one using the literal's own terminator: 50 / 5
// = 10 names.
constexpr int kUnusedChunkCount = int(sizeof(kUnusedChunks) / 5);

// libpng's own limits follow the file layer's size check. The cap bounds
// what libpng still buffers by a declared size: an iCCP profile and unknown
// chunks kept for the caller (none are).
void ApplyLimits(png_structp png)
{
    png_set_user_limits(png, png_uint_32(kMaxImageDimension), png_uint_32(kMaxImageDimension));
    // 64 << 20 is 67,108,864 bytes, applied to each chunk rather than to the file.
    png_set_chunk_malloc_max(png, png_alloc_size_t(64) << 20);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kUnusedChunks, kUnusedChunkCount);
}

} // namespace

PngFileStruct::PngFileStruct(QIODevice* dev) : device(dev), writing(false)
{
    png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, UserErrorFn, nullptr);
    if (png)
        info = png_create_info_struct(png);
    if (!png || !info) {
        // The destructor does not run when a constructor throws, so the structure is released
        // here. No info structure can exist on this path, hence the null arguments.
        png_destroy_read_struct(png ? &png : nullptr, nullptr, nullptr);
        throw FileFormatError(FileFormatText("Can not create PngFileStruct!"));
    }
    png_set_read_fn(png, this, ReadDataFn);
    ApplyLimits(png);
    // Known-incorrect sRGB profiles are the file's business: keep them.
    png_set_option(png, PNG_SKIP_sRGB_CHECK_PROFILE, PNG_OPTION_ON);
    if (device)
        device->seek(0);
}

PngFileStruct::PngFileStruct(QIODevice* dev, bool) : device(dev), writing(true)
{
    png = png_create_write_struct(PNG_LIBPNG_VER_STRING, this, UserErrorFn, nullptr);
    if (png)
        info = png_create_info_struct(png);
    if (!png || !info) {
        png_destroy_write_struct(png ? &png : nullptr, nullptr);
        throw FileFormatError(FileFormatText("Can not create PngFileStruct!"));
    }
    png_set_write_fn(png, this, WriteDataFn, nullptr);
    png_set_option(png, PNG_SKIP_sRGB_CHECK_PROFILE, PNG_OPTION_ON);
    if (device)
        device->seek(0);
}

PngFileStruct::~PngFileStruct()
{
    if (!png)
        return;
    if (writing)
        png_destroy_write_struct(&png, &info);
    else
        png_destroy_read_struct(&png, &info, nullptr);
}

// libpng expects exactly `length` bytes, while a device may deliver fewer per call, so the loop
// collects them. An end or error before that ends in the error jump.
void PngFileStruct::ReadDataFn(png_structp png, png_bytep buffer, size_t length)
{
    auto* self = static_cast<PngFileStruct*>(png_get_io_ptr(png));
    size_t done = 0;
    while (done < length) {
        const qint64 got = self->device->read(reinterpret_cast<char*>(buffer) + done, qint64(length - done));
        if (got <= 0)
            png_error(png, "Read Error");
        done += size_t(got);
    }
}

void PngFileStruct::WriteDataFn(png_structp png, png_bytep data, size_t length)
{
    auto* self = static_cast<PngFileStruct*>(png_get_io_ptr(png));
    if (self->device->write(reinterpret_cast<const char*>(data), qint64(length)) != qint64(length))
        png_error(png, "Write Error");
}

void PngFileStruct::UserErrorFn(png_structp png, png_const_charp message)
{
    auto* self = static_cast<PngFileStruct*>(png_get_error_ptr(png));
    if (self) {
        // The text is copied before the jump because libpng may have built it in a stack frame the
        // jump discards. At most 255 characters are kept; strncpy leaves a longer message
        // unterminated, so the NUL is set by hand.
        std::strncpy(self->m_message, message ? message : "", sizeof(self->m_message) - 1);
        self->m_message[sizeof(self->m_message) - 1] = '\0';
    }
    png_longjmp(png, 1);
}

void PngFileStruct::FailWithLibpngMessage()
{
    qCritical("%s", m_message);
    throw FileFormatError(FileFormatText("libpng error!"));
}

bool PngFileStruct::ReadSignatureAndInfo()
{
    unsigned char signature[8];
    qint64 got = 0;
    while (got < 8) {
        const qint64 n = device->read(reinterpret_cast<char*>(signature) + got, 8 - got);
        if (n <= 0)
            break;
        got += n;
    }
    // A short or foreign file is an ordinary "not PNG" answer, while damage in the later chunks
    // throws.
    if (got != 8 || png_sig_cmp(signature, 0, 8) != 0)
        return false;
    Guarded([&] {
        // Tells libpng the signature is already consumed; otherwise it would look for it in the
        // first chunk's bytes.
        png_set_sig_bytes(png, 8);
        png_read_info(png, info);
    });
    return true;
}

void PngFileStruct::ReadInfo()
{
    Guarded([&] { png_read_info(png, info); });
}

bool PngFileStruct::IsGrayPalette() const
{
    png_colorp palette = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &palette, &count) == 0 || !palette)
        return false;
    const int depth = png_get_bit_depth(png, info);
    const int n = 1 << depth;
    // For 2 bits n is 4 and the step 85, giving the ramp 0, 85, 170, 255. A shorter palette is
    // compared only as far as it goes.
    const int step = 255 / (n - 1);
    for (int i = 0; i < std::min(n, count); ++i) {
        const int gray = i * step;
        if (palette[i].red != gray || palette[i].green != gray || palette[i].blue != gray)
            return false;
    }
    return true;
}

// Takes the largest factor that still leaves either side long enough. For 1000 x 600 and size 200,
// 8 gives 125 x 75, too small, and 4 gives 250 x 150, so the result is 4.
unsigned PngFileStruct::ReductionFactor(unsigned width, unsigned height, unsigned size)
{
    for (unsigned f = 8; f >= 2; f /= 2)
        if (width / f >= size || height / f >= size)
            return f;
    return 1;
}

void PngFileStruct::PrepareRead()
{
    Guarded([&] {
        // PNG stores 16-bit samples high byte first. The swap has to be requested before
        // png_read_update_info, which settles the row layout.
        if (png_get_bit_depth(png, info) == 16)
            png_set_swap(png);
        png_read_update_info(png, info);
    });
}

void PngFileStruct::ReadImage(DataStorage::PixelPlane& image, DataStorage::PixelPlane& preview, unsigned minSize,
                              DataStorage::ProgressData* progress)
{
    const unsigned factor =
        ReductionFactor(png_get_image_width(png, info), png_get_image_height(png, info), minSize);
    PrepareRead();
    Dispatch(image, &preview, factor, progress);
    // Reads on through the end chunk, so damage after the pixels still makes the read fail.
    Guarded([&] { png_read_end(png, nullptr); });
}

void PngFileStruct::ReadImage(DataStorage::PixelPlane& image, DataStorage::ProgressData* progress)
{
    ReadScaledImage(image, 1, progress);
    Guarded([&] { png_read_end(png, nullptr); });
}

// Does not call png_read_end, since a reduced read may stop before the last row; the full read
// above adds that call itself.
void PngFileStruct::ReadScaledImage(DataStorage::PixelPlane& image, unsigned factor,
                                    DataStorage::ProgressData* progress)
{
    PrepareRead();
    Dispatch(image, nullptr, factor, progress);
}

} // namespace Tavil::Document::FileFormat
