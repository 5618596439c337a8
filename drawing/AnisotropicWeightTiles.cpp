/*
 * Turns luminance differences into the weights with which a free element averages its neighbours:
 * the more a neighbour differs compared with the rest, the less it weighs. Each tile gets its own
 * WeightTile, which checks the mask, copies the luminance with a one-element frame and then goes
 * element by element. A task writes only the weights of its own tiles, so the tiles need no order.
 * All three channels are addressed by the same tile index and must therefore have the same size.
 */
#include "drawing/AnisotropicWeightTiles.h"

#include "drawing/AnisotropicEquation.h"
#include "drawing/Parallel.h"
#include "drawing/PositionHolders.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Tavil::DataStorage {

namespace {

constexpr int kSide = DataChannel::kTileSide;
constexpr int kFramed = kSide + 2;

// Offsets in the framed tile, in the order of the weights.
constexpr int kOffset[Neighbour::Count] = {-kFramed - 1, -kFramed, -kFramed + 1, -1, 1,
                                           kFramed - 1,  kFramed,  kFramed + 1};

/// exp(x) for the arguments of one tile, each computed once. Arguments
/// are never positive, so the key +0 marks an empty entry.
class ExpMemo {
public:
    ExpMemo() { std::memset(m_entries, 0, sizeof m_entries); }

    // Looks in one of 1024 slots, chosen by the top 10 bits of the hash. The whole bit pattern is
    // compared, so a clash costs another exp but never gives a wrong value. Zero must arrive as
    // -0: its key 0x80000000 goes to slot 512 and yields 1, whereas +0 would match an empty entry
    // and return 0.
    float operator()(float x)
    {
        const auto key = std::bit_cast<std::uint32_t>(x);
        Entry& e = m_entries[(key * 2654435761u) >> (32 - kBits)];
        if (e.key != key) {
            e.key = key;
            e.value = std::exp(x);
        }
        return e.value;
    }

private:
    static constexpr int kBits = 10;
    struct Entry {
        std::uint32_t key;
        float value;
    };
    Entry m_entries[1 << kBits];
};

template <class L>
class WeightTile {
public:
    WeightTile(DataChannel* weights, const DataChannel* luminance, const DataChannel* mask, int index)
        : m_weights(weights), m_luminance(luminance), m_mask(mask), m_index(index)
    {
        const Detail::SizeT<int> grid = luminance->gridSize();
        m_columns = grid.width;
        m_rows = grid.height;
        m_tx = index % m_columns;
        m_ty = index / m_columns;
        m_width = std::min(kSide, luminance->size().width - m_tx * kSide);
        m_height = std::min(kSide, luminance->size().height - m_ty * kSide);
        m_border = bordersOf(m_tx, m_ty, m_columns, m_rows);
    }

    void run()
    {
        // As the walk's mask check: a uniformly free tile is computed whole,
        // a uniformly known one not at all, a mixed one element by element.
        const DataChannel::TileReadOnly maskTile(m_mask, m_index);
        bool tested = false;
        if (maskTile.isMonotone()) {
            // Returns before the write tile is taken, so the weights of a fully known tile stay as
            // they are.
            if (maskTile.monotoneValue<unsigned char>() != 0)
                return;
        } else {
            tested = true;
        }
        const auto* mask = static_cast<const unsigned char*>(maskTile.data());
        DataChannel::TileReadWrite out(m_weights, m_index);
        auto* weights = static_cast<AnisotropicWeights*>(out.data());
        frame();
        for (int r = 0; r < m_height; ++r)
            for (int c = 0; c < m_width; ++c) {
                const int o = r * kSide + c;
                if (tested && mask[o] != 0)
                    continue;
                const BorderFlags side = bordersOf(c, r, m_width, m_height);
                // An element on a side of the tile finds its outer neighbours in the frame, so
                // only sides that are also the level's edge remove any.
                const unsigned int present =
                    side.toInt() == 0 ? Neighbour::kAll : presentNeighbours(side & m_border);
                const int* lum = m_framed + (r + 1) * kFramed + c + 1;
                if (present == Neighbour::kAll)
                    innerElement(lum, weights[o]);
                else
                    element(lum, present, weights[o]);
            }
    }

private:
    /// The arithmetic of AnisotropicCalcWeights for an element with all
    /// eight neighbours, without its tests: a zero difference gives
    /// exp(-0), which is exactly the 1 the walk takes for it.
    void innerElement(const int* lum, AnisotropicWeights& out)
    {
        const int centre = lum[0];
        float d[Neighbour::Count];
        // Exact in int and in float for 8-bit luminance: at most 8 * 255 * 255 = 520200, below
        // 2^24. A wider type could overflow.
        int sum = 0;
        for (int k = 0; k < Neighbour::Count; ++k) {
            const int diff = centre - lum[kOffset[k]];
            d[k] = static_cast<float>(diff * diff);
            sum += diff * diff;
        }
        // Dividing by the scaled mean makes the measure relative. With one neighbour 4 brighter
        // and seven equal, m = 16 / 8 * 0.6 = 1.2 and t = 16 / 1.2 ≈ 13.3, so that weight vanishes
        // and the others become 1/7. When all eight differ by 4, t ≈ 1.67 for each and all weigh
        // 1/8. In a flat surrounding m is 0, and s = 1 avoids the division by zero.
        const float m = static_cast<float>(sum) / static_cast<float>(Neighbour::Count) * 0.6f;
        const float s = m > 0.0f ? 1.0f / m : 1.0f;
        float w[Neighbour::Count];
        float total = 0.0f;
        for (int k = 0; k < Neighbour::Count; ++k) {
            const float t = s * d[k];
            // Negating the square turns a zero difference into -0, never the +0 that ExpMemo takes
            // for an empty entry.
            w[k] = m_exp(-(t * t));
            total += w[k];
        }
        // The total cannot be 0: the smallest squared difference is at most the mean, so its t is
        // at most about 1 / 0.6 and its weight at least about 0.06.
        for (int k = 0; k < Neighbour::Count; ++k)
            out.w[k] = w[k] / total;
    }

    /// The arithmetic of AnisotropicCalcWeights for one element.
    void element(const int* lum, unsigned int present, AnisotropicWeights& out)
    {
        const int centre = lum[0];
        float d[Neighbour::Count];
        int sum = 0;
        int count = 0;
        for (int k = 0; k < Neighbour::Count; ++k) {
            d[k] = 0.0f;
            if (present & (1u << k)) {
                const int diff = centre - lum[kOffset[k]];
                d[k] = static_cast<float>(diff * diff);
                sum += diff * diff;
                ++count;
            }
        }
        // innerElement repeats this arithmetic for a full set of neighbours, so a change to either
        // has to be made in both.
        anisotropicWeightsOf(d, present, sum, count, m_exp, out);
    }

    /// Copies the tile's luminance and the neighbour elements around it.
    /// Elements outside the level are never read and stay 0.
    void frame()
    {
        std::fill(m_framed, m_framed + kFramed * kFramed, 0);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = m_tx + dx;
                const int y = m_ty + dy;
                if (x < 0 || y < 0 || x >= m_columns || y >= m_rows)
                    continue;
                const DataChannel::TileReadOnly tile(m_luminance, y * m_columns + x);
                const L* src = static_cast<const L*>(tile.data());
                // The rows and columns of that tile the frame holds.
                const int r0 = dy < 0 ? kSide - 1 : 0;
                // From the tile to the north only row kSide - 1 is read, into frame row 0; from
                // the south only row 0, into frame row kSide + 1; the tile itself fills rows 1 to
                // m_height. Columns work alike.
                const int r1 = dy == 0 ? m_height : (dy < 0 ? kSide : 1);
                const int c0 = dx < 0 ? kSide - 1 : 0;
                const int c1 = dx == 0 ? m_width : (dx < 0 ? kSide : 1);
                for (int r = r0; r < r1; ++r) {
                    int* dst = m_framed + (r - r0 + (dy < 0 ? 0 : dy == 0 ? 1 : kSide + 1)) * kFramed
                        + (dx < 0 ? 0 : dx == 0 ? 1 : kSide + 1);
                    for (int c = c0; c < c1; ++c)
                        dst[c - c0] = static_cast<int>(src[r * kSide + c]);
                }
            }
    }

    DataChannel* m_weights;
    const DataChannel* m_luminance;
    const DataChannel* m_mask;
    int m_index;
    int m_columns = 0;
    int m_rows = 0;
    int m_tx = 0;
    int m_ty = 0;
    int m_width = 0;
    int m_height = 0;
    BorderFlags m_border;
    // Belongs to one tile's object, so tasks share no entries and need no lock.
    ExpMemo m_exp;
    int m_framed[kFramed * kFramed];
};

} // namespace

template <class L>
bool computeAnisotropicWeights(DataChannel* weights, const DataChannel* luminance, const DataChannel* mask,
                               BaseProgressData* progress)
{
    if (luminance->size().isEmpty())
        return !parallel::canceled(progress);
    parallel::StepCounter counter(progress);
    return parallel::forBlocks(0, luminance->tileCount(), 1, progress, [&](int i0, int i1) {
        for (int i = i0; i < i1; ++i)
            WeightTile<L>(weights, luminance, mask, i).run();
        // Fully known tiles count as steps too.
        counter.add(i1 - i0);
    });
}

template bool computeAnisotropicWeights<unsigned char>(DataChannel*, const DataChannel*, const DataChannel*,
                                                       BaseProgressData*);

} // namespace Tavil::DataStorage
