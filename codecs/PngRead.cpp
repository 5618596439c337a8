// The PNG reader's choices: which adapter and row loop an image needs, what
// the transparency chunks give the adapters, and the profile.

#include "codecs/PngRows.h"

#include "cmm/ToneCurve.h"
#include "codecs/ProfileWithIntent.h"
#include "core/MarkMonotones.h"
#include "fileformat/ImageSizeCheck.h"

namespace Tavil::Document::FileFormat {

using namespace DataStorage;

namespace PngDetail {

// Collects tRNS and bKGD for the gray adapters. A gray palette image gets an alpha per palette
// entry in trnsAlpha, while a true gray image gets the one gray level that tRNS marks as
// transparent.
GrayTransparency ReadGrayTransparency(const PngFileStruct& file)
{
    GrayTransparency t;
    const int colorType = png_get_color_type(file.png, file.info);
    t.palette = colorType == PNG_COLOR_TYPE_PALETTE;
    t.alphaSample = colorType == PNG_COLOR_TYPE_GRAY_ALPHA;
    png_bytep alphas = nullptr;
    int count = 0;
    png_color_16p color = nullptr;
    if (png_get_tRNS(file.png, file.info, &alphas, &count, &color) != 0) {
        t.trns = true;
        if (t.palette) {
            t.trnsCount = unsigned(std::clamp(count, 0, 256));
            for (unsigned i = 0; alphas && i < t.trnsCount; ++i)
                t.trnsAlpha[i] = alphas[i];
        } else if (color) {
            // The level is in the file's own sample range, for example 0 to 3 at bit depth 2, and
            // is not scaled to 8 bits here.
            t.trnsGray = color->gray;
        }
    }
    png_color_16p background = nullptr;
    // Palette images are left out because their bKGD chunk names a palette entry, not a gray
    // level.
    if (!t.palette && png_get_bKGD(file.png, file.info, &background) != 0 && background) {
        t.bkgd = true;
        t.bkgdGray = background->gray;
    }
    return t;
}

ColorTransparency ReadColorTransparency(const PngFileStruct& file)
{
    ColorTransparency t;
    png_bytep alphas = nullptr;
    int count = 0;
    png_color_16p color = nullptr;
    if (png_get_tRNS(file.png, file.info, &alphas, &count, &color) != 0 && color) {
        t.trns = true;
        t.red = color->red;
        t.green = color->green;
        t.blue = color->blue;
    }
    png_color_16p background = nullptr;
    if (png_get_bKGD(file.png, file.info, &background) != 0 && background) {
        t.bkgd = true;
        t.bkgdRed = background->red;
        t.bkgdGreen = background->green;
        t.bkgdBlue = background->blue;
    }
    return t;
}

// Builds the palette in two steps: PLTE gives opaque colours, then tRNS overwrites the alpha of
// the leading entries. With 16 colours and 3 alphas, entries 3 to 15 stay at 255. Both counts are
// capped at 256, the size of the table.
std::array<Rgba8, 256> ReadPaletteTable(const PngFileStruct& file)
{
    std::array<Rgba8, 256> table{};
    png_colorp palette = nullptr;
    int count = 0;
    if (png_get_PLTE(file.png, file.info, &palette, &count) != 0 && palette) {
        for (int i = 0; i < std::min(count, 256); ++i)
            table[std::size_t(i)] = {palette[i].red, palette[i].green, palette[i].blue, 255};
    }
    png_bytep alphas = nullptr;
    int trnsCount = 0;
    png_color_16p color = nullptr;
    if (png_get_tRNS(file.png, file.info, &alphas, &trnsCount, &color) != 0 && alphas) {
        for (int i = 0; i < std::min(trnsCount, 256); ++i)
            table[std::size_t(i)].alpha = alphas[i];
    }
    return table;
}

} // namespace PngDetail

// Takes the first colour description found, in the order iCCP, sRGB, cHRM with optional gAMA.
// Without any of these `profile` is left as the caller passed it; gAMA alone is not enough, since
// no primaries come with it.
void PngFileStruct::ReadProfile(SmartPtr<CMM::cProfile>& profile) const
{
    png_charp name = nullptr;
    int compression = 0;
    png_bytep data = nullptr;
    png_uint_32 length = 0;
    if (png_get_iCCP(png, info, &name, &compression, &data, &length) != 0) {
        SmartPtr<CMM::cProfile> embedded(new CMM::cProfile);
        // An embedded profile that fails to load gives a null profile, and the sRGB and cHRM
        // chunks are not consulted instead.
        profile = data && embedded->Load(data, length) ? embedded : SmartPtr<CMM::cProfile>();
        return;
    }
    int intent = 0;
    if (png_get_sRGB(png, info, &intent) != 0) {
        // The clamp keeps the cast within the four ICC intents, 0 to 3.
        profile = DefaultRGBWithIntent(static_cast<icRenderingIntent>(std::clamp(intent, 0, 3)));
        return;
    }
    double wx, wy, rx, ry, gx, gy, bx, by;
    if (png_get_cHRM(png, info, &wx, &wy, &rx, &ry, &gx, &gy, &bx, &by) == 0)
        return;
    CMM::sCIExyY white;
    white.x = float(wx);
    white.y = float(wy);
    // cHRM stores only x and y, so the white point and the primaries get a luminance of 1.
    white.Y = 1.0f;
    CMM::sCIExyYTriple primaries;
    primaries.Red = {float(rx), float(ry), 1.0f};
    primaries.Green = {float(gx), float(gy), 1.0f};
    primaries.Blue = {float(bx), float(by), 1.0f};
    CMM::cGammaTable curves[3];
    double gamma = 0.0;
    if (png_get_gAMA(png, info, &gamma) != 0 && gamma > 0.0) {
        const float params[1] = {float(gamma)};
        // gAMA holds the encoding exponent, for example 0.45455 for 1/2.2, while a profile's curve
        // decodes, hence type -1 rather than 1.
        curves[0].Build(1024, -1, params);
    } else {
        // The sRGB curve of IEC 61966-2-1.
        const float params[5] = {2.4f, float(1.0 / 1.055), float(0.055 / 1.055), float(1.0 / 12.92), 0.04045f};
        curves[0].Build(1024, 4, params);
    }
    // The file has one gamma for the whole image, so the three channels share the curve.
    curves[1] = curves[0];
    curves[2] = curves[0];
    profile = CMM::cProfile::CreateRGB(&white, &primaries, curves);
}

// Picks the Processing instance by bit depth and by gray or colour. Depths below 8 are widened to
// 8-bit planes, 16 stays 16. With a preview, the image is read at full size and only the preview
// is reduced by `factor`; without one, the image itself is reduced.
void PngFileStruct::Dispatch(PixelPlane& image, PixelPlane* preview, unsigned factor, ProgressData* progress)
{
    const int colorType = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    const unsigned samples = png_get_channels(png, info);
    const bool palette = colorType == PNG_COLOR_TYPE_PALETTE;
    // A palette that IsGrayPalette accepts is read into a gray plane, which needs two channels
    // instead of four.
    const bool gray = palette ? IsGrayPalette() : (colorType & PNG_COLOR_MASK_COLOR) == 0;
    // A tRNS chunk makes the image transparent even when its colour type has no alpha channel.
    const bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;

    const qint64 width = png_get_image_width(png, info);
    const qint64 height = png_get_image_height(png, info);
    const qint64 f = factor ? factor : 1;
    const bool reduced = preview == nullptr && f > 1;
    const qint64 sampleBytes = depth == 16 ? 2 : 1;
    // Has to run before Processing, which allocates the planes. Sizes round up as they do there:
    // 1001 pixels at factor 8 give (1001 + 7) / 8 = 126. The channel count is 2 or 4 even for
    // opaque images, because the planes always carry alpha. The 64-bit types keep the sums from
    // overflowing.
    CheckImageSize(reduced ? (width + f - 1) / f : width, reduced ? (height + f - 1) / f : height,
                   (gray ? 2 : 4) * sampleBytes, reduced ? DecodePurpose::Thumbnail : DecodePurpose::FullLoad);
    CheckImageDataPresent(factor, preview != nullptr);

    const ColorSpace G = ColorSpace_Gray, C = ColorSpace_RGB;
    using U8 = unsigned char;
    using U16 = unsigned short;
    // In colour, depths 1, 2 and 4 can only be palette images, so just depth 8 has to tell palette
    // indices (one sample per pixel) from RGB or RGBA samples.
    switch (depth) {
    case 1:
        gray ? Processing<U8, PNGArray1Gray, Type_8bit, G>(image, preview, factor, alpha, progress)
             : Processing<U8, PNGArray1, Type_8bit, C>(image, preview, factor, alpha, progress);
        break;
    case 2:
        gray ? Processing<U8, PNGArray2Gray, Type_8bit, G>(image, preview, factor, alpha, progress)
             : Processing<U8, PNGArray2, Type_8bit, C>(image, preview, factor, alpha, progress);
        break;
    case 4:
        gray ? Processing<U8, PNGArray4Gray, Type_8bit, G>(image, preview, factor, alpha, progress)
             : Processing<U8, PNGArray4, Type_8bit, C>(image, preview, factor, alpha, progress);
        break;
    case 8:
        if (gray)
            Processing<U8, PNGArray8Gray, Type_8bit, G>(image, preview, factor, alpha, progress);
        else if (samples == 1)
            Processing<U8, PNGArray8palette, Type_8bit, C>(image, preview, factor, alpha, progress);
        else
            Processing<U8, PNGArray8, Type_8bit, C>(image, preview, factor, alpha, progress);
        break;
    case 16:
        gray ? Processing<U16, PNGArray16Gray, Type_16bit, G>(image, preview, factor, alpha, progress)
             : Processing<U16, PNGArray16, Type_16bit, C>(image, preview, factor, alpha, progress);
        break;
    default:
        // png_error does not return, so it is raised inside Guarded like the failures of other
        // libpng calls.
        Guarded([&] { png_error(png, "Read Error"); });
    }
    // Needs the finished pixels, so it follows Processing, which flushes its rows and fills the
    // alpha of opaque images before returning.
    markMonotones(image, image.rect());
}

} // namespace Tavil::Document::FileFormat
