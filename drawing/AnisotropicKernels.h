#pragma once
// Per-element kernels of the anisotropic multigrid solver that work on one
// level: the weights, the smoothing pass, clearing, and the interpolation
// from the next coarser level. Each changes free elements only (mask 0).

#include "drawing/AnisotropicEquation.h"
#include "drawing/PointProcessing.h"

#include <cmath>

namespace Tavil::DataStorage {

/// Weights of every free element from the luminance around it: a
/// neighbour's weight falls off sharply when its difference to the element
/// is large compared with the usual difference around the element.
/// Luminance type T: unsigned char.
template <class T>
class AnisotropicCalcWeights : public PointProcessingWithNeighborsT<AnisotropicCalcWeights<T>> {
public:
    AnisotropicCalcWeights(DataChannel* weights, const DataChannel* luminance, const DataChannel* mask)
        : m_weights(weights), m_luminance(luminance), m_mask(mask)
    {
    }

    void prepareForCheck(const Detail::PointT<int>& tile) { m_mask.prepare(tile); }
    int checkTile(const Detail::PointT<int>&) const { return m_mask.checkTile(); }
    bool isElementSelected(unsigned int o) const { return m_mask.isFree(o); }
    void prepareForProcessing(const Detail::PointT<int>& tile)
    {
        m_weights.prepare(tile);
        m_luminance.prepare(tile);
    }

    template <bool border>
    void processPoint(unsigned int o, BorderFlags flags)
    {
        const unsigned int present =
            border && this->tileBorder() ? presentNeighbours(this->outside(flags)) : Neighbour::kAll;
        const int centre = m_luminance.template elementT<T>(o);
        float d[Neighbour::Count];
        int sum = 0;
        int count = 0;
        for (int k = 0; k < Neighbour::Count; ++k) {
            d[k] = 0.0f;
            if (present & (1u << k)) {
                const int diff = centre - static_cast<int>(m_luminance.template neighbourT<T, border>(k, o, flags));
                d[k] = static_cast<float>(diff * diff);
                sum += diff * diff;
                ++count;
            }
        }
        // A single-element level has no neighbour: zeros.
        anisotropicWeightsOf(d, present, sum, count, [](float x) { return std::exp(x); },
                             m_weights.template elementT<AnisotropicWeights>(o));
    }

private:
    RWDataChannelPositionHolder m_weights;
    RODataChannelPosHolderWithNeighbors m_luminance;
    MaskCheck m_mask;
};

/// One Gauss–Seidel pass in place: every free value becomes the weighted
/// sum of its neighbours, seeing the values already updated before it.
template <class T>
class AnisotropicInterpolationSmoother : public PointProcessingWithNeighborsT<AnisotropicInterpolationSmoother<T>> {
public:
    AnisotropicInterpolationSmoother(DataChannel* values, const DataChannel* mask, const DataChannel* weights)
        : m_write(values), m_read(values), m_mask(mask), m_weights(weights)
    {
    }

    void prepareForCheck(const Detail::PointT<int>& tile) { m_mask.prepare(tile); }
    int checkTile(const Detail::PointT<int>&) const { return m_mask.checkTile(); }
    bool isElementSelected(unsigned int o) const { return m_mask.isFree(o); }
    void prepareForProcessing(const Detail::PointT<int>& tile)
    {
        // The write cursor may replace a shared tile by its copy: the read
        // cursors let go first and then read what it writes.
        m_read.unprepare();
        m_write.prepare(tile);
        m_read.prepare(tile);
        m_weights.prepare(tile);
    }

    template <bool border>
    void processPoint(unsigned int o, BorderFlags flags)
    {
        const float* w = m_weights.template elementT<AnisotropicWeights>(o).w;
        T v;
        if (!border || !this->tileBorder()) {
            v = w[Neighbour::NW] * m_read.template elementNW_T<T, border>(o, flags)
                + w[Neighbour::N] * m_read.template elementN_T<T, border>(o, flags)
                + w[Neighbour::NE] * m_read.template elementNE_T<T, border>(o, flags)
                + w[Neighbour::W] * m_read.template elementW_T<T, border>(o, flags)
                + w[Neighbour::E] * m_read.template elementE_T<T, border>(o, flags)
                + w[Neighbour::SW] * m_read.template elementSW_T<T, border>(o, flags)
                + w[Neighbour::S] * m_read.template elementS_T<T, border>(o, flags)
                + w[Neighbour::SE] * m_read.template elementSE_T<T, border>(o, flags);
        } else {
            // At the rectangle's border: sides first, then diagonals.
            static constexpr int kOrder[] = {Neighbour::N,  Neighbour::W,  Neighbour::E,  Neighbour::S,
                                             Neighbour::NW, Neighbour::NE, Neighbour::SW, Neighbour::SE};
            const unsigned int present = presentNeighbours(this->outside(flags));
            v = T(0);
            for (int k : kOrder)
                if (present & (1u << k))
                    v += w[k] * m_read.template neighbourT<T, true>(k, o, flags);
        }
        m_write.template elementT<T>(o) = v;
    }

private:
    RWDataChannelPositionHolder m_write;
    RODataChannelPosHolderWithNeighbors m_read;
    MaskCheck m_mask;
    RODataChannelPositionHolder m_weights;
};

/// Free values become 0.
template <class T>
class ClearUnmasked : public SimplePointProcessingT<ClearUnmasked<T>> {
public:
    ClearUnmasked(DataChannel* values, const DataChannel* mask) : m_values(values), m_mask(mask) {}

    void prepareForCheck(const Detail::PointT<int>& tile) { m_mask.prepare(tile); }
    int checkTile(const Detail::PointT<int>&) const { return m_mask.checkTile(); }
    bool isElementSelected(unsigned int o) const { return m_mask.isFree(o); }
    void prepareForProcessing(const Detail::PointT<int>& tile) { m_values.prepare(tile); }
    void processPoint(unsigned int o) { m_values.template elementT<T>(o) = T(0); }

private:
    RWDataChannelPositionHolder m_values;
    MaskCheck m_mask;
};

/// Adds to each free fine value the bilinear interpolation of the coarser
/// level, whose element (X, Y) sits at fine (2X + 1, 2Y + 1): the mean of
/// those of the nearest coarse elements that exist. Run over the whole fine
/// channel; the coarse channel is the next level's (⌊w / 2⌋ × ⌊h / 2⌋).
template <class T>
class PoissonExpandError : public PointProcessingWithNeighborsT<PoissonExpandError<T>> {
public:
    PoissonExpandError(DataChannel* fineValues, const DataChannel* coarseValues, const DataChannel* fineMask)
        : m_fine(fineValues), m_coarse(coarseValues), m_mask(fineMask), m_coarseSize(coarseValues->size())
    {
    }

    void prepareForCheck(const Detail::PointT<int>& tile) { m_mask.prepare(tile); }
    int checkTile(const Detail::PointT<int>&) const { return m_mask.checkTile(); }
    bool isElementSelected(unsigned int o) const { return m_mask.isFree(o); }
    void prepareForProcessing(const Detail::PointT<int>& tile)
    {
        m_fine.prepare(tile);
        m_coarse.prepare({tile.x / 2, tile.y / 2});
        m_quadrantOffset = static_cast<unsigned int>((tile.y % 2) * 2048 + (tile.x % 2) * 32);
    }

    template <bool border>
    void processPoint(unsigned int o, BorderFlags flags)
    {
        (void)flags; // coarse edges are found from coordinates
        const unsigned int r = o >> 6;
        const unsigned int c = o & 63;
        const unsigned int q = m_quadrantOffset + (r >> 1) * 64 + (c >> 1);
        T& v = m_fine.template elementT<T>(o);
        if constexpr (!border) {
            // Inside a piece every coarse element needed exists and lies in
            // the coarse tile.
            const bool oddX = c & 1;
            const bool oddY = r & 1;
            const T here = m_coarse.template elementT<T>(q);
            if (oddX && oddY)
                v += here;
            else if (oddX)
                v += (here + m_coarse.template elementT<T>(q - 64)) / T(2);
            else if (oddY)
                v += (here + m_coarse.template elementT<T>(q - 1)) / T(2);
            else
                v += (here + m_coarse.template elementT<T>(q - 65) + m_coarse.template elementT<T>(q - 64)
                      + m_coarse.template elementT<T>(q - 1))
                    / T(4);
        } else {
            v += borderMean(o, q);
        }
    }

private:
    /// The mean at a piece edge, from global coordinates: coarse elements
    /// outside the coarse level are left out, coarse tile edges crossed.
    T borderMean(unsigned int o, unsigned int q) const
    {
        const Detail::PointT<int>& tile = this->currentTile();
        const int fx = tile.x * 64 + static_cast<int>(o & 63);
        const int fy = tile.y * 64 + static_cast<int>(o >> 6);
        const int x = fx >> 1;
        const int y = fy >> 1;
        const bool even = (fx & 1) == 0;
        const bool evenY = (fy & 1) == 0;
        const bool hasX = x < m_coarseSize.width;
        const bool hasY = y < m_coarseSize.height;
        const bool hasWest = even && x >= 1;
        const bool hasNorth = evenY && y >= 1;
        const BorderFlags west((q & 63) == 0 ? PositionOnBorder::West : PositionOnBorder{});
        const BorderFlags north(q < 64 ? PositionOnBorder::North : PositionOnBorder{});

        T sum = T(0);
        int n = 0;
        auto add = [&](bool exists, auto read) {
            if (exists) {
                sum += read();
                ++n;
            }
        };
        add(hasX && hasY, [&] { return m_coarse.template elementT<T>(q); });
        add(hasWest && hasNorth, [&] { return m_coarse.template elementNW_T<T, true>(q, west | north); });
        add(hasX && hasNorth, [&] { return m_coarse.template elementN_T<T, true>(q, north); });
        add(hasWest && hasY, [&] { return m_coarse.template elementW_T<T, true>(q, west); });
        return n == 0 ? T(0) : sum / static_cast<T>(n);
    }

    RWDataChannelPositionHolder m_fine;
    RODataChannelPosHolderWithNeighbors m_coarse;
    MaskCheck m_mask;
    Detail::SizeT<int> m_coarseSize;
    unsigned int m_quadrantOffset = 0;
};

} // namespace Tavil::DataStorage
