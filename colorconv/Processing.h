#pragma once
// The converter interface: turns runs of interleaved pixels laid out by the
// transform's input code into runs laid out by its output code, through
// that one colour transform. A null converter pointer means that no
// conversion is needed.
//
// Header-only on purpose: image storage calls Do through this interface
// without linking the colour libraries, and the colour engine derives its
// own converter from it (docs/ARCHITECTURE.md, the include rule). Include
// only core/ headers and cmm/XForm.h here.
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
    explicit cProcessing(SmartPtr<cXForm> xform) : m_owner(std::move(xform)), m_xform(m_owner.get()) {}
    ~cProcessing() override = default;

    /// Converts `count` pixels from `source` (input layout) into
    /// `destination` (output layout); the two runs do not overlap.
    virtual void Do(const void* source, void* destination, int count) const = 0;

    /// The transform this converter runs; never null for a converter made
    /// from a transform.
    const cXForm* GetXForm() const { return m_xform; }

    /// Sample adapters: move one stored pixel into a working pixel of 16-bit
    /// samples and back, by sample type, direction and layout tag. Each
    /// converter family specialises it for its own direction types
    /// (colorconv/SampleAdapters.h).
    template <class Sample, class Direction, class Layout>
    struct tAdapter;

protected:
    /// For converters a transform makes on itself while it is being built or
    /// inside one of its own calls: no reference is counted (counting would
    /// delete a transform that nobody holds yet), so such a converter must
    /// not outlive the call that made it.
    explicit cProcessing(const cXForm* xform) : m_xform(xform) {}

private:
    SmartPtr<cXForm> m_owner;
    const cXForm* m_xform = nullptr;
};

} // namespace Tavil::CMM
