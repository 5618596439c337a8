/*
 * Gives every virtual except ArgumentType a neutral default, so an operation overrides just the
 * arity it works with. A hint of -1 relies on each result sample depending only on the argument
 * samples at its place: equal inputs then give equal outputs.
 */
#include "pixelops/BaseDataProcessing.h"

namespace Tavil::DataStorage {

using Detail::SizeT;

BaseDataProcessing::~BaseDataProcessing() = default;

void BaseDataProcessing::SetMasterCoeff(float coeff)
{
    // Only the raw weight is kept; an override with a scaled coefficient has to store this field
    // as well as its own.
    masterCoeff = coeff;
}

bool BaseDataProcessing::ForceMonotoneHint() const
{
    return false;
}

int BaseDataProcessing::MonotoneHint(const void* a) const
{
    return a ? -1 : 0;
}

int BaseDataProcessing::MonotoneHint(const void* a, const void* b) const
{
    return a && b ? -1 : 0;
}

int BaseDataProcessing::MonotoneHint(const void* a, const void* b, const void* c) const
{
    return a && b && c ? -1 : 0;
}

int BaseDataProcessing::MonotoneHint(const void* a, const void* b, const void* c, const void* d) const
{
    return a && b && c && d ? -1 : 0;
}

int BaseDataProcessing::MonotoneHint(const void* a, const void* b, const void* c, const void* d,
                                     const void* e) const
{
    return a && b && c && d && e ? -1 : 0;
}

// A call with an arity the operation does not override leaves dst unwritten and reports nothing.
void BaseDataProcessing::Do(void*, const void*, const SizeT<int>&) const {}
void BaseDataProcessing::Do(void*, const void*, const void*, const SizeT<int>&) const {}
void BaseDataProcessing::Do(void*, const void*, const void*, const void*, const SizeT<int>&) const {}
void BaseDataProcessing::Do(void*, const void*, const void*, const void*, const void*, const SizeT<int>&) const {}
void BaseDataProcessing::Do(void*, const void*, const void*, const void*, const void*, const void*,
                            const SizeT<int>&) const
{
}

} // namespace Tavil::DataStorage
