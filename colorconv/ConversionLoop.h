#pragma once
// The one loop that every converter runs over a run of pixels: unpack,
// transform, carry the extras across, pack.

#include "cmm/XForm.h"

#include <algorithm>
#include <cstdint>

namespace Tavil::DataStorage::ConvDetail {

/// Samples of a working pixel: what the transform's routine may touch, and
/// room for the colours and extras of every code the converters accept.
inline constexpr int kWorkingSamples = 16;
static_assert(kWorkingSamples >= CMM::cLUT::MaxChannels, "a routine may touch every channel of a table");

/// Converts `count` pixels (none for 0 or less) from `source` to
/// `destination` through the per-pixel routine of `xform`, one pixel after
/// the other. `In` and `Out` are the two sides (sInputConv/sOutputConv, or
/// tInputConv/tOutputConv whose layouts are constants, so that the compiler
/// writes the adapters out inline). This is the plain form whose bytes the
/// staged form below keeps.
///
/// Extras never pass through the transform: output extra k is input extra
/// k as a 16-bit working value; an extra the input lacks is full scale and
/// one the output lacks is dropped. The input's extras sit behind its
/// colour slots (three for a single colour), the output's right behind its
/// colours, overwriting whatever the routine wrote there.
template <class In, class Out>
void convertPixelByPixel(const In& in, const Out& out, const void* source, void* destination, int count,
                         const CMM::cXForm& xform)
{
    std::uint16_t input[kWorkingSamples] = {};
    std::uint16_t output[kWorkingSamples] = {};
    const int inputSlots = in.ColorSlots();
    const int inputExtras = in.Extras();
    const int outputColors = out.Colors();
    const int outputExtras = out.Extras();
    for (int k = inputExtras; k < outputExtras; ++k)
        input[inputSlots + k] = 0xFFFF;

    const CMM::cXForm::Routine routine = xform.GetRoutine();
    for (int i = 0; i < count; ++i) {
        source = in.Unpack(source, input);
        (xform.*routine)(input, output);
        for (int k = 0; k < outputExtras; ++k)
            output[outputColors + k] = input[inputSlots + k];
        destination = out.Pack(output, destination);
    }
}

/// Pixels staged per block by convertRun: the working pixels of a block
/// stay in the first-level cache.
inline constexpr int kBlockPixels = 64;

/// The same conversion with the same bytes, staged block by block when the
/// transform has a run form (a precalculated table, the common case):
/// a block is unpacked, interpolated in one call and packed, so that no
/// call and no table set-up is paid per pixel. Other transforms go pixel by
/// pixel.
template <class In, class Out>
void convertRun(const In& in, const Out& out, const void* source, void* destination, int count,
                const CMM::cXForm& xform)
{
    const int inputSlots = in.ColorSlots();
    const int inputExtras = in.Extras();
    const int outputColors = out.Colors();
    const int outputExtras = out.Extras();
    const int inputStride = inputSlots + (inputExtras > outputExtras ? inputExtras : outputExtras);
    const int outputStride = outputColors + outputExtras;
    const int runOutputs = xform.RunOutputs();
    // The table reads as many words as it has inputs; unpacking must write
    // them all.
    const int runInputs = xform.GetDeviceLink().Interpolator().Inputs();
    if (runOutputs == 0 || runOutputs > outputStride || runInputs > inputSlots + inputExtras
        || inputStride > kWorkingSamples || count < 2) {
        convertPixelByPixel(in, out, source, destination, count, xform);
        return;
    }

    // Words the table does not write stay 0, as in the plain form; extras
    // the input lacks are full scale (the table never reads extras).
    // Unpacking writes every colour slot and extra of one or of three and
    // more colours, and the table every colour of its outputs, so the zeros
    // are only written where something else would leave a word unset.
    std::uint16_t input[kBlockPixels * kWorkingSamples];
    std::uint16_t output[kBlockPixels * kWorkingSamples];
    if (in.Colors() == 2)
        std::fill_n(input, kBlockPixels * inputStride, std::uint16_t(0));
    if (runOutputs < outputColors)
        std::fill_n(output, kBlockPixels * outputStride, std::uint16_t(0));

    for (int done = 0; done < count; done += kBlockPixels) {
        const int n = count - done < kBlockPixels ? count - done : kBlockPixels;
        source = in.UnpackRun(source, input, inputStride, n);
        xform.EvalRun(input, inputStride, output, outputStride, n);
        const int carried = inputExtras < outputExtras ? inputExtras : outputExtras;
        for (int i = 0; i < n; ++i) {
            for (int k = 0; k < carried; ++k)
                output[i * outputStride + outputColors + k] = input[i * inputStride + inputSlots + k];
            for (int k = carried; k < outputExtras; ++k)
                output[i * outputStride + outputColors + k] = 0xFFFF;
        }
        destination = out.PackRun(output, outputStride, destination, n);
    }
}

} // namespace Tavil::DataStorage::ConvDetail
