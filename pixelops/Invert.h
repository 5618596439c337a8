#pragma once
// Invert: the complement of each sample to the full value of its type.

#include "pixelops/BaseDataProcessing.h"

namespace Tavil::DataStorage {

/// result = convert<R>(full − a), the complement taken in A's type (255 − a,
/// 65535 − a, 1.0 − a unlimited). R and A are ChannelType codes -1, -2, -3;
/// all nine members exist (explicitly instantiated in Invert.cpp). The
/// base's one-pointer MonotoneHint applies: a single-valued argument gives
/// one computed value. Stateless; may serve several runs at once.
template <int R, int A>
class DataProcessing_invert final : public BaseDataProcessing {
public:
    DataProcessing_invert();
    ~DataProcessing_invert() override;

    int ArgumentType(int slot) const override;
    using BaseDataProcessing::Do;
    void Do(void* dst, const void* a, const Detail::SizeT<int>& size) const override;
};

} // namespace Tavil::DataStorage
