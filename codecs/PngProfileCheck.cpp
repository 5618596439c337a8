/*
 * Finds out in advance whether libpng accepts a profile, by setting it on a throwaway write struct
 * for a 1x1 image and then asking whether the iCCP chunk is there. The profile overload derives
 * the bytes and keyword and passes them to the overload that runs the trial. No row or chunk is
 * ever written, so the trial needs no output device.
 */
#include "codecs/PngProfileCheck.h"

#include <QBuffer>

#include <png.h>

#include <csetjmp>

namespace Tavil::Document::FileFormat {

namespace {

// libpng requires its error handler not to return, so this jumps back to the setjmp in
// SetUnderSetjmp and drops the message.
[[noreturn]] void ProbeError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void ProbeWarning(png_structp, png_const_charp) {}

// Nothing with a destructor in this frame: libpng's error jumps here.
bool SetUnderSetjmp(png_structp png, png_infop info, int colorType, png_const_charp name, png_const_bytep data,
                    png_uint_32 length)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    // The header has to come first: the profile's colour space is checked against the colour type
    // it sets.
    png_set_IHDR(png, info, 1, 1, 8, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    png_set_iCCP(png, info, name, PNG_COMPRESSION_TYPE_BASE, data, length);
    return true;
}

} // namespace

QByteArray PngProfileKeyword(const CMM::cProfile& profile)
{
    const QString* description = nullptr;
    QByteArray name;
    if (profile.GetTag<QString>(icSigProfileDescriptionTag, description) && description) {
        for (unsigned char c : description->toLatin1()) {
            // A space (32) counts as unprintable here, so the branch below folds it, and any run
            // of control characters, into one space.
            const bool printable = (c >= 33 && c <= 126) || c >= 161;
            if (printable)
                name.append(char(c));
            else if (!name.isEmpty() && !name.endsWith(' '))
                name.append(' ');
        }
        // Trimmed after the cut, since character 79 may be a space.
        name = name.left(79).trimmed();
    }
    return name.isEmpty() ? QByteArray("ICC profile") : name;
}

QByteArray PngProfileBytes(const CMM::cProfile& profile)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    profile.Save(buffer);
    return buffer.data();
}

bool PngTakesProfile(const CMM::cProfile& profile, int colorType)
{
    return PngTakesProfile(PngProfileBytes(profile), PngProfileKeyword(profile), colorType);
}

bool PngTakesProfile(const QByteArray& icc, const QByteArray& name, int colorType)
{
    if (icc.isEmpty() || name.isEmpty())
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, ProbeError, ProbeWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(png ? &png : nullptr, nullptr);
        return false;
    }
    // As the writer is set up.
    png_set_option(png, PNG_SKIP_sRGB_CHECK_PROFILE, PNG_OPTION_ON);
    const bool set = SetUnderSetjmp(png, info, colorType, name.constData(),
                                    reinterpret_cast<png_const_bytep>(icc.constData()), png_uint_32(icc.size()));
    // libpng can also turn a profile down with a mere warning and return normally, so the chunk's
    // presence decides.
    const bool taken = set && png_get_valid(png, info, PNG_INFO_iCCP) != 0;
    png_destroy_write_struct(&png, &info);
    return taken;
}

} // namespace Tavil::Document::FileFormat
