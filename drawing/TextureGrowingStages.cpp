/*
 * Holds one process-wide observer, without a lock, and passes each reported stage to it.
 */
#include "drawing/TextureGrowingStages.h"

namespace {

TextureGrowingObserver& observer()
{
    static TextureGrowingObserver current;
    return current;
}

} // namespace

void setTextureGrowingObserver(TextureGrowingObserver observer_)
{
    observer() = std::move(observer_);
}

void reportTextureGrowingStage(TextureGrowingStage stage)
{
    // Calling an empty std::function would throw.
    if (const TextureGrowingObserver& current = observer())
        current(stage);
}
