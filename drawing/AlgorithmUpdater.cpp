/*
 * Turns a working image of float tones, with optional colours, into 8-bit RGB cells of a result
 * image, redoing only the marked cells. A result must be bound and InitLumbra given a tone map
 * before marks are taken or cells copied. markPixel maps a working point to its result cell;
 * copyMarkedCells converts the matching working area, resamples it if the sizes differ and passes
 * it to the sink. Methods ending in Locked expect m_mutex to be held already. Tones and colours
 * are kept as pointers, so those buffers must outlive their use here.
 */
#include "drawing/AlgorithmUpdater.h"

#include "drawing/FastConvert.h"
#include "drawing/Rounding.h"

#include <atomic>
#include <mutex>

#include <algorithm>
#include <cstddef>
#include <cstdint>

using Tavil::Detail::RectT;
using Tavil::Detail::SizeT;

namespace {

int cellCount(int size)
{
    // Rounds up so that a partial last cell counts: with cells of 64, a size of 130 gives 3.
    return size > 0 ? (size + AlgorithmUpdater::cellSize - 1) / AlgorithmUpdater::cellSize : 0;
}

// Result coordinate of working coordinate v; a working size of 1 puts every
// point into the first row or column.
std::int64_t toResult(int v, int workSize, int resultSize)
{
    if (workSize <= 1)
        return 0;
    // Ends map onto ends: from a working size of 101 to a result size of 201, point 50 goes to 50
    // * 200 / 100 = 100 and point 100 to 200. The 64-bit product avoids overflow on large images.
    return std::int64_t(v) * (resultSize - 1) / (workSize - 1);
}

} // namespace

AlgorithmUpdater& AlgorithmUpdater::instance()
{
    static AlgorithmUpdater display;
    return display;
}

void AlgorithmUpdater::bindResult(const SizeT<int>& resultSize)
{
    const std::unique_lock lock(m_mutex);
    m_resultPyramid = nullptr;
    bindResultLocked(resultSize);
}

void AlgorithmUpdater::bindResultLocked(const SizeT<int>& resultSize)
{
    m_resultSize = resultSize;
    m_resultBound = true;
    m_cellsPerRow = cellCount(resultSize.width);
    // Earlier marks are discarded, because a mark's index depends on the number of cells per row
    // of the old size.
    m_marks.assign(std::size_t(m_cellsPerRow) * std::size_t(cellCount(resultSize.height)), 0);
    updateActive();
}

void AlgorithmUpdater::InitLumbra(const SizeT<int>& size, const float* toneMap, const Tavil::MatrixDynamic<AB>* colors)
{
    const std::unique_lock lock(m_mutex);
    m_workSize = size;
    m_toneMap = toneMap;
    m_colors = colors;
    updateActive();
}

void AlgorithmUpdater::markPixel(int x, int y)
{
    const std::unique_lock lock(m_mutex);
    markLocked(x, y);
}

void AlgorithmUpdater::markLocked(int x, int y)
{
    // Points outside the working image, or marked while inactive, are dropped and not kept for
    // later.
    if (!m_active || x < 0 || y < 0 || x >= m_workSize.width || y >= m_workSize.height)
        return;
    const std::int64_t cx = toResult(x, m_workSize.width, m_resultSize.width) / cellSize;
    const std::int64_t cy = toResult(y, m_workSize.height, m_resultSize.height) / cellSize;
    const std::int64_t cell = cx + cy * m_cellsPerRow;
    // Stroke scopes on several threads may mark one cell at once.
    if (cell >= 0 && cell < static_cast<std::int64_t>(m_marks.size()))
        std::atomic_ref<unsigned char>(m_marks[static_cast<std::size_t>(cell)]).store(1, std::memory_order_relaxed);
}

void AlgorithmUpdater::Down()
{
    const std::unique_lock lock(m_mutex);
    m_active = false;
    // Clearing this means InitLumbra alone cannot reactivate the object; a result must be bound
    // again too.
    m_resultBound = false;
    m_resultPyramid = nullptr;
    m_toneMap = nullptr;
    m_colors = nullptr;
    m_marks.clear();
    m_cellsPerRow = 0;
}

bool AlgorithmUpdater::isActive() const
{
    const std::unique_lock lock(m_mutex);
    return m_active;
}

void AlgorithmUpdater::updateActive()
{
    // Recomputed whenever the result or the working buffers change, so the two may be set in
    // either order. Missing colours do not prevent activity; the output is then grey. The tables
    // are prepared here, before convert can need them.
    m_active = m_resultBound && m_toneMap != nullptr;
    if (m_active)
        FastConvert::initFastConvertTables();
}

RectT<int> AlgorithmUpdater::workingRect(const RectT<int>& cell) const
{
    const int W = m_workSize.width, H = m_workSize.height;
    const int PW = m_resultSize.width, PH = m_resultSize.height;
    // The working span of a result span [v0, v1); a result of one pixel
    // covers the whole working size, a working size of one its only pixel.
    auto span = [](int v0, int v1, int work, int result, int& w0, int& w1) {
        if (work == 1) {
            w0 = 0;
            w1 = 1;
        } else if (result == 1) {
            w0 = 0;
            w1 = work;
        } else {
            // The reverse of toResult, on half-open spans: with a working size of 101 and a result
            // of 201, columns 64 to 128 become 100 * 64 / 200 = 32 to 100 * 128 / 200 = 64.
            w0 = static_cast<int>(std::int64_t(work - 1) * v0 / (result - 1));
            w1 = static_cast<int>(std::int64_t(work - 1) * v1 / (result - 1));
        }
    };
    RectT<int> work;
    span(cell.x0, cell.x1, W, PW, work.x0, work.x1);
    span(cell.y0, cell.y1, H, PH, work.y0, work.y1);
    // The end of a span can overshoot: a working size of 100 and a result of 50 give 99 * 50 / 49
    // = 101 for the end, which is cut to 100 so that convert stays inside the buffers.
    return work & RectT<int>(0, 0, W, H);
}

void AlgorithmUpdater::convert(const RectT<int>& work)
{
    // Pixels are packed by the width of this area, not of the whole image. The buffer only grows,
    // so smaller cells reuse it.
    const std::size_t needed = std::size_t(work.width()) * std::size_t(work.height()) * 3;
    if (m_workPixels.size() < needed)
        m_workPixels.resize(needed);
    unsigned char* out = m_workPixels.data();
    for (int y = work.y0; y < work.y1; ++y) {
        const std::size_t row = std::size_t(y) * std::size_t(m_workSize.width);
        for (int x = work.x0; x < work.x1; ++x, out += 3) {
            const float tone = m_toneMap[row + x];
            if (!m_colors) {
                out[0] = out[1] = out[2] = toByte(tone);
                continue;
            }
            const AB& ab = m_colors->data()[row + x];
            // Brings the tone to the L scale: 255 becomes 100 and 127.5 becomes 50.
            float L = tone / 2.55f;
            // The negated test also catches NaN, which a plain L < 0 would let through.
            if (!(L > 0.0f))
                L = 0.0f;
            int r, g, b;
            FastConvert::LABtoRGB(L, ab.a, ab.b, r, g, b);
            out[0] = static_cast<unsigned char>(r);
            out[1] = static_cast<unsigned char>(g);
            out[2] = static_cast<unsigned char>(b);
        }
    }
}

// Bilinear resampling of the converted working pixels (ww x wh) to the
// cell's size (cw x ch), ends on ends.
void AlgorithmUpdater::resample(int ww, int wh, int cw, int ch)
{
    // Going from 5 columns to 9 gives a step of 4 / 8 = 0.5, so output column 3 lies at 1.5,
    // halfway between input columns 1 and 2. A cell one pixel wide would divide by zero; its step
    // is never used, as only column 0 exists.
    const float sx = cw == 1 ? 1.0f : static_cast<float>(ww - 1) / static_cast<float>(cw - 1);
    const float sy = ch == 1 ? 1.0f : static_cast<float>(wh - 1) / static_cast<float>(ch - 1);
    const unsigned char* in = m_workPixels.data();
    unsigned char* out = m_cellPixels.data();
    for (int i = 0; i < ch; ++i) {
        const float py = static_cast<float>(i) * sy;
        // Float rounding may carry py past the last row, hence the limit. On the last row y1
        // equals y0, so no row beyond the input is read.
        const int y0 = std::min(static_cast<int>(py), wh - 1);
        const float fy = py - static_cast<float>(y0);
        const int y1 = y0 < wh - 1 ? y0 + 1 : y0;
        for (int j = 0; j < cw; ++j, out += 3) {
            const float px = static_cast<float>(j) * sx;
            const int x0 = std::min(static_cast<int>(px), ww - 1);
            const float fx = px - static_cast<float>(x0);
            const int x1 = x0 < ww - 1 ? x0 + 1 : x0;
            const unsigned char* p00 = in + (std::size_t(y0) * ww + x0) * 3;
            const unsigned char* p10 = in + (std::size_t(y0) * ww + x1) * 3;
            const unsigned char* p01 = in + (std::size_t(y1) * ww + x0) * 3;
            const unsigned char* p11 = in + (std::size_t(y1) * ww + x1) * 3;
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<unsigned char>(
                    Int((1.0f - fx) * (1.0f - fy) * p00[c] + fx * (1.0f - fy) * p10[c]
                        + (1.0f - fx) * fy * p01[c] + fx * fy * p11[c]));
        }
    }
}

bool AlgorithmUpdater::copyMarkedCells(const CellSink& sink)
{
    const std::unique_lock lock(m_mutex);
    return copyMarkedCellsLocked(sink);
}

bool AlgorithmUpdater::copyMarkedCellsLocked(const CellSink& sink)
{
    if (!m_active)
        return false;
    bool copied = false;
    const RectT<int> result(0, 0, m_resultSize.width, m_resultSize.height);
    for (std::size_t i = 0; i < m_marks.size(); ++i) {
        if (!m_marks[i])
            continue;
        // Marks are stored row by row: with 4 cells per row, mark 6 is column 2 of row 1.
        const int col = static_cast<int>(i % m_cellsPerRow), row = static_cast<int>(i / m_cellsPerRow);
        // Cells at the right and bottom edges are trimmed to the result, so they may be smaller
        // than cellSize.
        const RectT<int> cell =
            RectT<int>(col * cellSize, row * cellSize, (col + 1) * cellSize, (row + 1) * cellSize) & result;
        const RectT<int> work = workingRect(cell);
        if (work.isEmpty())
            continue;
        convert(work);
        const unsigned char* pixels = m_workPixels.data();
        if (work.width() != cell.width() || work.height() != cell.height()) {
            resample(work.width(), work.height(), cell.width(), cell.height());
            pixels = m_cellPixels.data();
        }
        // The sink runs with m_mutex held and must use the pixels before it returns, because the
        // next cell overwrites the same buffers. The mark is cleared only afterwards, so a sink
        // that throws leaves the cell marked for the next call.
        sink(cell, pixels, cell.width() * 3);
        m_marks[i] = 0;
        copied = true;
    }
    return copied;
}
