#pragma once
// The converter interface: turns runs of interleaved pixels laid out by the
// transform's input code into runs laid out by its output code, through
// that one colour transform. A null converter pointer means that no
// conversion is needed.
//
// Header-only and lean on purpose: image storage calls Do through this
// interface without linking the colour libraries. Include only core/ headers
// and cmm/XForm.h here.
//
// Thread safety: a converter never changes after construction; one converter
// may run Do on several threads at once.

#include "cmm/XForm.h"
#include "core/RefCounted.h"
#include "core/SmartPtr.h"

#include <utility>

namespace Tavil::CMM {

class cProcessing : public RefCounted<MultiThreadedLocks> {
public:
    using ptr_t = SmartPtr<cProcessing>;

    /// Holds a counted reference: the transform lives at least as long as
    /// the converter that runs it.
    explicit cProcessing(SmartPtr<cXForm> xform) : m_xform(std::move(xform)) {}
    ~cProcessing() override = default;

    /// Converts `count` pixels from `source` (input layout) into
    /// `destination` (output layout); the two runs do not overlap.
    virtual void Do(const void* source, void* destination, int count) const = 0;

    const SmartPtr<cXForm>& GetXForm() const { return m_xform; }

protected:
    SmartPtr<cXForm> m_xform;
};

} // namespace Tavil::CMM
