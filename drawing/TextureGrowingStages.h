#pragma once
// The stages at which the threads of a texture growing meet, reported to an
// observer when one is set. It exists for tests: a test waits for a thread
// to reach a stage, or acts there, instead of sleeping and hoping the
// threads got that far. Unset in the program; a report then costs one
// check, and stages come once per grid cell, never per pixel.

#include <functional>

enum class TextureGrowingStage {
    /// A thread has taken a cell and is about to merge it (no lock held).
    MergingCell,
    /// A thread found no cell ready while others are being merged and is
    /// about to wait. Reported under the schedule's lock, so the waiting has
    /// begun before any other call into the schedule gets through; the
    /// observer must not call into the schedule itself.
    WaitingForCell,
};

using TextureGrowingObserver = std::function<void(TextureGrowingStage)>;

/// Sets the observer (empty: none). Only while no growing runs; it is
/// called on the growing's threads.
void setTextureGrowingObserver(TextureGrowingObserver observer);
void reportTextureGrowingStage(TextureGrowingStage stage);
