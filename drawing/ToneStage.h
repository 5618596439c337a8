#pragma once
// The tone pre-stage: from the RGBA photo at the working size to the three
// float maps the stroke placement works from.

#include "drawing/FilterOptions.h"

namespace Tavil::DataStorage {
class ProgressDataExt;
}

/// The working-size buffers of one pre-stage run: input is width x height
/// RGBA8; tone, edges and activity hold width * height floats each.
struct ToneMaps {
    int width = 0;
    int height = 0;
    const unsigned char* input = nullptr;
    float* tone = nullptr;
    float* edges = nullptr;
    float* activity = nullptr;
};

/// Computes the maps:
/// - tone: the photo's luminance under an edge-preserving (bilateral) smoothing, 0..255;
/// - edges: the target tone of the drawing, a soft threshold of a
///   difference-of-Gaussians ratio of tone, 0 (darkest) .. 255 (paper);
/// - activity: how strongly edges varies in a 5 x 5 neighbourhood.
/// progress may be null; otherwise its total becomes 26 * height steps,
/// counted by blocks of rows; once the cancel flag is set no further block
/// starts and no further step is counted (the maps are then incomplete).
/// Temporary buffers (three maps) are allocated here; std::bad_alloc reaches
/// the caller with the maps untouched. Runs on all cores, with the result
/// of the row-by-row order.
void computeToneMaps(const ToneMaps& maps, const PreFilterOption& options,
                     Tavil::DataStorage::ProgressDataExt* progress);
