/*
 * Turns one float picture into a stack of box-averaged levels. reset fixes the sizes and the row
 * offsets, the caller fills the picture, and build then alternates between copying the current
 * averages out as a level and averaging the picture in place for the next one. The picture is used
 * up by this and must be filled again before another build.
 */
#include "drawing/TextureGrowingPyramid.h"

#include "core/ProgressData.h"

void FloatPyramid::reset(int width, int height, int coarsestLevel)
{
    m_width = width;
    m_height = height;
    m_coarsestLevel = coarsestLevel;
    m_levelRow.resize(static_cast<std::size_t>(coarsestLevel) + 1);
    std::size_t rows = 0;
    for (int level = 0; level <= coarsestLevel; ++level) {
        m_levelRow[level] = rows;
        rows += static_cast<std::size_t>(levelHeight(level));
    }
    m_picture.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    // Every level keeps the full-width stride: 16 x 16 pixels with coarsest level 2 take 16 + 8 +
    // 4 = 28 rows.
    m_levels.resize(rows * rowStride());
}

bool FloatPyramid::build(const Tavil::DataStorage::BaseProgressData* progress)
{
    const std::size_t stride = rowStride();
    for (int level = 0; level <= m_coarsestLevel; ++level) {
        // Samples at spacing s hold the averages of s x s blocks by now.
        const int s = 1 << level;
        const int width = levelWidth(level);
        const int height = levelHeight(level);
        for (int y = 0; y < height; ++y) {
            const float* from = m_picture.data() + static_cast<std::size_t>(y) * s * stride;
            float* to = m_levels.data() + (m_levelRow[level] + y) * stride;
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c)
                    to[x * 3 + c] = from[static_cast<std::size_t>(x) * s * 3 + c];
        }
        if (level < m_coarsestLevel) {
            const std::size_t right = static_cast<std::size_t>(s) * 3;
            const std::size_t below = static_cast<std::size_t>(s) * stride;
            // Only the top-left sample of each block is overwritten. At s = 1 a width of 5 gives x
            // = 0 and 2, which drops the odd last column just as levelWidth does with 5 >> 1 = 2.
            for (int y = 0; y < m_height - s; y += 2 * s) {
                float* row = m_picture.data() + static_cast<std::size_t>(y) * stride;
                for (int x = 0; x < m_width - s; x += 2 * s)
                    for (int c = 0; c < 3; ++c) {
                        float* p = row + static_cast<std::size_t>(x) * 3 + c;
                        *p = 0.25f * (p[0] + p[right] + p[below] + p[below + right]);
                    }
            }
        }
        if (progress && progress->isCanceled())
            return false;
    }
    return true;
}
