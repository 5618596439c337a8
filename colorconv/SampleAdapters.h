#pragma once
// Sample adapters of the pixel-format converters: unpack one stored pixel
// into a working pixel (the row of 16-bit samples a transform's per-pixel
// routine reads and writes), and pack a working pixel back.
//
// Working pixel: the colour samples in their space's standard order, then
// the extras. An unpacked pixel with one colour channel has its colour in
// positions 0, 1 and 2 and its extras from position 3. Lab colours use the
// engine's 16-bit encoding: L 0..65280 for 0..100, a and b (v + 128) x 256.
//
// Layout tag, the argument of Int2Type:
//   0x400     the code's reverse bit    } the stored order, below
//   0x800     the code's rotate bit     }
//   0x100000  one colour channel (unpack only)
//   0x200000  Lab colour space: samples 0-2 take the Lab scaling
//
// Stored order s[] of the canonical samples c[0..n-1] (colours, extras):
//   0      s[i] = c[i]                                  R G B A
//   0x400  s[i] = c[n-1-i]                              A B G R
//   0x800  s[0] = c[n-1], s[i] = c[i-1]                 A R G B
//   0xC00  s[i] = c[n-2-i] for i <= n-2, s[n-1] = c[n-1] B G R A
//
// Scaling, stored value v <-> working value w:
//            plain                       Lab (samples 0-2)
//   8-bit    w = 257v, v = w / 257       w = 256v, v = w / 256
//   16-bit   w = v, v = w                w = (256v + 128) / 257,
//                                        v = (min(w, 65280) x 257 + 128) / 256
//   float    w = round(v x 65535)        w = round(v x 65280)
//            v = w x 65537 / 2^32        v = w > 65280 ? 1 : w / 65280
// Float products are single precision, rounded half away from zero and
// clamped to 0..65535; NaN gives 0.
//
// Thread safety: stateless; any thread may call any member.

#include "colorconv/Processing.h"

#include <cstdint>
#include <cstring>

namespace Tavil {

/// A distinct type per integer value, to select overloads and
/// specialisations at compile time.
template <int Value>
struct Int2Type {
    static constexpr int value = Value;
};

} // namespace Tavil

// The converters' internals live in a namespace of their own: a
// DataStorage::Detail would hide Tavil::Detail (the geometry types) from
// storage code that names them as Detail::RectT.
namespace Tavil::DataStorage::ConvDetail {

struct sInputConv;
struct sOutputConv;

namespace LayoutTag {
inline constexpr int Reverse = 0x400;
inline constexpr int Rotate = 0x800;
inline constexpr int Order = Reverse | Rotate;
inline constexpr int OneColor = 0x100000;
inline constexpr int Lab = 0x200000;
} // namespace LayoutTag

/// Stored position of canonical sample i of an n-sample pixel.
template <int Order>
constexpr int storedIndex(int i, int n)
{
    if constexpr (Order == LayoutTag::Reverse)
        return n - 1 - i;
    else if constexpr (Order == LayoutTag::Rotate)
        return i == n - 1 ? 0 : i + 1;
    else if constexpr (Order == LayoutTag::Order)
        return i == n - 1 ? i : n - 2 - i;
    else
        return i;
}

/// A float product rounded half away from zero into 0..65535; NaN gives 0.
inline std::uint16_t roundToWorking(float product)
{
    if (!(product > 0.0f))
        return 0;
    if (product >= 65535.0f)
        return 0xFFFF;
    // The sum is exact in double, and truncation floors a positive value.
    return static_cast<std::uint16_t>(static_cast<double>(product) + 0.5);
}

/// 65537 x 2^-32, the single-precision value nearest to 1 / 65535.
inline constexpr float kInverse65535 = 65537.0f / 4294967296.0f;
/// The single-precision value nearest to 1 / 65280.
inline constexpr float kInverse65280 = static_cast<float>(1.0 / 65280.0);

/// Scaling of device colours and extras.
template <class T>
struct tPlainRule;

template <>
struct tPlainRule<std::uint8_t> {
    static std::uint16_t unpack(std::uint8_t v) { return static_cast<std::uint16_t>(v * 257); }
    static std::uint8_t pack(std::uint16_t w) { return static_cast<std::uint8_t>(w / 257); }
};
template <>
struct tPlainRule<std::uint16_t> {
    static std::uint16_t unpack(std::uint16_t v) { return v; }
    static std::uint16_t pack(std::uint16_t w) { return w; }
};
template <>
struct tPlainRule<float> {
    static std::uint16_t unpack(float v) { return roundToWorking(v * 65535.0f); }
    static float pack(std::uint16_t w) { return static_cast<float>(w) * kInverse65535; }
};

/// Scaling of Lab colour samples (L, a, b) in this system's stored Lab
/// encodings.
template <class T>
struct tLabRule;

template <>
struct tLabRule<std::uint8_t> {
    static std::uint16_t unpack(std::uint8_t v) { return static_cast<std::uint16_t>(v << 8); }
    static std::uint8_t pack(std::uint16_t w) { return static_cast<std::uint8_t>(w >> 8); }
};
template <>
struct tLabRule<std::uint16_t> {
    static std::uint16_t unpack(std::uint16_t v) { return static_cast<std::uint16_t>((256u * v + 128u) / 257u); }
    static std::uint16_t pack(std::uint16_t w)
    {
        const unsigned clamped = w < 65280u ? w : 65280u;
        return static_cast<std::uint16_t>((clamped * 257u + 128u) / 256u);
    }
};
template <>
struct tLabRule<float> {
    // Samples outside 0..1 scale beyond the encoding's range and are
    // clamped like plain samples rather than wrapped.
    static std::uint16_t unpack(float v) { return roundToWorking(v * 65280.0f); }
    static float pack(std::uint16_t w) { return w > 65280u ? 1.0f : static_cast<float>(w) * kInverse65280; }
};

/// Scales canonical sample i of a pixel with the rule its class takes.
template <class T, int Tag>
std::uint16_t unpackSample(T v, int i)
{
    if constexpr ((Tag & LayoutTag::Lab) != 0)
        return i < 3 ? tLabRule<T>::unpack(v) : tPlainRule<T>::unpack(v);
    else
        return tPlainRule<T>::unpack(v);
}
template <class T, int Tag>
T packSample(std::uint16_t w, int i)
{
    if constexpr ((Tag & LayoutTag::Lab) != 0)
        return i < 3 ? tLabRule<T>::pack(w) : tPlainRule<T>::pack(w);
    else
        return tPlainRule<T>::pack(w);
}

constexpr bool isUnpackTag(int tag)
{
    const int order = tag & LayoutTag::Order;
    return tag == order || tag == (order | LayoutTag::OneColor) || tag == (order | LayoutTag::Lab);
}
constexpr bool isPackTag(int tag)
{
    const int order = tag & LayoutTag::Order;
    return tag == order || tag == (order | LayoutTag::Lab);
}

} // namespace Tavil::DataStorage::ConvDetail

namespace Tavil::CMM {

/// Unpack members. Reads the n samples of the stored pixel at `source`
/// (1 <= n <= 16, n >= 3 for Lab), writes working positions 0..n-1 (0..n+1
/// for one colour channel) and returns the address of the next stored pixel.
/// Samples are read byte-wise: runs need no alignment.
template <class T, int Tag>
struct cProcessing::tAdapter<T, DataStorage::ConvDetail::sInputConv, Int2Type<Tag>> {
    static_assert(DataStorage::ConvDetail::isUnpackTag(Tag));

    static const void* Unpack(const void* source, std::uint16_t* work, int n)
    {
        using namespace DataStorage::ConvDetail;
        constexpr int order = Tag & LayoutTag::Order;
        constexpr bool oneColor = (Tag & LayoutTag::OneColor) != 0;
        const auto* stored = static_cast<const unsigned char*>(source);
        for (int i = 0; i < n; ++i) {
            T v;
            std::memcpy(&v, stored + sizeof(T) * static_cast<unsigned>(storedIndex<order>(i, n)), sizeof(T));
            // A single colour fills three positions; its extras follow them.
            work[oneColor && i > 0 ? i + 2 : i] = unpackSample<T, Tag>(v, i);
        }
        if constexpr (oneColor)
            work[1] = work[2] = work[0];
        return stored + sizeof(T) * static_cast<unsigned>(n);
    }

    /// `count` pixels, each into its own working pixel `stride` words after
    /// the previous one. The common sample counts get a loop of their own,
    /// with the count known to the compiler.
    static const void* UnpackRun(const void* source, std::uint16_t* work, int stride, int count, int n)
    {
        switch (n) {
        case 3: return unpackRun<3>(source, work, stride, count);
        case 4: return unpackRun<4>(source, work, stride, count);
        default:
            for (int k = 0; k < count; ++k, work += stride)
                source = Unpack(source, work, n);
            return source;
        }
    }

private:
    template <int N>
    static const void* unpackRun(const void* source, std::uint16_t* work, int stride, int count)
    {
        for (int k = 0; k < count; ++k, work += stride)
            source = Unpack(source, work, N);
        return source;
    }
};

/// Pack members. Reads working positions 0..n-1, writes the n samples of
/// the stored pixel at `destination` and returns the address of the next
/// one. A one-colour output takes its colour from position 0 and its extras
/// from position 1.
template <class T, int Tag>
struct cProcessing::tAdapter<T, DataStorage::ConvDetail::sOutputConv, Int2Type<Tag>> {
    static_assert(DataStorage::ConvDetail::isPackTag(Tag));

    static void* Pack(const std::uint16_t* work, void* destination, int n)
    {
        using namespace DataStorage::ConvDetail;
        constexpr int order = Tag & LayoutTag::Order;
        auto* stored = static_cast<unsigned char*>(destination);
        for (int i = 0; i < n; ++i) {
            const T v = packSample<T, Tag>(work[i], i);
            std::memcpy(stored + sizeof(T) * static_cast<unsigned>(storedIndex<order>(i, n)), &v, sizeof(T));
        }
        return stored + sizeof(T) * static_cast<unsigned>(n);
    }

    /// `count` working pixels `stride` words apart, as UnpackRun.
    static void* PackRun(const std::uint16_t* work, int stride, void* destination, int count, int n)
    {
        switch (n) {
        case 3: return packRun<3>(work, stride, destination, count);
        case 4: return packRun<4>(work, stride, destination, count);
        default:
            for (int k = 0; k < count; ++k, work += stride)
                destination = Pack(work, destination, n);
            return destination;
        }
    }

private:
    template <int N>
    static void* packRun(const std::uint16_t* work, int stride, void* destination, int count)
    {
        for (int k = 0; k < count; ++k, work += stride)
            destination = Pack(work, destination, N);
        return destination;
    }
};

} // namespace Tavil::CMM
