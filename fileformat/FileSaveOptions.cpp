/*
 * Builds one save request per format from the stored choices and the image at hand. Each
 * constructor loads the options first, then derives the fields that depend on them and on the
 * colour space or channel type, and attaches the panel last, so that the panel is built from
 * finished values. Each destructor writes the choices back while the derived fields still exist;
 * the base destructor deletes a panel without a parent only after that. Derived values such as bit
 * depth are not stored.
 */
#include "fileformat/FileSaveOptions.h"

#include "fileformat/FileOptionsStore.h"
#include "fileformat/SaveOptionsBMP.h"
#include "fileformat/SaveOptionsJpeg.h"
#include "fileformat/SaveOptionsPNG.h"
#include "fileformat/SaveOptionsTiff.h"

#include <QApplication>
#include <QThread>

namespace Tavil::Document::FileFormat {

using namespace DataStorage;

namespace {

// A panel is a widget: only the GUI thread of a widget application builds
// one. Requests made elsewhere (a tool without widgets) go without.
template <class Panel, class Request>
void AttachPanel(Request* request)
{
    // The cast gives null both without an application object and with one that has no widgets. The
    // request then keeps a null panel, which the base destructor accepts.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app && QThread::currentThread() == app->thread())
        request->panel = new Panel(request);
}

} // namespace

// --- BMP ---

FileSaveOptionsBMP::FileSaveOptionsBMP(const FileFormatBase* owner, ColorSpace space, ChannelType, CapsFlags present,
                                       LostFlags lost)
    : FileSaveOptionsBase(owner, present, lost), colorSpace(space)
{
    LoadOptions();
    // Alpha left out is flattened, never dropped as it is: the same rule as
    // the panel's alpha box, so a request without a panel agrees with it.
    UpdateLostAlpha(*this);
    UpdateBitsPerPixel();
    // Must be settled before the panel is attached. A stored "Compress" of true, perhaps left by
    // an indexed image, is switched off for an RGB one.
    canCompress = space == ColorSpace_Gray || space == ColorSpace_Indexed;
    if (!canCompress)
        compress = false;
    AttachPanel<SaveOptionsBMP>(this);
}

// Reads the present and used alpha flags, so it has to run after LoadOptions() and again whenever
// the choice about alpha changes; the field does not follow by itself.
void FileSaveOptionsBMP::UpdateBitsPerPixel()
{
    switch (colorSpace) {
    case ColorSpace_Gray: bitsPerPixel = ActualUsedAlpha() ? 32 : 8; break;
    case ColorSpace_Indexed: bitsPerPixel = 8; break;
    case ColorSpace_RGB: bitsPerPixel = ActualUsedAlpha() ? 32 : 24; break;
    default: bitsPerPixel = 0; break;
    }
}

FileSaveOptionsBMP::~FileSaveOptionsBMP()
{
    // Runs on the last release whether or not anything was saved. With two BMP requests alive, the
    // one destroyed last decides what is stored.
    SaveOptions();
}

void FileSaveOptionsBMP::LoadOptions()
{
    // Without a store the fields keep their initial values and no used flag is set, so UsedAlpha()
    // is false and alpha in the image counts as lost.
    if (!FileOptionsStore())
        return;
    SetUsedAlpha(ReadFileOption("BMP", "UsedAlpha", true));
    compress = ReadFileOption("BMP", "Compress", false);
    flipped = ReadFileOption("BMP", "Flipped", false);
}

void FileSaveOptionsBMP::SaveOptions()
{
    WriteFileOption("BMP", "UsedAlpha", UsedAlpha());
    WriteFileOption("BMP", "Compress", compress);
    WriteFileOption("BMP", "Flipped", flipped);
}

// --- JPEG ---

FileSaveOptionsJpeg::FileSaveOptionsJpeg(const FileFormatBase* owner, ColorSpace space, ChannelType,
                                         CapsFlags present, LostFlags lost)
    : FileSaveOptionsBase(owner, present, lost)
{
    LoadOptions();
    // Taken from the image and never stored; spaces other than Gray and CMYK, Indexed included,
    // get 2.
    colorModel = space == ColorSpace_Gray ? 1 : space == ColorSpace_CMYK ? 4 : 2;
    AttachPanel<SaveOptionsJpeg>(this);
}

FileSaveOptionsJpeg::~FileSaveOptionsJpeg()
{
    SaveOptions();
}

void FileSaveOptionsJpeg::LoadOptions()
{
    if (!FileOptionsStore())
        return;
    SetUsedProfile(ReadFileOption("Jpeg", "UsedProfile", true));
    SetUsedExif(ReadFileOption("Jpeg", "UsedExif", true));
    // JPEG keeps no alpha: lost alpha is flattened by the data conversion.
    SetUsedAlpha(true);
    quality = ReadFileOptionUnsigned("Jpeg", "Quality", 100);
    // One upper bound is enough because the value is unsigned: a stored -5 arrives as 4294967291
    // and also ends at 100, while 0 passes.
    if (quality > 100)
        quality = 100;
}

void FileSaveOptionsJpeg::SaveOptions()
{
    WriteFileOption("Jpeg", "UsedProfile", UsedProfile());
    WriteFileOption("Jpeg", "UsedExif", UsedExif());
    WriteFileOption("Jpeg", "Quality", quality);
}

// --- PNG ---

FileSaveOptionsPNG::FileSaveOptionsPNG(const FileFormatBase* owner, ColorSpace space, ChannelType type,
                                       CapsFlags present, LostFlags lost)
    : FileSaveOptionsBase(owner, present, lost), colorSpace(space)
{
    LoadOptions();
    // Only 16-bit channels give 16; float and double images get 8 like 8-bit ones.
    bitDepth = type == Type_16bit ? 16 : 8;
    UpdateColorType();
    AttachPanel<SaveOptionsPNG>(this);
}

FileSaveOptionsPNG::~FileSaveOptionsPNG()
{
    SaveOptions();
}

// Uses the PNG colour types, where kept alpha adds 4: gray goes from 0 to 4 and truecolour from 2
// to 6. Indexed stays 3 whatever the alpha choice. Call it again after that choice changes.
void FileSaveOptionsPNG::UpdateColorType()
{
    if (colorSpace == ColorSpace_Gray)
        colorType = ActualUsedAlpha() ? 4 : 0;
    else if (colorSpace == ColorSpace_Indexed)
        colorType = 3;
    else
        colorType = ActualUsedAlpha() ? 6 : 2;
}

void FileSaveOptionsPNG::LoadOptions()
{
    if (!FileOptionsStore())
        return;
    SetUsedAlpha(ReadFileOption("PNG", "UsedAlpha", true));
    SetUsedProfile(ReadFileOption("PNG", "UsedProfile", true));
    interlaced = ReadFileOption("PNG", "Interlaced", false);
    resolution = ReadFileOption("PNG", "Resolution", false);
    // Signed on purpose: a stored negative level passes, the panel's spin
    // box brings it into range.
    compression = static_cast<std::int32_t>(ReadFileOptionUnsigned("PNG", "Compression", 6));
    // Only the top is limited: 12 becomes 9, while a stored -1 comes back from its unsigned form
    // as -1.
    if (compression > 9)
        compression = 9;
}

void FileSaveOptionsPNG::SaveOptions()
{
    WriteFileOption("PNG", "UsedAlpha", UsedAlpha());
    WriteFileOption("PNG", "UsedProfile", UsedProfile());
    WriteFileOption("PNG", "Interlaced", interlaced);
    WriteFileOption("PNG", "Resolution", resolution);
    WriteFileOption("PNG", "Compression", compression);
}

// --- TIFF ---

FileSaveOptionsTiff::FileSaveOptionsTiff(const FileFormatBase* owner, ColorSpace space, ChannelType type,
                                         const Detail::SizeT<int>& size, CapsFlags present, LostFlags lost)
    : FileSaveOptionsBase(owner, present, lost), colorSpace(space)
{
    // Multiplied in 64 bits because 50000 x 50000 is 2500000000, more than an int holds. An image
    // of 2500 x 2000 is just over the limit, one of 2499 x 2000 is under it. The division check
    // below needs this result.
    wholeAllowed = qint64(size.width) * qint64(size.height) <= 4999999;
    LoadOptions();
    // Also without a store: a large image is never asked for in one piece.
    if (division == 0 && !wholeAllowed)
        division = 1;
    // The fifth bit is set for 8-bit channels only; other types are left with the lower four.
    allowedCompressions = type == Type_8bit ? 0x1F : 0x0F;
    switch (type) {
    case Type_16bit: bitsPerSample = 16; break;
    case Type_float: bitsPerSample = 32; break;
    case Type_double: bitsPerSample = 64; break;
    default: bitsPerSample = 8; break;
    }
    AttachPanel<SaveOptionsTiff>(this);
}

FileSaveOptionsTiff::~FileSaveOptionsTiff()
{
    SaveOptions();
}

void FileSaveOptionsTiff::LoadOptions()
{
    if (!FileOptionsStore())
        return;
    SetUsedAlpha(ReadFileOption("Tiff", "UsedAlpha", true));
    SetUsedProfile(ReadFileOption("Tiff", "UsedProfile", true));
    SetUsedExif(ReadFileOption("Tiff", "UsedExif", true));
    invertGray = ReadFileOption("Tiff", "InvertGray", false);

    planar = static_cast<std::uint16_t>(ReadFileOptionUnsigned("Tiff", "Planar", 1));
    // Values outside the known set fall back to the default, here and for compression and byte
    // order below, so a damaged store cannot pass an unknown TIFF tag value on.
    if (planar != 1 && planar != 2)
        planar = 1;
    quality = ReadFileOptionUnsigned("Tiff", "Quality", 100);
    if (quality > 100)
        quality = 100;
    compression = static_cast<std::uint16_t>(ReadFileOptionUnsigned("Tiff", "Compression", 1));
    if (compression != 1 && compression != 5 && compression != 7 && compression != 32773 && compression != 32946)
        compression = 1;
    const quint32 storedDivision = ReadFileOptionUnsigned("Tiff", "Division", 0);
    // Compared while still unsigned, so a stored -1 (4294967295) also becomes 0. The constructor
    // then turns 0 into 1 for an image too large to go in one piece.
    division = storedDivision > 2 ? 0 : static_cast<std::int32_t>(storedDivision);
    byteOrder = static_cast<std::uint16_t>(ReadFileOptionUnsigned("Tiff", "Format", 0x4949));
    // The two TIFF byte-order marks: "II" for little-endian and "MM" for big-endian.
    if (byteOrder != 0x4949 && byteOrder != 0x4D4D)
        byteOrder = 0x4949;
    // TIFF tile sides are multiples of 16, so clearing the low four bits rounds down: 100 becomes
    // 96, and 64 stays.
    tileWidth = ReadFileOptionUnsigned("Tiff", "TileWidth", 64) & ~15u;
    tileHeight = ReadFileOptionUnsigned("Tiff", "TileHeight", 64) & ~15u;
    rowsPerStrip = ReadFileOptionUnsigned("Tiff", "RowsPerStrip", 20);
}

void FileSaveOptionsTiff::SaveOptions()
{
    WriteFileOption("Tiff", "UsedAlpha", UsedAlpha());
    WriteFileOption("Tiff", "UsedProfile", UsedProfile());
    WriteFileOption("Tiff", "UsedExif", UsedExif());
    WriteFileOption("Tiff", "InvertGray", invertGray);
    WriteFileOption("Tiff", "Planar", int(planar));
    WriteFileOption("Tiff", "Quality", quality);
    WriteFileOption("Tiff", "Compression", int(compression));
    WriteFileOption("Tiff", "Division", division);
    WriteFileOption("Tiff", "Format", int(byteOrder));
    WriteFileOption("Tiff", "TileWidth", tileWidth);
    WriteFileOption("Tiff", "TileHeight", tileHeight);
    WriteFileOption("Tiff", "RowsPerStrip", rowsPerStrip);
}

} // namespace Tavil::Document::FileFormat
