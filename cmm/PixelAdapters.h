#pragma once
// Pixel adapters of the engine's own converter: unpack one interleaved pixel
// of a CMM_PF layout into 16-bit working samples, and pack them back.
//
// Working samples hold the colour channels from position 0 and the extra
// channels from position max(3, colour channels); a single colour channel
// (gray) is spread over positions 0, 1 and 2 so that three-channel stages
// see a neutral colour. The layout selects the sample order in memory:
//
//   0x000  canonical: colours, then extras
//   0x400  the whole pixel reversed
//   0x800  the last canonical sample moved to the front
//   0xC00  both (rotate, then reverse)
//
// Sample rules: 8-bit v = p * 257, p = v / 257; 16-bit unchanged; float
// v = round(p * 65535) clamped, p = v * 65537 / 2^32; float Lab maps L 0..100
// and a, b -128..127.996 onto the version 2 Lab encoding.
// Reentrant: no state beyond the arguments.

#include "cmm/Rounding.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Tavil::CMM::Detail {

/// The shape of one side's pixel, fixed when the adapter is chosen.
struct sPixelShape {
    int samples = 0;  ///< colours plus extras
    int colours = 0;
    int extrasAt = 3; ///< max(3, colours)
};

using UnpackFn = const uint8_t* (*)(const uint8_t* pixel, uint16_t* v, const sPixelShape& shape);
using PackFn = uint8_t* (*)(const uint16_t* v, uint8_t* pixel, const sPixelShape& shape);
/// The same over `count` pixels whose working samples lie `stride` words
/// apart: one call per run instead of one per pixel.
using UnpackRunFn = const uint8_t* (*)(const uint8_t* pixel, uint16_t* v, int stride, int count,
                                       const sPixelShape& shape);
using PackRunFn = uint8_t* (*)(const uint16_t* v, int stride, uint8_t* pixel, int count, const sPixelShape& shape);

enum eLayout : uint32_t {
    Layout_Plain = 0,
    Layout_Reverse = 0x400,
    Layout_Rotate = 0x800,
    Layout_RotateReverse = 0xC00,
    Layout_OneColour = 0x100000,
    Layout_LabFloat = 0x200000,
};

/// Memory position of canonical sample i of n.
template <uint32_t Order>
constexpr int memoryIndex(int i, int n)
{
    if constexpr (Order == Layout_Reverse)
        return n - 1 - i;
    else if constexpr (Order == Layout_Rotate)
        return i == n - 1 ? 0 : i + 1;
    else if constexpr (Order == Layout_RotateReverse)
        return i == n - 1 ? n - 1 : n - 2 - i;
    else
        return i;
}

/// Working position of canonical sample i.
constexpr int workingIndex(int i, const sPixelShape& s) { return i < s.colours ? i : s.extrasAt + (i - s.colours); }

template <class T>
struct tSampleRule;

template <>
struct tSampleRule<uint8_t> {
    static uint16_t unpack(uint8_t p) { return uint16_t(p * 257); }
    static uint8_t pack(uint16_t v) { return uint8_t(v / 257); }
};
template <>
struct tSampleRule<uint16_t> {
    static uint16_t unpack(uint16_t p) { return p; }
    static uint16_t pack(uint16_t v) { return v; }
};
template <>
struct tSampleRule<float> {
    static uint16_t unpack(float p) { return roundClampU16(double(p) * 65535.0); }
    static float pack(uint16_t v) { return float(double(v) * 65537.0 / 4294967296.0); }
};

/// Lab float samples 0-2 (L, a, b) onto the version 2 Lab encoding.
struct sLabFloatRule {
    static uint16_t unpack(int i, float p)
    {
        if (i == 0) {
            if (p < 0.0f)
                return 0;
            if (p > 100.0f)
                return 65280;
            return roundClampU16(double(p) * 652.8);
        }
        if (p < -128.0f)
            return 0;
        if (p > 127.9961f)
            return roundClampU16(255.9961 * 256.0);
        return roundClampU16((double(p) + 128.0) * 256.0);
    }
    static float pack(int i, uint16_t v)
    {
        if (i == 0)
            return float(double(v) * 0.0015318628);
        return float(double(v) / 256.0 - 128.0);
    }
};

/// One adapter: sample type T, layout (order bits plus 0x100000 for one
/// colour channel or 0x200000 for float Lab).
template <class T, uint32_t Layout>
struct tAdapter {
    static constexpr uint32_t Order = Layout & 0xC00u;
    static constexpr bool OneColour = (Layout & Layout_OneColour) != 0;
    static constexpr bool LabFloat = (Layout & Layout_LabFloat) != 0;

    static const uint8_t* Unpack(const uint8_t* pixel, uint16_t* v, const sPixelShape& s)
    {
        for (int i = 0; i < s.samples; ++i) {
            // Byte copies: pixel runs need not be aligned to their sample type.
            T sample;
            std::memcpy(&sample, pixel + sizeof(T) * size_t(memoryIndex<Order>(i, s.samples)), sizeof(T));
            uint16_t value;
            if constexpr (LabFloat)
                value = i < 3 ? sLabFloatRule::unpack(i, sample) : tSampleRule<T>::unpack(sample);
            else
                value = tSampleRule<T>::unpack(sample);
            v[workingIndex(i, s)] = value;
        }
        if constexpr (OneColour)
            v[1] = v[2] = v[0];
        return pixel + sizeof(T) * size_t(s.samples);
    }

    static uint8_t* Pack(const uint16_t* v, uint8_t* pixel, const sPixelShape& s)
    {
        for (int i = 0; i < s.samples; ++i) {
            const uint16_t value = v[workingIndex(i, s)];
            T sample;
            if constexpr (LabFloat)
                sample = i < 3 ? sLabFloatRule::pack(i, value) : tSampleRule<T>::pack(value);
            else
                sample = tSampleRule<T>::pack(value);
            std::memcpy(pixel + sizeof(T) * size_t(memoryIndex<Order>(i, s.samples)), &sample, sizeof(T));
        }
        return pixel + sizeof(T) * size_t(s.samples);
    }

    static const uint8_t* UnpackRun(const uint8_t* pixel, uint16_t* v, int stride, int count, const sPixelShape& s)
    {
        // The common pixel sizes get a loop of their own, with the sample
        // count known to the compiler.
        switch (s.samples) {
        case 3: return unpackRun<3>(pixel, v, stride, count, s);
        case 4: return unpackRun<4>(pixel, v, stride, count, s);
        default: return unpackRun<0>(pixel, v, stride, count, s);
        }
    }

    static uint8_t* PackRun(const uint16_t* v, int stride, uint8_t* pixel, int count, const sPixelShape& s)
    {
        switch (s.samples) {
        case 3: return packRun<3>(v, stride, pixel, count, s);
        case 4: return packRun<4>(v, stride, pixel, count, s);
        default: return packRun<0>(v, stride, pixel, count, s);
        }
    }

private:
    /// With three or more colours the extras follow the colours directly:
    /// working position i is canonical sample i.
    static constexpr bool inOrder(const sPixelShape& s) { return !OneColour && s.colours >= 3; }

    template <int Samples>
    static const uint8_t* unpackRun(const uint8_t* pixel, uint16_t* v, int stride, int count, const sPixelShape& s)
    {
        const sPixelShape shape{Samples ? Samples : s.samples, s.colours, s.extrasAt};
        if constexpr (Samples != 0 && !LabFloat) {
            if (inOrder(s)) {
                // The sample count and positions known to the compiler.
                for (int k = 0; k < count; ++k, v += stride, pixel += sizeof(T) * Samples)
                    for (int i = 0; i < Samples; ++i) {
                        T sample;
                        std::memcpy(&sample, pixel + sizeof(T) * size_t(memoryIndex<Order>(i, Samples)), sizeof(T));
                        v[i] = tSampleRule<T>::unpack(sample);
                    }
                return pixel;
            }
        }
        for (int k = 0; k < count; ++k, v += stride)
            pixel = Unpack(pixel, v, shape);
        return pixel;
    }

    template <int Samples>
    static uint8_t* packRun(const uint16_t* v, int stride, uint8_t* pixel, int count, const sPixelShape& s)
    {
        const sPixelShape shape{Samples ? Samples : s.samples, s.colours, s.extrasAt};
        if constexpr (Samples != 0 && !LabFloat) {
            if (inOrder(s)) {
                for (int k = 0; k < count; ++k, v += stride, pixel += sizeof(T) * Samples)
                    for (int i = 0; i < Samples; ++i) {
                        const T sample = tSampleRule<T>::pack(v[i]);
                        std::memcpy(pixel + sizeof(T) * size_t(memoryIndex<Order>(i, Samples)), &sample, sizeof(T));
                    }
                return pixel;
            }
        }
        for (int k = 0; k < count; ++k, v += stride)
            pixel = Pack(v, pixel, shape);
        return pixel;
    }
};

} // namespace Tavil::CMM::Detail
