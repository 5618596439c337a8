// LUT builders that run transforms: prelinearisation curves of a device
// link, soft-proof tables and gamut-check tables.

#include "cmm/Lut.h"

#include "cmm/AuxTransform.h"
#include "cmm/Profile.h"
#include "cmm/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace Tavil::CMM {

namespace {

// The low byte equals plainCode(3): 3 << 3 | 2 = 0x1A. Bit 18 is what sets this code apart from a
// plain three-channel one.
constexpr uint32_t Lab16 = 0x4001A;
constexpr int PrelinearizationSamples = 4096;
/// A curve closer than this to the identity is not worth a stage.
constexpr int MinimalDeviation = 768;

// The count goes into bits 3 to 6, so it must stay below 16; four channels give 4 << 3 | 2 = 0x22.
uint32_t plainCode(int channels) { return uint32_t(channels & 0xF) << 3 | 2u; }

bool isRGBOrGray(icColorSpaceSignature space) { return space == icSigRgbData || space == icSigGrayData; }

// Maps index 0 to 0 and index 4095 to 65535. Comparing against it only makes sense for curves with
// PrelinearizationSamples entries.
uint16_t identitySample(int i) { return roundClampU16(double(i) * 65535.0 / (PrelinearizationSamples - 1)); }

/// Monotonic, from 0 to full scale, and far enough from the identity.
bool usefulCurve(const cGammaTable& curve)
{
    if (!curve.IsMonotonic() || !curve.HasProperEndpoints())
        return false;
    // The first five samples are not compared. After that a single sample more than 768 away,
    // about 1.2 percent of full scale, is enough to keep the curve.
    for (int i = 5; i < curve.Size(); ++i)
        if (std::abs(int(curve.Table()[size_t(i)]) - int(identitySample(i))) > MinimalDeviation)
            return true;
    return false;
}

sCIELab decodeLab(const uint16_t* v)
{
    sCIELab lab;
    lab.SetFromFixed(v);
    return lab;
}

/// Inputs of the gamut sampler.
struct sGamutChain {
    // The three pointers are borrowed; the transforms must outlive the sampling that uses them.
    const cAuxTransform* input; ///< null: the grid holds Lab
    const cAuxTransform* forward;
    const cAuxTransform* reverse;
    float threshold;
};

/// Lab -> gamut device -> Lab twice; a colour that moves much on the first
/// round trip but little on the second lies outside the gamut.
int sampleGamut(const uint16_t* in, uint16_t* out, void* data)
{
    // The cargo handed to Sample3DGrid by ComputeGamutWithInput. Every path below returns 1, so
    // the walk over the grid is never cut short.
    const auto& chain = *static_cast<const sGamutChain*>(data);
    uint16_t lab0[cLUT::MaxChannels] = {};
    uint16_t device[cLUT::MaxChannels] = {};
    uint16_t lab1[3] = {};
    uint16_t lab2[3] = {};
    if (chain.input)
        chain.input->Run(in, lab0);
    else
        std::copy_n(in, 3, lab0);
    // The first round trip pulls a colour into the gamut. The second starts from a colour already
    // pulled in, so its error shows how inexact the two transforms are by themselves.
    chain.forward->Run(lab0, device);
    chain.reverse->Run(device, lab1);
    chain.forward->Run(lab1, device);
    chain.reverse->Run(device, lab2);
    // Full scale in all three words gets a fixed high mark in place of a measured distance.
    if (lab1[0] == 0xFFFF && lab1[1] == 0xFFFF && lab1[2] == 0xFFFF) {
        out[0] = 0xFF00;
        return 1;
    }
    const float dE1 = decodeLab(lab0).DeltaE(decodeLab(lab1));
    const float dE2 = decodeLab(lab1).DeltaE(decodeLab(lab2));
    const float t = chain.threshold;
    // With a threshold of 5, dE1 = 2 gives 0, while dE1 = 12 with dE2 = 1 gives 12 - 5 = 7.
    if (dE1 < t && dE2 != t) {
        out[0] = 0;
    } else if (dE1 > t && dE2 < t) {
        out[0] = roundClampU16(dE1 - t);
    } else {
        // When both errors are large, only their ratio tells. With a threshold of 5, 12 / 8 = 1.5
        // gives 0, and 60 / 6 = 10 gives 5. The zero test keeps the division defined.
        const float ratio = dE2 == 0.0f ? dE1 : dE1 / dE2;
        out[0] = ratio > t ? roundClampU16(ratio - t) : 0;
    }
    return 1;
}

} // namespace

// Derives input curves from what the chain does to neutral colours. Each early return leaves the
// LUT's curves as they were, so a caller can't assume that a curve stage exists afterwards. The
// first and last elements must both hold a transform, because their colour spaces decide the case.
void cLUT::ComputePrelinearizationTables(const cProcessing* const* chain, int count)
{
    if (count <= 0 || !chain[0]->GetXForm() || !chain[count - 1]->GetXForm())
        return;
    const icColorSpaceSignature inputSpace = chain[0]->GetXForm()->GetInputColorSpace();
    const icColorSpaceSignature outputSpace = chain[count - 1]->GetXForm()->GetOutputColorSpace();

    // Lab input gets ready-made curves without running the chain, and none at all when the output
    // is Lab too.
    if (inputSpace == icSigLabData) {
        if (outputSpace != icSigLabData) {
            cGammaTable three[3];
            cGammaTable::CreateLabPrelinearization(three);
            SetLinearTable(CurveSet_Input, three);
        }
        return;
    }
    if (!isRGBOrGray(inputSpace) || !isRGBOrGray(outputSpace) || m_inputs < 1)
        return;

    // The gray axis through the chain, one curve per input channel.
    CurveSet curves;
    for (int j = 0; j < m_inputs; ++j)
        curves[size_t(j)].Resize(PrelinearizationSamples);
    for (int i = 0; i < PrelinearizationSamples; ++i) {
        uint16_t in[MaxChannels] = {};
        uint16_t out[MaxChannels] = {};
        // Equal values in all input channels put the sample on the gray axis; channels past
        // m_inputs stay 0.
        std::fill_n(in, m_inputs, identitySample(i));
        chain[0]->Do(in, out, 1);
        // From the second element on, the chain works in place, with out as both source and
        // destination.
        for (int c = 1; c < count; ++c)
            chain[c]->Do(out, out, 1);
        for (int j = 0; j < m_inputs; ++j)
            curves[size_t(j)].Table()[size_t(i)] = out[j];
    }
    // All or nothing: one curve that fails the test drops the whole set.
    for (int j = 0; j < m_inputs; ++j)
        if (!usefulCurve(curves[size_t(j)]))
            return;
    // Limiting comes after the test, so usefulCurve judges the curves as they were sampled.
    for (int j = 0; j < m_inputs; ++j)
        curves[size_t(j)].SlopeLimiting();
    SetLinearTable(CurveSet_Input, curves.data());
}

// Fills the LUT with Lab to proof device to Lab, so its output shows a colour as the proof device
// would render it. If either transform can't be built, the LUT is reset to an empty one.
void cLUT::ComputeSoftProof(const cProfile* proof, icRenderingIntent intent, const cProfile* lab)
{
    // Only the step into the proof device follows the caller's intent, with absolute replaced by
    // relative; the way back is always relative colorimetric.
    const icRenderingIntent toProof = intent == icAbsoluteColorimetric ? icRelativeColorimetric : intent;
    const uint32_t device = plainCode(4);
    const cAuxTransform forward(lab, Lab16, proof, device, toProof, XForm_NoPrecalculation);
    const cAuxTransform reverse(proof, device, lab, Lab16, icRelativeColorimetric, XForm_NoPrecalculation);
    if (!forward.IsValid() || !reverse.IsValid()) {
        *this = cLUT();
        return;
    }
    // 33 points on three axes with three outputs make 33 * 33 * 33 * 3 = 107811 words.
    Construct3DGrid(33, 3, 3, false);
    cGammaTable three[3];
    cGammaTable::CreateLabPrelinearization(three);
    // The curves must be in place before sampling, since Sample3DGrid reads them when it is asked
    // to undo them.
    SetLinearTable(CurveSet_Input, three);
    Sample3DGrid(
        [&](const uint16_t* in, uint16_t* out) {
            uint16_t proofDevice[MaxChannels] = {};
            forward.Run(in, proofDevice);
            reverse.Run(proofDevice, out);
            return 1;
        },
        SamplerFlags());
}

// Builds a one-channel table that holds sampleGamut's result for each node. A null input means
// that the grid is addressed by Lab directly; gamut must not be null. On failure the LUT is left
// empty.
void cLUT::ComputeGamutWithInput(const cProfile* input, const cProfile* gamut, icRenderingIntent intent,
                                 const cProfile* lab)
{
    const uint32_t device = plainCode(ChannelsOf(gamut->GetColorSpace()));
    int gridPoints = 53;
    int inputs = 3;
    std::unique_ptr<cAuxTransform> inputTransform;
    if (input) {
        gridPoints = ReasonableGridpointsByColorspace(input->GetColorSpace(), XForm_HighResPrecalc);
        inputs = ChannelsOf(input->GetColorSpace());
        // The caller's intent shapes only this conversion to Lab; the round trips of the gamut
        // test are relative colorimetric.
        inputTransform = std::make_unique<cAuxTransform>(input, plainCode(inputs), lab, Lab16, intent,
                                                         XForm_NoPrecalculation);
    }
    const cAuxTransform forward(lab, Lab16, gamut, device, icRelativeColorimetric, XForm_NoPrecalculation);
    const cAuxTransform reverse(gamut, device, lab, Lab16, icRelativeColorimetric, XForm_NoPrecalculation);
    if (!forward.IsValid() || !reverse.IsValid()) {
        *this = cLUT();
        return;
    }
    if (!Construct3DGrid(gridPoints, inputs, 1, false)) {
        *this = cLUT();
        return;
    }
    // The Lab curves fit only a grid whose axes are Lab.
    if (!input) {
        cGammaTable three[3];
        cGammaTable::CreateLabPrelinearization(three);
        SetLinearTable(CurveSet_Input, three);
    }
    // Support in either direction is enough for the wider threshold of 5; otherwise it is 1.
    const bool supported = gamut->IsIntentSupported(intent, cProfile::UsedAsInput)
                           || gamut->IsIntentSupported(intent, cProfile::UsedAsOutput);
    // Points at locals of this method, which is enough because the sampler runs only during the
    // call below.
    sGamutChain chain{inputTransform && inputTransform->IsValid() ? inputTransform.get() : nullptr, &forward,
                      &reverse, supported ? 5.0f : 1.0f};
    Sample3DGrid(&sampleGamut, &chain, SamplerFlags());
}

} // namespace Tavil::CMM
