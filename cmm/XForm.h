#pragma once
// A colour transform: 16-bit colour values of an input profile's device
// space become 16-bit values of an output profile's device space, for two
// pixel-format codes (CMM_PF), a rendering intent and a set of flags, with an
// optional proof profile. Construction chooses the pipeline (a joined
// matrix-shaper, LUT or matrix-shaper stages with PCS conversions between
// them, or a device link), precalculates the chain into one device-link LUT
// unless told not to, and stores one per-pixel routine. A transform whose
// routine is null is invalid: every failure ends that way, with a critical
// line saying why; the constructor never throws.
//
// Image storage holds transforms and reads only the inline members below
// (the two codes), and the class keeps an inline destructor (no key
// function): storage links without the engine although this header brings
// in the pipeline's cmm/ declarations (docs/ARCHITECTURE.md, the include
// rule). Include only core/, Qt, the standard library and cmm/ here.
//
// Thread safety: a finished transform is read-only and may run on many
// threads at once. The process-wide settings (adaptation state, black
// preservation strategy, alarm colour) are read when a transform is built
// (the alarm colour whenever an alarm is written); set them before building.

#include "cmm/Conversion.h"
#include "cmm/IccSignatures.h"
#include "cmm/Lut.h"
#include "cmm/MatrixShaper.h"
#include "core/RefCounted.h"
#include "core/SmartPtr.h"

#include <QFlags>

#include <array>
#include <cstdint>

class QColor;

namespace Tavil::CMM {

class cProfile;

/// Options of a transform.
enum eXForm_Flags : uint32_t {
    XForm_GamutCheck = 0x1,         ///< needs a proof profile
    XForm_SoftProofing = 0x2,       ///< needs a proof profile
    XForm_BlackPointCompensation = 0x4,
    XForm_PreserveBlack = 0x8,      ///< CMYK to CMYK only
    XForm_InputMatrixShaper = 0x10, ///< use the input's matrix-shaper even with LUT tags
    XForm_OutputMatrixShaper = 0x20,
    XForm_NoPrecalculation = 0x40, ///< run the stages per pixel
    XForm_HighResPrecalc = 0x80,
    XForm_LowResPrecalc = 0x100,
    XForm_NoWhiteFixup = 0x200,
    XForm_NoPrelinearization = 0x400,
};
using XFormFlags = QFlags<eXForm_Flags>;

/// Grid points per dimension of a device link over a colour space.
int ReasonableGridpointsByColorspace(icColorSpaceSignature space, XFormFlags flags);

class cXForm : public RefCounted<MultiThreadedLocks> {
public:
    using ptr_t = SmartPtr<cXForm>;
    /// Per-pixel and stage routines: 16-bit words in, 16-bit words out.
    using Routine = void (cXForm::*)(const uint16_t* in, uint16_t* out) const;

    /// Black preservation of CMYK-to-CMYK transforms.
    enum ePreserveStrategy : int {
        PreserveBlackInk = 0,   ///< pure K stays pure K; other colours follow the transform
        PreserveBlackPlane = 1, ///< also keep the black plane within the ink limit
    };

    /// An empty, invalid transform.
    cXForm();
    /// An empty, invalid transform that carries two codes, for converters
    /// that only read the codes (storage and its tests build these).
    cXForm(uint32_t inputFormat, uint32_t outputFormat);
    /// Builds the transform; read validity with IsValid() afterwards.
    /// `input` must not be null, nor `output` unless `input` is a device
    /// link; intents above 3 are caller errors (fatal).
    cXForm(const cProfile* input, uint32_t inputFormat, const cProfile* output, uint32_t outputFormat,
           icRenderingIntent intent, XFormFlags flags, const cProfile* proof = nullptr,
           icRenderingIntent proofingIntent = icAbsoluteColorimetric);
    cXForm(const cXForm& other);
    cXForm& operator=(const cXForm&) = delete;
    /// Inline so that the class has no key function (see the file comment).
    ~cXForm() override = default;

    void swap(cXForm& other) noexcept;
    /// Rebuilds this object in place from the constructor's arguments: its
    /// identity and reference count stay, its whole state is replaced.
    /// Not while another thread uses the transform.
    void Set(const cProfile* input, uint32_t inputFormat, const cProfile* output, uint32_t outputFormat,
             icRenderingIntent intent, XFormFlags flags, const cProfile* proof = nullptr,
             icRenderingIntent proofingIntent = icAbsoluteColorimetric);

    /// A valid transform has a per-pixel routine.
    bool IsValid() const { return m_routine != nullptr; }
    /// Runs the per-pixel routine on one pixel. Precondition: IsValid().
    /// `in` holds the input colour channels, `out` receives the output
    /// colour channels; both point to at least cLUT::MaxChannels words
    /// (the routine may write up to four words even for fewer channels).
    void Eval(const uint16_t* in, uint16_t* out) const { (this->*m_routine)(in, out); }
    Routine GetRoutine() const { return m_routine; }
    /// Words per pixel that EvalRun writes: when the per-pixel routine runs
    /// the precalculated table (DoPrecalc, DoPrecalc3Inputs,
    /// DoPrecalcTetra16) and the table has a run form, its outputs
    /// (cLUT::RunOutputs); else 0 (no run form).
    int RunOutputs() const;
    /// The per-pixel routine over a run of pixels, with the same values:
    /// pixel k reads its input words at in + k * inStride and writes
    /// RunOutputs() words at out + k * outStride. Precondition:
    /// 0 < RunOutputs() <= outStride; the two runs do not overlap.
    void EvalRun(const uint16_t* in, int inStride, uint16_t* out, int outStride, int count) const;

    /// Pixel-format code of the pixels the caller feeds.
    uint32_t GetInputFormat() const { return m_inputFormat; }
    /// Pixel-format code of the pixels the caller receives.
    uint32_t GetOutputFormat() const { return m_outputFormat; }
    XFormFlags GetFlags() const { return m_flags; }
    icRenderingIntent GetIntent() const { return m_intent; }
    icRenderingIntent GetProofingIntent() const { return m_proofingIntent; }
    /// The input profile's colour space (a device link's own colour space);
    /// icSigUnsetColorSpace until known.
    icColorSpaceSignature GetInputColorSpace() const { return m_inputColorSpace; }
    /// The output profile's colour space (a device link's PCS field).
    icColorSpaceSignature GetOutputColorSpace() const { return m_outputColorSpace; }
    /// The precalculated (or device-link) table; empty when none.
    const cLUT& GetDeviceLink() const { return m_deviceLink; }
    /// The PCS stage between input and output (or proof) side.
    const cConversion& GetFirstConversion() const { return m_conversion1; }
    float GetAdaptationState() const { return m_adaptationState; }

    /// Samples this transform into `lut`: a grid over the input colour space
    /// on plain 16-bit channels, without gamut alarms; empty when sampling
    /// fails. Leaves the transform untouched, so it may run while other
    /// threads use the transform.
    void PrecalculateDeviceLink(cLUT& lut, XFormFlags flags) const;
    /// The per-pixel routine without the gamut alarm, as the device link is
    /// sampled: the value a precalculation stores for `in`.
    void EvalWithoutAlarm(const uint16_t* in, uint16_t* out) const;

    // Process-wide settings.
    /// Stores a state of 0 or more and returns the previous one; a negative
    /// argument only returns the current state.
    static float SetAdaptationState(float state);
    /// Stores the strategy and returns the previous one.
    static ePreserveStrategy SetCMYKPreservationStrategy(ePreserveStrategy strategy);
    /// The gamut alarm colour, 8 bits per component.
    static void SetAlarmCodes(int r, int g, int b);
    static void GetAlarmCodes(int& r, int& g, int& b);
    static void GetAlarmCodes(QColor& colour);
    /// 0xFF000000 | r << 16 | g << 8 | b.
    static void GetAlarmCodes(unsigned int& argb);

    // Per-pixel routines.
    void DoNormal(const uint16_t* in, uint16_t* out) const;
    void DoMatrixShaper(const uint16_t* in, uint16_t* out) const;
    void DoPrecalc(const uint16_t* in, uint16_t* out) const;
    void DoPrecalc3Inputs(const uint16_t* in, uint16_t* out) const;
    void DoPrecalcTetra16(const uint16_t* in, uint16_t* out) const;
    void DoPrecalGamutCheck(const uint16_t* in, uint16_t* out) const;
    // Stage routines.
    void LUTtoPCS(const uint16_t* in, uint16_t* out) const;
    void PCStoLUT(const uint16_t* in, uint16_t* out) const;
    void ShaperMatrixToPCS(const uint16_t* in, uint16_t* out) const;
    void PCStoShaperMatrix(const uint16_t* in, uint16_t* out) const;

private:
    void build(const cProfile* input, const cProfile* output, const cProfile* proof);
    bool PickTransformRoutine(const cProfile* input, icTagSignature inputTag, const cProfile* output,
                              icTagSignature outputTag, const cProfile* proof);
    void CreateProof(const cProfile*& proof, icTagSignature& outputTag, const cProfile* lab);
    void TakeConversionRoutines(const cProfile* input, const cProfile* output, const cProfile* proof,
                                const cProfile* lab, bool blackPointCompensation);
    void CreateDeviceLinkTransform(const cProfile* link, const cProfile* output, const cProfile* proof);
    void FixWhiteMisalignment(const cProfile* proof);
    void SetPrecalculatedTransform();
    void PrecalculateBlackPreservingDeviceLink(cLUT& lut, const cProfile* input, const cProfile* output,
                                               const cProfile* lab, XFormFlags flags) const;
    void BuildKToneCurve(cGammaTable& curve, const cProfile* input, const cProfile* output, const cProfile* lab,
                         int points) const;
    static ePreserveStrategy currentPreserveStrategy();
    void evalNormal(const uint16_t* in, uint16_t* out, bool gamutCheck) const;
    void writeAlarm(uint16_t* out) const;
    void writeOutputWhite(uint16_t* out) const;

    XFormFlags m_flags;
    uint32_t m_inputFormat = 0;
    uint32_t m_outputFormat = 0;
    bool m_inputIsV4 = false;
    bool m_outputIsV4 = false;
    icRenderingIntent m_intent = icRenderingIntent(0xFFFFFFFFu);
    icRenderingIntent m_proofingIntent = icRenderingIntent(0xFFFFFFFFu);
    /// White of the output colour space, padded with zeros to the widest
    /// output, so that writing it never reads past the space's own table
    /// (gray has one word, RGB three).
    std::array<uint16_t, cLUT::MaxChannels> m_outputWhite{};
    icColorSpaceSignature m_inputColorSpace = icSigUnsetColorSpace;
    icColorSpaceSignature m_outputColorSpace = icSigUnsetColorSpace;
    Routine m_routine = nullptr;
    Routine m_inputStage = nullptr;
    cConversion m_conversion1;
    cConversion m_conversion2;
    Routine m_outputStage = nullptr;
    cLUT m_inputLUT;
    cLUT m_outputLUT;
    cLUT m_pcsGamutLUT;
    cLUT m_previewLUT;
    cLUT m_deviceLink;
    cLUT m_deviceGamutLUT;
    cMatrixShaper m_inputShaper;
    cMatrixShaper m_outputShaper;
    cMatrixShaper m_joinedShaper;
    int m_inputPCSMode = -1;
    int m_proofPCSMode = -1;
    int m_outputPCSMode = -1;
    float m_adaptationState = 0.0f;
};

} // namespace Tavil::CMM

Q_DECLARE_OPERATORS_FOR_FLAGS(Tavil::CMM::XFormFlags)
