#pragma once
// The 2:1 restriction kernels of the anisotropic multigrid solver: each
// coarse element is computed from the 3 × 3 block of fine elements around
// fine element (2X + 1, 2Y + 1). Block elements outside the fine channel
// (east, south and their diagonals at its right and bottom edges) are left
// out.

#include "drawing/PointProcessing.h"

#include <type_traits>

namespace Tavil::DataStorage {

/// A coarse element is known when any element of its block is known:
/// bitwise OR of the fine mask over the block.
class MaskRestriction : public PointProcessingWithNeighborsT<MaskRestriction>, public CoarseningNoT {
public:
    MaskRestriction(DataChannel* coarseMask, const DataChannel* fineMask) : CoarseningNoT(coarseMask, fineMask) {}

    void prepareForCheck(const Detail::PointT<int>& tile) { m_fine.prepare(tile); }
    int checkTile(const Detail::PointT<int>&) const { return 2; }
    void prepareForProcessing(const Detail::PointT<int>& tile) { prepareCoarse(tile); }

    template <bool border>
    void processPoint(unsigned int o, BorderFlags flags)
    {
        const unsigned int present =
            border && tileBorder() ? presentNeighbours(outside(flags)) : Neighbour::kAll;
        unsigned char known = m_fine.elementT<unsigned char>(o);
        for (int k = 0; k < Neighbour::Count; ++k)
            if (present & (1u << k))
                known |= m_fine.neighbourT<unsigned char, border>(k, o, flags);
        m_coarse.elementT<unsigned char>(coarseOffset(o)) = known;
    }
};

/// The weighted mean over the block (4 at the centre, 2 at the sides, 1 at
/// the corners) of the known elements when the block has any, else of the
/// whole block. T = unsigned char sums in int and divides truncating;
/// T = float sums and divides in float.
template <class T>
class PoissonValuesRestriction : public PointProcessingWithNeighborsT<PoissonValuesRestriction<T>>,
                                 public CoarseningNoT {
public:
    PoissonValuesRestriction(DataChannel* coarseValues, const DataChannel* fineValues, const DataChannel* fineMask)
        : CoarseningNoT(coarseValues, fineValues), m_fineMask(fineMask)
    {
    }

    void prepareForCheck(const Detail::PointT<int>& tile)
    {
        m_fine.prepare(tile);
        m_fineMask.prepare(tile);
    }
    int checkTile(const Detail::PointT<int>&) const { return 2; }
    void prepareForProcessing(const Detail::PointT<int>& tile) { prepareCoarse(tile); }

    template <bool border>
    void processPoint(unsigned int o, BorderFlags flags)
    {
        using Sum = std::conditional_t<std::is_floating_point_v<T>, T, int>;
        // Centre, then the sides, then the corners.
        static constexpr int kOrder[] = {Neighbour::N,  Neighbour::W,  Neighbour::E,  Neighbour::S,
                                         Neighbour::NW, Neighbour::NE, Neighbour::SW, Neighbour::SE};
        static constexpr int kWeight[] = {2, 2, 2, 2, 1, 1, 1, 1};
        const unsigned int present =
            border && this->tileBorder() ? presentNeighbours(this->outside(flags)) : Neighbour::kAll;

        int weights[2] = {0, 0};
        Sum sums[2] = {Sum(0), Sum(0)};
        const int centre = m_fineMask.elementT<unsigned char>(o) != 0;
        weights[centre] += 4;
        sums[centre] += 4 * static_cast<Sum>(m_fine.elementT<T>(o));
        for (int i = 0; i < Neighbour::Count; ++i) {
            const int k = kOrder[i];
            if (!(present & (1u << k)))
                continue;
            const int m = m_fineMask.neighbourT<unsigned char, border>(k, o, flags) != 0;
            weights[m] += kWeight[i];
            sums[m] += kWeight[i] * static_cast<Sum>(m_fine.neighbourT<T, border>(k, o, flags));
        }
        const int side = weights[1] != 0 ? 1 : 0;
        m_coarse.elementT<T>(coarseOffset(o)) = static_cast<T>(sums[side] / static_cast<Sum>(weights[side]));
    }

private:
    RODataChannelPosHolderWithNeighbors m_fineMask;
};

} // namespace Tavil::DataStorage
