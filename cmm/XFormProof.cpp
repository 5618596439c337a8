// The proof leg of a transform and the PCS stages between its profiles.

#include "cmm/XForm.h"

#include "cmm/BlackPoint.h"
#include "cmm/Profile.h"
#include "cmm/XFormTags.h"

#include <QtGlobal>

namespace Tavil::CMM {

namespace {

/// What the PCS stage reads of one profile.
struct sPCSSide {
    sCIEXYZ illuminant;
    sCIEXYZ white;
    // Starts as the media black point; TakeConversionRoutines overwrites it with the detected one
    // when compensation is requested.
    sCIEXYZ black;
    mat33real_t adaptation;

    explicit sPCSSide(const cProfile& p)
        : illuminant(p.GetIlluminant()), white(p.GetMediaWhitePoint()), black(p.GetMediaBlackPoint())
    {
        p.ChromaticAdaptationMatrix(adaptation);
    }
};

// Exact comparison without a tolerance: a difference in one component is enough to turn
// compensation on.
bool differ(const sCIEXYZ& a, const sCIEXYZ& b) { return a.X != b.X || a.Y != b.Y || a.Z != b.Z; }

cConversion::eMode modeOf(int pcsMode) { return cConversion::eMode(pcsMode); }

} // namespace

// Fills the preview and PCS gamut tables and m_proofPCSMode, which TakeConversionRoutines reads,
// so it has to run first. Both reference parameters report back: proof becomes null when no
// preview table can be had, which also skips the gamut step below.
void cXForm::CreateProof(const cProfile*& proof, icTagSignature& outputTag, const cProfile* lab)
{
    // The tag lookups below dereference proof, so this flag needs a proof profile.
    if (m_flags.testFlag(XForm_SoftProofing)) {
        // m_intent governs the way into the proof space, so the output table is chosen by the
        // proofing intent.
        outputTag = XFormTags::PCSToDevice[m_proofingIntent];
        m_proofPCSMode = cConversion::Lab;
        m_previewLUT.ComputeSoftProof(proof, m_intent, lab);
        if (!m_previewLUT.IsPresent()) {
            // Zero means no usable tag. A relative colorimetric request without its own preview
            // tag falls back to icSigPreview0Tag; a perceptual one has no second choice.
            icTagSignature previewTag = icTagSignature(0);
            if (proof->ExistTag(XFormTags::Preview[m_intent]))
                previewTag = XFormTags::Preview[m_intent];
            else if (m_intent != icPerceptual && proof->ExistTag(icSigPreview0Tag))
                previewTag = icSigPreview0Tag;
            const cLUT* table = nullptr;
            if (previewTag != 0 && proof->GetTag(previewTag, table) && table->IsPresent()) {
                m_previewLUT = *table;
                // A stored table works in the profile's own PCS, so the conversions on both sides
                // of it must use that encoding instead of the Lab set above.
                m_proofPCSMode = proof->GetPCS() == icSigLabData ? cConversion::Lab : cConversion::XYZ;
            } else {
                proof = nullptr;
                qCritical("Sorry, the proof profile has not previewing capabilities\n");
            }
        }
    }
    // evalNormal reads this PCS table between the stages; a precalculated transform checks device
    // values through m_deviceGamutLUT instead.
    if (proof && m_flags.testFlag(XForm_GamutCheck) && m_flags.testFlag(XForm_NoPrecalculation)) {
        m_proofPCSMode = cConversion::Lab;
        m_pcsGamutLUT.ComputeGamutWithInput(nullptr, proof, m_intent, lab);
        if (!m_pcsGamutLUT.IsPresent()) {
            // Failure here keeps proof: evalNormal skips an absent gamut table, so the transform
            // runs without the alarm.
            const cLUT* table = nullptr;
            if (proof->GetTag(icSigGamutTag, table) && table->IsPresent())
                m_pcsGamutLUT = *table;
            else
                qCritical("Sorry, the proof profile has not gamut checking capabilities\n");
        }
    }
}

void cXForm::TakeConversionRoutines(const cProfile* input, const cProfile* output, const cProfile* proof,
                                    const cProfile* lab, bool blackPointCompensation)
{
    sPCSSide in(*input), out(*output);
    const bool absolute = m_intent == icAbsoluteColorimetric;

    // Two legs: m_conversion1 leads into the proof PCS, where evalNormal applies the gamut and
    // preview tables, and m_conversion2 leads on to the output. A gamut table alone needs this
    // split too.
    if (proof && (m_previewLUT.IsPresent() || m_pcsGamutLUT.IsPresent())) {
        sPCSSide pr(*proof);
        bool compensate = false;
        if (blackPointCompensation) {
            DetectBlackPoint(pr.black, *proof, m_intent, false, *lab);
            DetectBlackPoint(in.black, *input, m_intent, false, *lab);
            DetectBlackPoint(out.black, *output, m_intent, false, *lab);
            compensate = differ(in.black, pr.black);
        }
        m_conversion1.CalcEvaluator(absolute, modeOf(m_inputPCSMode), in.black, in.white, in.illuminant,
                                    in.adaptation, modeOf(m_proofPCSMode), pr.black, pr.white, pr.illuminant,
                                    pr.adaptation, compensate, m_adaptationState);
        // No compensation on this leg, so the proof's black is not scaled to the output's.
        m_conversion2.CalcEvaluator(m_proofingIntent == icAbsoluteColorimetric, modeOf(m_proofPCSMode), pr.black,
                                    pr.white, pr.illuminant, pr.adaptation, modeOf(m_outputPCSMode), out.black,
                                    out.white, out.illuminant, out.adaptation, false, 0.0f);
        return;
    }

    // Version 4 perceptual and saturation tables are built against a fixed
    // black, so they always need compensation.
    if ((m_intent == icPerceptual || m_intent == icSaturation) && (input->IsVersion4() || output->IsVersion4()))
        blackPointCompensation = true;
    bool compensate = false;
    const bool anyLink = input->GetDeviceClass() == icSigLinkClass || output->GetDeviceClass() == icSigLinkClass;
    // Absolute colorimetry must keep measured colours, and a device link has no PCS black to
    // match. Otherwise, a version 4 perceptual pair arriving with false was switched to true above
    // and is compensated if its blacks differ.
    if (!absolute && !anyLink && blackPointCompensation) {
        DetectBlackPoint(in.black, *input, m_intent, false, *lab);
        DetectBlackPoint(out.black, *output, m_intent, false, *lab);
        compensate = differ(in.black, out.black);
    }
    m_conversion1.CalcEvaluator(absolute, modeOf(m_inputPCSMode), in.black, in.white, in.illuminant, in.adaptation,
                                modeOf(m_outputPCSMode), out.black, out.white, out.illuminant, out.adaptation,
                                compensate, m_adaptationState);
}

} // namespace Tavil::CMM
