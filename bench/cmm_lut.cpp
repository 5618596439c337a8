// Colour-engine hot paths: LUT evaluation per pixel and profile parsing.
// Each figure is printed as a ratio to a baseline measured in the same run
// (memcpy of the same bytes), so runs on different machines compare.

#include "BenchTiming.h"

#include "cmm/Lut.h"
#include "cmm/Profile.h"
#include "cmm/ToneCurve.h"

#include <QBuffer>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

using namespace Tavil::CMM;

namespace {

constexpr int Pixels = 1 << 20;

// A volatile write the compiler must keep, which makes the evaluated output count as used.
volatile uint16_t sink;

// Reads the input as tightly packed pixels of the given channel count, so the buffer must hold at
// least Pixels * inputs values. The output is allocated before the clock starts, leaving only the
// Eval calls in the time.
double evalSeconds(const cLUT& lut, const std::vector<uint16_t>& in, int inputs, int outputs)
{
    std::vector<uint16_t> out(size_t(Pixels) * size_t(outputs));
    const double s = Bench::bestSeconds(5, [&] {
        for (int p = 0; p < Pixels; ++p)
            lut.Eval(&in[size_t(p) * size_t(inputs)], &out[size_t(p) * size_t(outputs)]);
    });
    sink = out[12345];
    return s;
}

cLUT filledLut(int points, int inputs, int outputs, bool tetrahedral)
{
    // The seed is the same for each table, so the trilinear and tetrahedral tables of equal size
    // get the same values and differ only in how they interpolate.
    cLUT lut(points, inputs, outputs, tetrahedral);
    std::mt19937 random(1);
    for (uint16_t& v : lut.Grid())
        v = uint16_t(random());
    return lut;
}

} // namespace

int main()
{
    // Image-like input: smooth gradients over 1024-pixel rows with a little
    // noise, so neighbouring pixels share grid cells as in photographs.
    std::mt19937 random(42);
    // Sized for the four-channel case; the three-channel cases read only the first three quarters.
    std::vector<uint16_t> in(size_t(Pixels) * 4);
    for (int p = 0; p < Pixels; ++p)
        for (int c = 0; c < 4; ++c) {
            // Each channel has its own slope across and down, wrapped to 16 bits: channel 0 at
            // column 1023, row 1023 gives 1023 * 69 = 70587, which becomes 5051. The noise is
            // clamped below because a sum such as 65700 would otherwise turn into 164 when
            // narrowed.
            const int gradient = ((p % 1024) * (40 + 13 * c) + (p / 1024) * (29 + 7 * c)) % 65536;
            in[size_t(p) * 4 + size_t(c)] = uint16_t(std::min(65535, gradient + int(random() % 512)));
        }
    std::vector<uint16_t> copy(in.size());

    // Six bytes a pixel, three 16-bit channels. The four-channel case is set against this same
    // time.
    const double memcpySeconds = Bench::bestSeconds(5, [&] { std::memcpy(copy.data(), in.data(), size_t(Pixels) * 6); });
    std::printf("baseline: memcpy of %d RGB16 pixels %.3f ms\n", Pixels, memcpySeconds * 1e3);

    const cLUT trilinear = filledLut(33, 3, 3, false);
    const cLUT tetrahedral = filledLut(33, 3, 3, true);
    const cLUT cmyk = filledLut(17, 4, 3, true);
    // Not const like the others, because its curves and matrix are set after the grid is filled.
    cLUT full = filledLut(33, 3, 3, true);
    const float g = 2.2f;
    const cGammaTable curves[3] = {cGammaTable(4096, 1, &g), cGammaTable(4096, 1, &g), cGammaTable(4096, 1, &g)};
    full.SetLinearTable(CurveSet_Input, curves);
    full.SetLinearTable(CurveSet_Output, curves);
    full.SetMatrix(mat33real_t{{0.9f, 0.1f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.1f, 0.0f, 0.9f}});

    // Points at the tables above instead of copying them, so they must outlive the loop.
    const struct {
        const char* name;
        const cLUT* lut;
        int inputs, outputs;
    } cases[] = {
        {"trilinear 33^3 RGB->RGB", &trilinear, 3, 3},
        {"tetrahedral 33^3 RGB->RGB", &tetrahedral, 3, 3},
        {"curves+matrix+tetrahedral+curves", &full, 3, 3},
        {"17^4 CMYK->Lab", &cmyk, 4, 3},
    };
    for (const auto& c : cases) {
        const double s = evalSeconds(*c.lut, in, c.inputs, c.outputs);
        // Seconds for the whole image become nanoseconds per pixel: about 0.0105 s over 1048576
        // pixels prints as 10 ns.
        std::printf("%-34s %8.2f ns/pixel  %6.1fx memcpy\n", c.name, s / Pixels * 1e9, s / memcpySeconds);
    }

    // Parsing: a profile with two 33^3 lut16 tables, loaded from memory.
    cProfile profile;
    profile.SetPCS(icSigLabData);
    profile.SetTag(icSigAToB0Tag, trilinear);
    profile.SetTag(icSigBToA0Tag, tetrahedral);
    QBuffer buffer;
    if (!profile.Save(buffer))
        return 1;
    const QByteArray bytes = buffer.data();
    QByteArray target(bytes.size(), '\0');
    const double copySeconds = Bench::bestSeconds(5, [&] { std::memcpy(target.data(), bytes.constData(), size_t(bytes.size())); });
    // Gathers the result of all five loads, so one failure is not hidden by a later success.
    bool loadedOk = true;
    // A new profile is built and destroyed in each run, and both are part of the measured time.
    const double loadSeconds = Bench::bestSeconds(5, [&] {
        cProfile loaded;
        loadedOk &= loaded.Load(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                static_cast<unsigned long>(bytes.size()));
    });
    if (!loadedOk)
        return 1;
    // The ratio here is to a copy of the profile's own bytes, not to the image copy used above.
    std::printf("load %lld-byte profile from memory  %.3f ms  %6.1fx memcpy\n", static_cast<long long>(bytes.size()),
                loadSeconds * 1e3, loadSeconds / copySeconds);
    return 0;
}
