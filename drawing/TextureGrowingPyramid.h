#pragma once
// Box pyramids of RGB float pictures for patch matching.

#include <cstddef>
#include <vector>

namespace Tavil::DataStorage {
class BaseProgressData;
}

/// Levels 0 ... coarsest of a width x height RGB picture in single
/// precision. Level l has width / 2^l x height / 2^l pixels; its pixel (x, y)
/// is the average of the 2^l x 2^l block whose top-left corner is
/// (2^l x, 2^l y), built by averaging one float copy of the picture in place.
/// The levels lie one below the other in one array of `width` columns.
///
/// Reusable: reset() keeps the memory when the sizes do not grow. One
/// thread at a time.
class FloatPyramid {
public:
    /// Sizes the storage. Throws std::bad_alloc.
    void reset(int width, int height, int coarsestLevel);

    /// The float copy of the picture, width * height * 3 values, that the
    /// caller fills before build(); build() averages it in place.
    float* picture() { return m_picture.data(); }

    /// Builds the levels from picture(). When progress is given its cancel
    /// flag is tested after each level; false means cancelled (the levels
    /// are then incomplete).
    bool build(const Tavil::DataStorage::BaseProgressData* progress = nullptr);

    int coarsestLevel() const { return m_coarsestLevel; }
    int levelWidth(int level) const { return m_width >> level; }
    int levelHeight(int level) const { return m_height >> level; }

    /// The three samples of pixel (x, y) of a level.
    const float* pixel(int level, int x, int y) const
    {
        return m_levels.data() + (m_levelRow[level] + static_cast<std::size_t>(y)) * rowStride()
            + static_cast<std::size_t>(x) * 3;
    }

private:
    std::size_t rowStride() const { return static_cast<std::size_t>(m_width) * 3; }

    int m_width = 0;
    int m_height = 0;
    int m_coarsestLevel = 0;
    std::vector<float> m_picture;
    std::vector<float> m_levels;
    /// First row of each level in m_levels.
    std::vector<std::size_t> m_levelRow;
};
