// Choosing the pixel adapters and running a transform over pixel runs.

#include "cmm/InternalProcessing.h"

#include "cmm/ColorTypes.h"

#include <QtGlobal>

#include <algorithm>
#include <utility>

namespace Tavil::CMM {

namespace Detail {

namespace {

constexpr int WorkingSamples = cLUT::MaxChannels;

uint32_t bytesField(uint32_t code) { return code & 0x7u; }
int colourCount(uint32_t code) { return int((code >> 3) & 0xFu); }
int extraCount(uint32_t code) { return int((code >> 7) & 0x7u); }

/// The layout selector of a code: order bits, plus one-colour or float Lab.
uint32_t layoutOf(const sCommonConv& c)
{
    const uint32_t order = c.code & 0xC00u;
    if (c.DoSpecial())
        return order | Layout_LabFloat;
    return colourCount(c.code) == 1 ? order | Layout_OneColour : order;
}

/// Which member of an adapter to take.
enum class Member { Unpack, Pack, UnpackRun, PackRun };

template <class T, class Fn, template <class, uint32_t> class Adapter, Member Which>
Fn chooseFor(uint32_t layout)
{
    auto pick = [](auto adapter) -> Fn {
        using A = decltype(adapter);
        if constexpr (Which == Member::Unpack)
            return &A::Unpack;
        else if constexpr (Which == Member::Pack)
            return &A::Pack;
        else if constexpr (Which == Member::UnpackRun)
            return &A::UnpackRun;
        else
            return &A::PackRun;
    };
    switch (layout) {
    case Layout_Plain: return pick(Adapter<T, Layout_Plain>{});
    case Layout_Reverse: return pick(Adapter<T, Layout_Reverse>{});
    case Layout_Rotate: return pick(Adapter<T, Layout_Rotate>{});
    case Layout_RotateReverse: return pick(Adapter<T, Layout_RotateReverse>{});
    case Layout_OneColour: return pick(Adapter<T, Layout_OneColour>{});
    case Layout_OneColour | Layout_Reverse: return pick(Adapter<T, Layout_OneColour | Layout_Reverse>{});
    case Layout_OneColour | Layout_Rotate: return pick(Adapter<T, Layout_OneColour | Layout_Rotate>{});
    case Layout_OneColour | Layout_RotateReverse: return pick(Adapter<T, Layout_OneColour | Layout_RotateReverse>{});
    default: break;
    }
    if constexpr (std::is_same_v<T, float>) {
        switch (layout) {
        case Layout_LabFloat: return pick(Adapter<T, Layout_LabFloat>{});
        case Layout_LabFloat | Layout_Reverse: return pick(Adapter<T, Layout_LabFloat | Layout_Reverse>{});
        case Layout_LabFloat | Layout_Rotate: return pick(Adapter<T, Layout_LabFloat | Layout_Rotate>{});
        case Layout_LabFloat | Layout_RotateReverse:
            return pick(Adapter<T, Layout_LabFloat | Layout_RotateReverse>{});
        default: break;
        }
    }
    return nullptr;
}

template <class Fn, Member Which>
Fn chooseAdapter(const sCommonConv& c)
{
    const uint32_t layout = layoutOf(c);
    switch (bytesField(c.code)) {
    case 1: return chooseFor<uint8_t, Fn, tAdapter, Which>(layout & ~uint32_t(Layout_LabFloat));
    case 2: return chooseFor<uint16_t, Fn, tAdapter, Which>(layout & ~uint32_t(Layout_LabFloat));
    case 0: return chooseFor<float, Fn, tAdapter, Which>(layout);
    default:
        // Said once per side, when its single-pixel member is chosen.
        if constexpr (Which == Member::Unpack || Which == Member::Pack)
            qCritical("Unsupported bytes size: %d\n", int(bytesField(c.code)));
        return nullptr;
    }
}

} // namespace

uint32_t sCommonConv::DoSpecial() const
{
    return ((code >> 16) & 0x1Fu) == uint32_t(CS_Lab) && bytesField(code) == 0 ? uint32_t(Layout_LabFloat) : 0u;
}

sPixelShape sCommonConv::Shape() const
{
    const int colours = colourCount(code);
    return {colours + extraCount(code), colours, std::max(3, colours)};
}

sInputConv::sInputConv(uint32_t c)
    : sCommonConv(c), unpack(chooseAdapter<UnpackFn, Member::Unpack>(*this)),
      unpackRun(chooseAdapter<UnpackRunFn, Member::UnpackRun>(*this))
{
}

sOutputConv::sOutputConv(uint32_t c)
    : sCommonConv(c), pack(chooseAdapter<PackFn, Member::Pack>(*this)),
      packRun(chooseAdapter<PackRunFn, Member::PackRun>(*this))
{
}

} // namespace Detail

template <class In, class Out>
tDynamicProcessor<In, Out>::tDynamicProcessor(uint32_t inputFormat, uint32_t outputFormat)
    : m_in(inputFormat), m_out(outputFormat), m_inShape(m_in.Shape()), m_outShape(m_out.Shape())
{
    const int inExtras = m_inShape.samples - m_inShape.colours;
    const int outExtras = m_outShape.samples - m_outShape.colours;
    // Extras the output has and the input lacks are read from the input
    // buffer too (as full scale), so both sides must fit the buffers.
    const bool fits = m_inShape.extrasAt + std::max(inExtras, outExtras) <= Detail::WorkingSamples
                      && m_outShape.extrasAt + outExtras <= Detail::WorkingSamples;
    m_usable = m_in.unpack && m_out.pack && fits;
}

template <class In, class Out>
void tDynamicProcessor<In, Out>::_DoPixelByPixel(const void* source, void* destination, int count,
                                                 const cXForm& xform, cXForm::Routine routine) const
{
    uint16_t in[Detail::WorkingSamples] = {};
    uint16_t out[Detail::WorkingSamples] = {};
    const int inExtras = m_inShape.samples - m_inShape.colours;
    const int outExtras = m_outShape.samples - m_outShape.colours;
    // Extras the input does not have arrive as full scale (opaque alpha).
    for (int i = m_inShape.extrasAt + inExtras; i < m_inShape.extrasAt + std::max(inExtras, outExtras); ++i)
        in[i] = 0xFFFF;

    const auto* src = static_cast<const uint8_t*>(source);
    auto* dst = static_cast<uint8_t*>(destination);
    for (int n = 0; n < count; ++n) {
        src = m_in.unpack(src, in, m_inShape);
        (xform.*routine)(in, out);
        std::copy_n(in + m_inShape.extrasAt, outExtras, out + m_outShape.extrasAt);
        dst = m_out.pack(out, dst, m_outShape);
    }
}

template <class In, class Out>
void tDynamicProcessor<In, Out>::_Do(const void* source, void* destination, int count, const cXForm& xform,
                                     cXForm::Routine routine) const
{
    constexpr int BlockPixels = 64;
    const int inExtras = m_inShape.samples - m_inShape.colours;
    const int outExtras = m_outShape.samples - m_outShape.colours;
    const int inStride = m_inShape.extrasAt + std::max(inExtras, outExtras);
    const int outStride = m_outShape.extrasAt + outExtras;
    const int runOutputs = routine == xform.GetRoutine() ? xform.RunOutputs() : 0;
    // The table reads as many words as it has inputs; unpacking must write
    // them all.
    const int runInputs = xform.GetDeviceLink().Interpolator().Inputs();
    if (runOutputs == 0 || runOutputs > outStride || runInputs > m_inShape.extrasAt + inExtras || count < 2) {
        _DoPixelByPixel(source, destination, count, xform, routine);
        return;
    }

    // As in the plain form: words the table does not write stay 0, extras
    // the input lacks are full scale. Unpacking writes every colour slot
    // and extra of one or of three and more colours, and the table every
    // colour of its outputs: the zeros are only written where a word would
    // be left unset.
    uint16_t in[BlockPixels * Detail::WorkingSamples];
    uint16_t out[BlockPixels * Detail::WorkingSamples];
    if (m_inShape.colours == 2)
        std::fill_n(in, BlockPixels * inStride, uint16_t(0));
    if (runOutputs < m_outShape.colours)
        std::fill_n(out, BlockPixels * outStride, uint16_t(0));

    const auto* src = static_cast<const uint8_t*>(source);
    auto* dst = static_cast<uint8_t*>(destination);
    for (int done = 0; done < count; done += BlockPixels) {
        const int n = std::min(BlockPixels, count - done);
        src = m_in.unpackRun(src, in, inStride, n, m_inShape);
        xform.EvalRun(in, inStride, out, outStride, n);
        // Extras the input lacks arrive as full scale (the table never reads
        // extras).
        const int carried = std::min(inExtras, outExtras);
        for (int k = 0; outExtras > 0 && k < n; ++k) {
            std::copy_n(in + k * inStride + m_inShape.extrasAt, carried, out + k * outStride + m_outShape.extrasAt);
            std::fill_n(out + k * outStride + m_outShape.extrasAt + carried, outExtras - carried, uint16_t(0xFFFF));
        }
        dst = m_out.packRun(out, outStride, dst, n, m_outShape);
    }
}

cInternalProcessing::cInternalProcessing(SmartPtr<cXForm> xform)
    : cProcessing(std::move(xform)), m_inputFormat(GetXForm() ? GetXForm()->GetInputFormat() : 0),
      m_outputFormat(GetXForm() ? GetXForm()->GetOutputFormat() : 0), m_routine(nullptr),
      m_processor(m_inputFormat, m_outputFormat)
{
}

cInternalProcessing::cInternalProcessing(const cXForm* xform, uint32_t inputFormat, uint32_t outputFormat,
                                         cXForm::Routine routine)
    : cProcessing(xform), m_inputFormat(inputFormat), m_outputFormat(outputFormat), m_routine(routine),
      m_processor(inputFormat, outputFormat)
{
}

void cInternalProcessing::Do(const void* source, void* destination, int count) const
{
    const cXForm* xform = GetXForm();
    if (!xform || !m_processor.IsUsable() || !xform->IsValid())
        return;
    m_processor._Do(source, destination, count, *xform, m_routine ? m_routine : xform->GetRoutine());
}

template class tDynamicProcessor<Detail::sInputConv, Detail::sOutputConv>;

} // namespace Tavil::CMM
