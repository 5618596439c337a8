// Building a transform: checks, choice of tags and stages, precalculation.

#include "cmm/XForm.h"

#include "cmm/Profile.h"
#include "cmm/XFormTags.h"

#include <QtGlobal>

#include <algorithm>

namespace Tavil::CMM {

namespace {

/// 1 for a Lab PCS, 0 for XYZ (and, with a critical line, anything else).
int pcsModeOf(const cProfile& profile)
{
    switch (profile.GetPCS()) {
    case icSigLabData:
        return cConversion::Lab;
    case icSigXYZData:
        return cConversion::XYZ;
    default:
        // Only reported: the build goes on with XYZ.
        qCritical("Invalid PCS\n");
        return cConversion::XYZ;
    }
}

// Bits 3 to 6 of a pixel-format code hold the number of colour channels: code 10 gives 1, code 26
// gives 3.
int colourChannelsOf(uint32_t code) { return int((code >> 3) & 0xFu); }

} // namespace

cXForm::cXForm(const cProfile* input, uint32_t inputFormat, const cProfile* output, uint32_t outputFormat,
               icRenderingIntent intent, XFormFlags flags, const cProfile* proof, icRenderingIntent proofingIntent)
    : m_flags(flags), m_inputFormat(inputFormat), m_outputFormat(outputFormat), m_intent(intent),
      m_proofingIntent(proofingIntent), m_adaptationState(SetAdaptationState(-1.0f))
{
    // An early return in build leaves m_routine null, which is how a failed construction shows.
    // The adaptation state was captured above, since a negative argument only reads the setting.
    build(input, output, proof);
}

void cXForm::Set(const cProfile* input, uint32_t inputFormat, const cProfile* output, uint32_t outputFormat,
                 icRenderingIntent intent, XFormFlags flags, const cProfile* proof, icRenderingIntent proofingIntent)
{
    // The new state is built completely before the swap, and the old one is destroyed with fresh.
    // A failed build is swapped in too, so the object then becomes invalid and does not keep its
    // former pipeline.
    cXForm fresh(input, inputFormat, output, outputFormat, intent, flags, proof, proofingIntent);
    swap(fresh);
}

// Works in a fixed order: check the profiles, choose tags, let PickTransformRoutine set up the
// stages, add the PCS conversions, then sample the chain into one table. Each failure that returns
// leaves m_routine null; qFatal ends the program.
void cXForm::build(const cProfile* input, const cProfile* output, const cProfile* proof)
{
    // The unsigned cast also catches negative values. The intent indexes the tag tables below, so
    // it must be checked first.
    if (uint32_t(m_intent) > icAbsoluteColorimetric || uint32_t(m_proofingIntent) > icAbsoluteColorimetric)
        qFatal("CreateTransform: intent mismatch\n");
    if (!input)
        qFatal("Input profile cannot be NULL!\n");

    if (input->GetDeviceClass() == icSigNamedColorClass) {
        // One 16-bit index channel is the only layout a named colour could
        // take; neither is supported.
        if (m_inputFormat != 10)
            qCritical("Named color needs FMT_NAMED_COLOR_INDEX\n");
        return;
    }
    // Handled before the output checks because a device link carries the whole conversion and
    // takes no output profile.
    if (input->GetDeviceClass() == icSigLinkClass) {
        CreateDeviceLinkTransform(input, output, proof);
        return;
    }
    if (!input->IsProperColorSpace(m_inputFormat, false)) {
        qCritical("Input profile is operating on wrong colorspace\n");
        return;
    }
    m_inputColorSpace = input->GetColorSpace();

    if (!output)
        qFatal("Output profile cannot be NULL!\n");
    if (output->GetDeviceClass() == icSigNamedColorClass) {
        qCritical("Named color profiles are not supported as output\n");
        return;
    }
    if (!output->IsProperColorSpace(m_outputFormat, false)) {
        qCritical("Output profile is operating on wrong colorspace\n");
        return;
    }
    m_outputColorSpace = output->GetColorSpace();
    const uint16_t* white = nullptr;
    const int whiteChannels = EndPointsBySpace(m_outputColorSpace, &white, nullptr);
    m_outputWhite.fill(0);
    std::copy_n(white, whiteChannels, m_outputWhite.begin());
    m_inputIsV4 = input->IsVersion4();
    m_outputIsV4 = output->IsVersion4();
    m_inputPCSMode = pcsModeOf(*input);
    m_outputPCSMode = pcsModeOf(*output);

    icTagSignature inputTag = XFormTags::DeviceToPCS[m_intent];
    // Without a tag for the intent, AToB0 is tried; a tag of 0 means that the matrix-shaper is
    // used.
    if (!input->ExistTag(inputTag))
        inputTag = m_intent != icPerceptual && input->ExistTag(icSigAToB0Tag) ? icSigAToB0Tag : icTagSignature(0);
    icTagSignature outputTag = XFormTags::PCSToDevice[m_intent];

    const cProfile::ptr_t lab = cProfile::CreateLab();
    // CreateProof takes proof and outputTag by reference and may change both, so it runs before
    // the output tag is looked up and before later code tests proof.
    if (proof)
        CreateProof(proof, outputTag, lab.get());

    // Applied after the tag search and the proof, so that the matrix-shaper flags have the last
    // word.
    if (m_flags.testFlag(XForm_InputMatrixShaper))
        inputTag = icTagSignature(0);
    if (m_flags.testFlag(XForm_OutputMatrixShaper)) {
        outputTag = icTagSignature(0);
    } else if (outputTag != 0 && !output->ExistTag(outputTag)) {
        // Falls back from the intent's tag to BToA0, for abstract profiles then to AToB0, and at
        // last to 0, the matrix-shaper.
        outputTag = icSigBToA0Tag;
        if (output->GetDeviceClass() == icSigAbstractClass && !output->ExistTag(outputTag))
            outputTag = icSigAToB0Tag;
        if (!output->ExistTag(outputTag))
            outputTag = icTagSignature(0);
    }

    // A default that PickTransformRoutine replaces when two matrix-shapers can be joined. Being
    // set before the outcome is known, it must be cleared again on failure, or IsValid() would
    // report true.
    m_routine = &cXForm::DoNormal;
    if (!PickTransformRoutine(input, inputTag, output, outputTag, proof)) {
        m_routine = nullptr;
        return;
    }
    // Must follow the pick, which may still switch either PCS mode to XYZ.
    TakeConversionRoutines(input, output, proof, lab.get(), m_flags.testFlag(XForm_BlackPointCompensation));

    // The transform is already complete here and runs its stages for each pixel.
    if (m_flags.testFlag(XForm_NoPrecalculation))
        return;
    cLUT lut;
    if (m_inputColorSpace == icSigCmykData && m_outputColorSpace == icSigCmykData
        && m_flags.testFlag(XForm_PreserveBlack))
        PrecalculateBlackPreservingDeviceLink(lut, input, output, lab.get(), m_flags);
    // Also the fallback when the black-preserving variant has left the table empty.
    if (!lut.IsPresent())
        PrecalculateDeviceLink(lut, m_flags);
    if (proof && m_flags.testFlag(XForm_GamutCheck))
        m_deviceGamutLUT.ComputeGamutWithInput(input, proof, m_intent, lab.get());
    if (!lut.IsPresent()) {
        // Without a table the transform is made invalid, even though its stages could run; only
        // XForm_NoPrecalculation selects them.
        m_routine = nullptr;
        qCritical("Cannot precalculate %d->%d channels transform!\n", colourChannelsOf(m_inputFormat),
                  colourChannelsOf(m_outputFormat));
        return;
    }
    // Set before SetPrecalculatedTransform chooses the routine, which must match the table's
    // interpolation.
    if (m_inputColorSpace == icSigRgbData || m_inputColorSpace == icSigCmyData)
        lut.SetTetrahedralCLUT(true);
    m_deviceLink.swap(lut);
    // Absolute colorimetric is left out because it is meant to reproduce the white of the source
    // medium, not to map it to the output's white.
    if (m_intent != icAbsoluteColorimetric && !m_flags.testFlag(XForm_NoWhiteFixup))
        FixWhiteMisalignment(proof);
    // Comes last: until here m_routine is the stage-based routine that the sampling evaluates, and
    // this replaces it with one that reads the table.
    SetPrecalculatedTransform();
}

// Chooses the stage on each side independently: a nonzero tag selects its LUT, 0 the profile's
// matrix-shaper, so the two kinds can be mixed. On false the caller clears m_routine.
bool cXForm::PickTransformRoutine(const cProfile* input, icTagSignature inputTag, const cProfile* output,
                                  icTagSignature outputTag, const cProfile* proof)
{
    if (input->GetDeviceClass() == icSigNamedColorClass) {
        m_inputStage = nullptr;
        return false;
    }
    // Two matrix-shapers meet without a PCS stage: one joined shaper.
    if (!proof && inputTag == 0 && outputTag == 0 && m_intent != icAbsoluteColorimetric
        && m_inputColorSpace == icSigRgbData && m_outputColorSpace == icSigRgbData
        && !m_flags.testFlag(XForm_BlackPointCompensation)) {
        // This path sets no input or output stage, as the joined shaper does the whole conversion.
        // A proof, absolute intent or black point compensation needs the PCS between the sides and
        // so takes the longer path below.
        m_routine = &cXForm::DoMatrixShaper;
        if (!cMatrixShaper::BuildNonePCS(*input, *output, m_joinedShaper).IsValid()) {
            qCritical("Unable to smelt shaper-matrix, required tags missing");
            return false;
        }
        m_inputPCSMode = m_outputPCSMode = cConversion::XYZ;
        return true;
    }

    const cLUT* table = nullptr;
    if (inputTag != 0) {
        // The tag may exist and still hold an empty table, so both are tested.
        if (!input->GetTag(inputTag, table) || !table->IsPresent()) {
            qCritical("Profile is unsuitable for input");
            return false;
        }
        m_inputLUT = *table;
        m_inputStage = &cXForm::LUTtoPCS;
    } else {
        if (!cMatrixShaper::BuildToPCS(*input, m_inputShaper).IsValid()) {
            qCritical("Profile is unsuitable for input");
            return false;
        }
        m_inputStage = &cXForm::ShaperMatrixToPCS;
        // Matrix-shapers deliver XYZ whatever PCS the profile declares, so the mode taken from the
        // header is overridden. A LUT keeps the declared mode.
        m_inputPCSMode = cConversion::XYZ;
    }

    if (outputTag != 0) {
        if (!output->GetTag(outputTag, table) || !table->IsPresent()) {
            qCritical("Profile is unsuitable for output");
            return false;
        }
        m_outputLUT = *table;
        m_outputStage = &cXForm::PCStoLUT;
    } else {
        if (!cMatrixShaper::BuildFromPCS(*output, m_outputShaper).IsValid()) {
            qCritical("Profile is unsuitable for output");
            return false;
        }
        m_outputStage = &cXForm::PCStoShaperMatrix;
        // As on the input side, the shaper expects XYZ.
        m_outputPCSMode = cConversion::XYZ;
    }
    return true;
}

// Uses the link's AToB0 table directly as the finished device link, so there are no stages, PCS
// conversions or precalculation. Each early return leaves the transform invalid.
void cXForm::CreateDeviceLinkTransform(const cProfile* link, const cProfile* output, const cProfile* proof)
{
    if (!link->IsProperColorSpace(m_inputFormat, false)) {
        qCritical("Device link is operating on wrong colorspace on input\n");
        return;
    }
    // The second argument, true, asks for the check on the link's output side; the call above
    // checks its input side.
    if (!link->IsProperColorSpace(m_outputFormat, true)) {
        qCritical("Device link is operating on wrong colorspace on output\n");
        return;
    }
    // A proof or output profile is reported but otherwise ignored, and the link is still built.
    if (proof)
        qCritical("Proofing not supported on device link transforms\n");
    if (output)
        qCritical("Output Profile profile should be NULL, since this is a device-link transform\n");

    const cLUT* table = nullptr;
    if (!link->GetTag(icSigAToB0Tag, table) || !table->IsPresent()) {
        qCritical("Noncompliant device-link profile\n");
        return;
    }
    m_deviceLink = *table;
    // -1 marks that there is no PCS on any side.
    m_inputPCSMode = m_proofPCSMode = m_outputPCSMode = -1;
    m_inputColorSpace = link->GetColorSpace();
    // In a device link the PCS field names the output device space.
    m_outputColorSpace = link->GetPCS();
    // Switched before the routine is chosen, so that the routine runs the
    // interpolation the table is set to.
    if (m_inputColorSpace == icSigRgbData || m_inputColorSpace == icSigCmyData)
        m_deviceLink.SetTetrahedralCLUT(true);
    SetPrecalculatedTransform();
}

} // namespace Tavil::CMM
