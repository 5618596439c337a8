#pragma once
// The engine's own converter of pixel runs through one transform: unpacks
// each pixel of the input CMM_PF layout into 16-bit working samples, runs the
// transform's per-pixel routine, carries the extra (non-colour) samples
// across and packs the result into the output layout. The engine uses it
// wherever it runs a transform on values: sampling device links and
// prelinearisation curves, black point detection, black preservation.
//
// Supported codes: 8-bit, 16-bit and float samples; at most 16 working
// samples (colours from 0, extras from max(3, colours)). A converter over an
// invalid transform, or over codes it does not support, converts nothing.
//
// Thread safety: Do keeps its working samples on the stack; one converter
// may run on several threads at once over the same read-only transform.

#include "cmm/PixelAdapters.h"
#include "cmm/XForm.h"
#include "colorconv/Processing.h"

#include <cstdint>

namespace Tavil::CMM {

namespace Detail {

/// One side's pixel-format code.
struct sCommonConv {
    uint32_t code = 0;
    explicit sCommonConv(uint32_t c) : code(c) {}
    /// 0x200000 for a Lab code with float samples, else 0.
    uint32_t DoSpecial() const;
    sPixelShape Shape() const;
};

struct sInputConv : sCommonConv {
    UnpackFn unpack = nullptr;
    UnpackRunFn unpackRun = nullptr; ///< the same adapter over a run
    explicit sInputConv(uint32_t code);
};

struct sOutputConv : sCommonConv {
    PackFn pack = nullptr;
    PackRunFn packRun = nullptr;
    explicit sOutputConv(uint32_t code);
};

} // namespace Detail

/// One input and one output adapter, chosen once from the two codes.
template <class In, class Out>
class tDynamicProcessor {
public:
    tDynamicProcessor(uint32_t inputFormat, uint32_t outputFormat);

    /// False when a side has no adapter or the codes need more working
    /// samples than the buffers hold.
    bool IsUsable() const { return m_usable; }
    /// Converts `count` pixels through `routine` of `xform`: staged in
    /// blocks through the transform's run form when `routine` is its
    /// per-pixel routine and has one, else pixel by pixel. Same bytes.
    void _Do(const void* source, void* destination, int count, const cXForm& xform, cXForm::Routine routine) const;
    /// The plain form: one pixel after the other through `routine`.
    void _DoPixelByPixel(const void* source, void* destination, int count, const cXForm& xform,
                         cXForm::Routine routine) const;

private:
    In m_in;
    Out m_out;
    Detail::sPixelShape m_inShape;
    Detail::sPixelShape m_outShape;
    bool m_usable = false;
};

class cInternalProcessing : public cProcessing {
public:
    /// Holds a counted reference to `xform` and converts between its codes.
    explicit cInternalProcessing(SmartPtr<cXForm> xform);
    /// For a transform's own use while it is being built or inside one of
    /// its calls: no reference is counted, so the converter must not outlive
    /// that call. Converts between the given codes through `routine` (null:
    /// the transform's current per-pixel routine).
    cInternalProcessing(const cXForm* xform, uint32_t inputFormat, uint32_t outputFormat,
                        cXForm::Routine routine = nullptr);

    /// Converts `count` pixels; writes nothing when the transform is invalid
    /// or the codes are not supported.
    void Do(const void* source, void* destination, int count) const override;

    uint32_t GetInputFormat() const { return m_inputFormat; }
    uint32_t GetOutputFormat() const { return m_outputFormat; }

private:
    uint32_t m_inputFormat;
    uint32_t m_outputFormat;
    cXForm::Routine m_routine;
    tDynamicProcessor<Detail::sInputConv, Detail::sOutputConv> m_processor;
};

} // namespace Tavil::CMM
