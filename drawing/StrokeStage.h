#pragma once
// Stroke placement: turns the maps of the tone pre-stage into the drawing.

#include "drawing/FilterOptions.h"

class AlgorithmUpdater;

namespace Tavil::DataStorage {
class ProgressDataExt;
}

/// The working-size buffers of one stroke-placement run (width x height).
struct StrokeMaps {
    int width = 0;
    int height = 0;
    const unsigned char* input = nullptr;  ///< the photo, RGBA8 (colour strokes, alpha)
    const float* tone = nullptr;           ///< smoothed luminance
    const float* edges = nullptr;          ///< target tone, 0..255
    const float* activity = nullptr;       ///< structure measure
    unsigned char* output = nullptr;       ///< the drawing, RGBA8
};

/// Draws the picture: greedy placement of pencil strokes, always where the
/// drawing is lightest compared with its target, until no candidate is left.
/// Deterministic: the same maps and options give the same bytes.
///
/// progress may be null; otherwise its fraction rises from `from` to `to`
/// as the strongest need falls, and a set cancel flag stops the placement
/// early: output then holds the drawing made so far. updater may be null;
/// otherwise it is bound to the drawn-tone map for the run (InitLumbra),
/// marked at every stamp and released (Down) before output is written.
/// A traceStep or stampStep that is not a positive finite number would never
/// finish a stroke, and a strokeIntensity that is not one would never darken
/// its origin: no stroke is drawn then. Allocation failure throws
/// std::bad_alloc before output is touched, with the updater released.
void placeStrokes(const StrokeMaps& maps, const FilterOption& options,
                  Tavil::DataStorage::ProgressDataExt* progress, AlgorithmUpdater* updater);
