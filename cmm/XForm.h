#pragma once
// A colour transform between an input and an output profile. This header
// holds what image storage reads of a transform: the pixel-format codes
// (CMM_PF) of its two sides. Lean on purpose: include only core/ headers.
//
// Thread safety: the codes are fixed at construction; a transform is shared
// read-only between threads.

#include "core/RefCounted.h"
#include "core/SmartPtr.h"

#include <cstdint>

namespace Tavil::CMM {

class cXForm : public RefCounted<MultiThreadedLocks> {
public:
    using ptr_t = SmartPtr<cXForm>;

    cXForm() = default;
    cXForm(uint32_t inputFormat, uint32_t outputFormat) : m_inputFormat(inputFormat), m_outputFormat(outputFormat) {}
    ~cXForm() override = default;

    /// Pixel-format code of the pixels the caller feeds.
    uint32_t GetInputFormat() const { return m_inputFormat; }
    /// Pixel-format code of the pixels the caller receives.
    uint32_t GetOutputFormat() const { return m_outputFormat; }

protected:
    uint32_t m_inputFormat = 0;
    uint32_t m_outputFormat = 0;
};

} // namespace Tavil::CMM
