// Texel conversions, the single-colour check and software mip-maps: pure
// functions on buffers, no GL.

#include "view/Texture.h"

#include <QtGlobal>

#include <cstring>

namespace Tavil::GPU {

namespace {

// The bytes are copied with memcpy because a texel buffer carries no alignment promise for T; the
// copy is valid at any address, where reading through a cast pointer would not be.
template <class T>
T load(const unsigned char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class T>
void store(unsigned char* p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

} // namespace

// Source rows are taken as tightly packed, size.width texels each, while destination rows start
// dstPitch bytes apart. A format pair with no branch here is logged and leaves the destination
// untouched.
void ConvertTexture(void* dst, eTexFormat dstFormat, int dstPitch, const void* src, const Detail::SizeT<int>& size,
                    eTexFormat srcFormat)
{
    auto* out = static_cast<unsigned char*>(dst);
    const auto* in = static_cast<const unsigned char*>(src);
    const int srcPixel = TexPixelSize(srcFormat);
    const int dstPixel = TexPixelSize(dstFormat);
    // The row offset is widened before the multiplication, so a large image does not overflow int.
    // With width 100 and 4-byte texels, texel (3, 2) lies at (2 * 100 + 3) * 4 = 812 bytes.
    auto texel = [&](int x, int y) { return in + (static_cast<std::ptrdiff_t>(y) * size.width + x) * srcPixel; };
    auto target = [&](int x, int y) { return out + static_cast<std::ptrdiff_t>(y) * dstPitch + x * dstPixel; };
    auto each = [&](auto convert) {
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                convert(texel(x, y), target(x, y));
    };
    if (srcFormat == TexFmt_BGRX8 && dstFormat == TexFmt_BGRA8) {
        if (dst == src) {
            // In place the rows keep the caller's pitch: only the fourth byte
            // of each texel changes.
            for (int y = 0; y < size.height; ++y)
                for (int x = 0; x < size.width; ++x)
                    target(x, y)[3] = 0xFF;
            return;
        }
        each([](const unsigned char* s, unsigned char* d) { store<quint32>(d, load<quint32>(s) | 0xFF000000u); });
    } else if (srcFormat == TexFmt_A8 && dstFormat == TexFmt_L8A8) {
        // Alpha takes the high byte and luminance the low one, here full white: alpha 0x40 becomes
        // 0x40FF.
        each([](const unsigned char* s, unsigned char* d) { store<quint16>(d, quint16((s[0] << 8) | 0xFF)); });
    } else if (srcFormat == TexFmt_L8 && dstFormat == TexFmt_L8A8) {
        each([](const unsigned char* s, unsigned char* d) { store<quint16>(d, quint16(0xFF00 | s[0])); });
    } else if (srcFormat == TexFmt_A8 && dstFormat == TexFmt_BGRA8) {
        each([](const unsigned char* s, unsigned char* d) { store<quint32>(d, (quint32(s[0]) << 24) | 0x00FFFFFFu); });
    } else if (srcFormat == TexFmt_L8 && dstFormat == TexFmt_BGRA8) {
        // Multiplying by 0x010101 copies the grey into all three colour bytes: 0x80 gives
        // 0x808080, and with the opaque alpha 0xFF808080.
        each([](const unsigned char* s, unsigned char* d) { store<quint32>(d, 0xFF000000u | quint32(s[0]) * 0x010101u); });
    } else if (srcFormat == TexFmt_L8A8 && dstFormat == TexFmt_BGRA8) {
        each([](const unsigned char* s, unsigned char* d) {
            store<quint32>(d, (quint32(s[1]) << 24) | quint32(s[0]) * 0x010101u);
        });
    } else {
        qCritical("Unsupported convertion texture format (source: %d, destination: %d)\n", int(srcFormat),
                  int(dstFormat));
    }
}

// The result is 0 for mixed texels, 1 for a single colour, -1 for a single colour with zero alpha,
// and -2 when colours differ but every alpha examined is zero. The key is written only with a
// non-zero result, and the bits are read as packed rows without a pitch.
int CheckMonotone(std::uint32_t& key, const void* bits, const Detail::SizeT<int>& size, eTexFormat format)
{
    const auto* p = static_cast<const unsigned char*>(bits);
    const long long count = static_cast<long long>(size.width) * size.height;
    if (count <= 0)
        return 0;
    switch (format) {
    case TexFmt_A8:
    case TexFmt_L8: {
        // Compared in words of four texels; a shorter tail is not compared.
        const unsigned char first = p[0];
        const long long head = count < 4 ? count : 4;
        for (long long i = 1; i < head; ++i)
            if (p[i] != first)
                return 0;
        // The byte is repeated four times so that one comparison covers four texels.
        const quint32 word = quint32(first) * 0x01010101u;
        for (long long i = 4; i + 4 <= count; i += 4)
            if (load<quint32>(p + i) != word)
                return 0;
        if (format == TexFmt_L8) {
            key = word | 0xFF000000u;
            return 1;
        }
        // The key keeps alpha alone: 0x40 gives 0x40000000. Zero coverage reports -1, whereas the
        // L8 branch above is opaque and reports 1 even for black.
        key = word & 0xFF000000u;
        return first == 0 ? -1 : 1;
    }
    case TexFmt_L8A8: {
        const quint16 t0 = load<quint16>(p);
        const quint16 t1 = count > 1 ? load<quint16>(p + 2) : t0;
        const unsigned l0 = t0 & 0xFF, a0 = t0 >> 8, l1 = t1 & 0xFF, a1 = t1 >> 8;
        int result = -1;
        // Two different texels can still count as invisible, but only if both alphas are zero.
        if (t0 != t1) {
            if (a0 != 0 || a1 != 0)
                return 0;
            result = -2;
        }
        const long long words = count / 2;
        // A non-zero alpha gets here only when the first two texels are equal, so comparing whole
        // pairs with the first pair also compares the texels within each pair.
        if (a0 != 0) {
            const quint32 first = words > 0 ? load<quint32>(p) : 0;
            for (long long i = 1; i < words; ++i)
                if (load<quint32>(p + 4 * i) != first)
                    return 0;
            key = (quint32(a0) << 24) | quint32(l0) * 0x010101u;
            return 1;
        }
        const quint32 first = words > 0 ? load<quint32>(p) : 0;
        bool differs = false;
        for (long long i = 1; i < words; ++i) {
            const quint32 w = load<quint32>(p + 4 * i);
            if (!differs && w == first)
                continue;
            // From the first differing pair on, equality no longer matters; the mask picks the two
            // alpha bytes, which must both be zero.
            differs = true;
            if ((w & 0xFF00FF00u) != 0)
                return 0;
            result = -2;
        }
        key = (quint32(a0) << 24) | (quint32(l1) << 16) | (quint32(l1) << 8) | quint32(l0);
        return result;
    }
    case TexFmt_BGRX8:
    case TexFmt_BGRA8: {
        const quint32 first = load<quint32>(p);
        if ((first >> 24) != 0) {
            for (long long i = 1; i < count; ++i)
                if (load<quint32>(p + 4 * i) != first)
                    return 0;
            key = first;
            return 1;
        }
        // The first texel has zero alpha here, so colour differences are tolerated as long as
        // alpha stays zero. Texels 0x00112233 and 0x00445566 return -2 with the key 0x00FFFFFF.
        bool differs = false;
        for (long long i = 1; i < count; ++i) {
            const quint32 t = load<quint32>(p + 4 * i);
            if (!differs && t == first)
                continue;
            differs = true;
            if ((t >> 24) != 0)
                return 0;
        }
        key = differs ? 0x00FFFFFFu : first;
        return differs ? -2 : -1;
    }
    default: return 0;
    }
}

// Each output byte is the mean of the same channel in neighbouring source texels. Sizes are halved
// rounding down, so a width of 5 gives 2 texels and the last column is not read. The source is
// packed; only the destination has a pitch.
void GenMipMap(void* dst, int dstPitch, const void* src, const Detail::SizeT<int>& srcSize, eTexFormat format)
{
    const int pixel = TexPixelSize(format);
    const auto* in = static_cast<const unsigned char*>(src);
    auto* out = static_cast<unsigned char*>(dst);
    const int w = srcSize.width;
    const int h = srcSize.height;
    const std::ptrdiff_t srcPitch = static_cast<std::ptrdiff_t>(w) * pixel;
    // A single row has no second row to average, so texels are paired horizontally. The added 1
    // rounds halves up: 10 and 11 give 11. A 1 x 1 source writes nothing, since w / 2 is 0.
    if (h == 1) {
        for (int j = 0; j < w / 2; ++j)
            for (int c = 0; c < pixel; ++c)
                out[j * pixel + c] = static_cast<unsigned char>((in[2 * j * pixel + c] + in[(2 * j + 1) * pixel + c] + 1) >> 1);
        return;
    }
    if (w == 1) {
        for (int j = 0; j < h / 2; ++j)
            for (int c = 0; c < pixel; ++c)
                out[j * dstPitch + c] =
                    static_cast<unsigned char>((in[2 * j * srcPitch + c] + in[(2 * j + 1) * srcPitch + c] + 1) >> 1);
        return;
    }
    // The sum of four bytes is computed as int, so it cannot overflow, and the shift truncates:
    // 10, 11, 11 and 11 sum to 43 and give 10.
    for (int y = 0; y < h / 2; ++y) {
        const unsigned char* row0 = in + 2 * y * srcPitch;
        const unsigned char* row1 = row0 + srcPitch;
        unsigned char* target = out + static_cast<std::ptrdiff_t>(y) * dstPitch;
        for (int x = 0; x < w / 2; ++x)
            for (int c = 0; c < pixel; ++c) {
                const int i = 2 * x * pixel + c;
                target[x * pixel + c] = static_cast<unsigned char>((row0[i] + row0[i + pixel] + row1[i] + row1[i + pixel]) >> 2);
            }
    }
}

} // namespace Tavil::GPU
