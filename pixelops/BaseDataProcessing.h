#pragma once
// The element-wise operation interface that the tile-wise drivers run.

#include "core/Point.h"
#include "core/RefCounted.h"
#include "core/SmartPtr.h"

namespace Tavil::DataStorage {

/// One element-wise operation: every result sample depends only on the
/// argument samples at the same place. The drivers (DataProcessing.h) call
/// it piece by piece on raw sample runs of 64 × 64-element tiles.
///
/// Slots: ArgumentType(0) is the result's ChannelType code, slots 1 to n
/// those of the arguments in driver order; any other slot gives 0.
///
/// MonotoneHint (one pointer per argument: the single value of an argument
/// that is single-valued over the piece, else null) answers
///   < 0  the result is one value: the driver computes it with a 1 × 1 Do
///        and fills the piece;
///   0    no shortcut: the driver runs Do over the piece;
///   k    the result equals argument k (1 ≤ k ≤ n), converted to the
///        result's type.
/// The base answers -1 when every pointer is set, else 0.
///
/// Do (result, one source per argument, size): height rows of width
/// samples, each buffer's rows 64 of its own samples apart; a whole-width
/// piece comes as one run of 64 × h samples. The result may be a source at
/// the same samples (in place). The base Do of every arity does nothing.
///
/// Thread safety: the count is atomic. Operations that only read their
/// fields in a run may serve several runs at once; an operation whose
/// MonotoneHint leaves a choice for the following Do (alpha union, blend)
/// serves one run at a time. SetMasterCoeff must not overlap a run.
class BaseDataProcessing : public RefCounted<MultiThreadedLocks> {
public:
    BaseDataProcessing() = default;
    ~BaseDataProcessing() override;

    /// Stores the overall weight; families with a coefficient derive their
    /// own scaled copy from it.
    virtual void SetMasterCoeff(float coeff);
    virtual int ArgumentType(int slot) const = 0;
    /// True when the driver must ask MonotoneHint about every piece.
    virtual bool ForceMonotoneHint() const;

    virtual int MonotoneHint(const void* a) const;
    virtual int MonotoneHint(const void* a, const void* b) const;
    virtual int MonotoneHint(const void* a, const void* b, const void* c) const;
    virtual int MonotoneHint(const void* a, const void* b, const void* c, const void* d) const;
    virtual int MonotoneHint(const void* a, const void* b, const void* c, const void* d, const void* e) const;

    virtual void Do(void* dst, const void* a, const Detail::SizeT<int>& size) const;
    virtual void Do(void* dst, const void* a, const void* b, const Detail::SizeT<int>& size) const;
    virtual void Do(void* dst, const void* a, const void* b, const void* c, const Detail::SizeT<int>& size) const;
    virtual void Do(void* dst, const void* a, const void* b, const void* c, const void* d,
                    const Detail::SizeT<int>& size) const;
    virtual void Do(void* dst, const void* a, const void* b, const void* c, const void* d, const void* e,
                    const Detail::SizeT<int>& size) const;

    float masterCoeff = 0.0f;
};

using DataProcessingPtr = SmartPtr<BaseDataProcessing>;

} // namespace Tavil::DataStorage
