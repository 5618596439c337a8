#pragma once
// The raw development filter. Nothing develops raw data yet: the filter
// holds no settings and does nothing.

#include "core/RefCounted.h"

namespace Tavil::Document::FileFormat {

class PostProcessing : public RefCounted<MultiThreadedLocks> {
public:
    PostProcessing() = default;
};

} // namespace Tavil::Document::FileFormat
