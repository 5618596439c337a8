#pragma once
// The picture block handed to the graph cut for one placement.

#include <cstddef>
#include <vector>

/// width x height pixels of `channels` samples, row by row without gaps,
/// zero at construction. The height is implied by the data size.
template <class T>
struct TexturePatch {
    int channels;
    int width;
    std::vector<T> data;

    TexturePatch(int patchWidth, int patchHeight, int patchChannels)
        : channels(patchChannels),
          width(patchWidth),
          data(static_cast<std::size_t>(patchWidth) * static_cast<std::size_t>(patchHeight)
               * static_cast<std::size_t>(patchChannels))
    {
    }
};
