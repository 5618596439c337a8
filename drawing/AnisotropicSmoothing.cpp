/*
 * Solves one level by repeated in-place averaging of its free elements, with tiles of several
 * passes in flight at once. LevelTiles first locks each tile and sorts it by its mask; the tasks
 * then share its pointers. The step loop gathers the tiles that may run together, and for each one
 * a TilePass copies the tile and its surroundings into a frame, updates the free elements there
 * and writes the tile back. No lock keeps the tasks apart: the result rests on the step order and
 * on each step ending before the next begins.
 */
#include "drawing/AnisotropicSmoothing.h"

#include "drawing/Parallel.h"
#include "drawing/PositionHolders.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Tavil::DataStorage {

namespace {

constexpr int kSide = DataChannel::kTileSide;
// A tile with a one-element frame of its neighbours' values.
constexpr int kFramed = kSide + 2;
// Four is the smallest lag that works. The south-east tile (x + 1, y + 1) of pass p runs in step x
// + 2y + 3 + 4p, so with a lag of 3 it would share a step with tile (x, y) of the next pass, which
// reads its corner.
constexpr int kPassLag = 4; // steps between two passes of one tile

// Offsets in the framed tile, in the order of the weights.
constexpr int kOffset[Neighbour::Count] = {-kFramed - 1, -kFramed, -kFramed + 1, -1, 1,
                                           kFramed - 1,  kFramed,  kFramed + 1};

// What a tile's mask asks for: Skip for one uniform non-zero value (all known), Every for uniform
// zero (all free, no test per element), Tested for mixed values.
enum class TileWork : unsigned char { Skip, Every, Tested };

/// The level's tiles, locked for the whole smoothing: the values of tiles
/// with free elements made the channel's own and write-locked (as the
/// walk's write cursor does), the others read-locked for their neighbours.
template <class T>
class LevelTiles {
public:
    explicit LevelTiles(AnisotropicEquation& eq)
        : size(eq.values.size()), columns(eq.values.gridSize().width), rows(eq.values.gridSize().height)
    {
        const int n = eq.values.tileCount();
        const auto count = static_cast<std::size_t>(n);
        work.resize(count);
        values.resize(count);
        weights.resize(count);
        mask.resize(count);
        m_written.resize(count);
        m_read.resize(count);
        m_weights.resize(count);
        m_mask.resize(count);
        // Copying shared tiles is the costly part: on all cores.
        parallel::forBlocks(0, n, 16, nullptr, [&](int i0, int i1) {
            for (int i = i0; i < i1; ++i)
                lock(eq, i);
        });
    }

    Detail::SizeT<int> size;
    int columns;
    int rows;
    std::vector<TileWork> work;
    // Also set for Skip tiles, whose data is only read-locked: a pass may copy from them for its
    // frame but must not write through them. The pointers hold only as long as the tile locks
    // below.
    std::vector<T*> values;
    std::vector<const AnisotropicWeights*> weights;
    std::vector<const unsigned char*> mask;

private:
    void lock(AnisotropicEquation& eq, int i)
    {
        const auto k = static_cast<std::size_t>(i);
        DataChannel::TileReadOnly& maskTile = m_mask[k];
        maskTile = DataChannel::TileReadOnly(&eq.mask, i);
        if (!maskTile.isMonotone())
            work[k] = TileWork::Tested;
        else
            work[k] = maskTile.monotoneValue<unsigned char>() == 0 ? TileWork::Every : TileWork::Skip;
        if (work[k] == TileWork::Skip) {
            // The uniform value has been read, so the mask tile is let go; the values stay locked
            // because neighbouring passes copy their edges.
            maskTile = DataChannel::TileReadOnly();
            m_read[k] = DataChannel::TileReadOnly(&eq.values, i);
            values[k] = static_cast<T*>(const_cast<void*>(m_read[k].data()));
            return;
        }
        mask[k] = static_cast<const unsigned char*>(maskTile.data());
        m_written[k] = DataChannel::TileReadWrite(&eq.values, i);
        values[k] = static_cast<T*>(m_written[k].data());
        m_weights[k] = DataChannel::TileReadOnly(&eq.weights, i);
        weights[k] = static_cast<const AnisotropicWeights*>(m_weights[k].data());
    }

    std::vector<DataChannel::TileReadWrite> m_written;
    std::vector<DataChannel::TileReadOnly> m_read;
    std::vector<DataChannel::TileReadOnly> m_weights;
    std::vector<DataChannel::TileReadOnly> m_mask;
};

/// One pass of one tile, in a framed copy of its values.
template <class T>
class TilePass {
public:
    TilePass(const LevelTiles<T>& tiles, int tx, int ty) : m_tiles(tiles), m_tx(tx), m_ty(ty)
    {
        m_index = ty * tiles.columns + tx;
        m_width = std::min(kSide, tiles.size.width - tx * kSide);
        m_height = std::min(kSide, tiles.size.height - ty * kSide);
        m_border = bordersOf(tx, ty, tiles.columns, tiles.rows);
    }

    void run()
    {
        const TileWork work = m_tiles.work[static_cast<std::size_t>(m_index)];
        if (work == TileWork::Skip)
            return;
        frame();
        const bool tested = work == TileWork::Tested;
        // A tile without border flags is in neither the last column nor the last row, so it is
        // full-sized and has all eight neighbour tiles, as innerTile requires.
        if (m_border)
            edgeTile(tested);
        else if (tested)
            innerTile<true>();
        else
            innerTile<false>();
        unframe();
    }

private:
    const T* tileValues(int dx, int dy) const
    {
        const int x = m_tx + dx;
        const int y = m_ty + dy;
        if (x < 0 || y < 0 || x >= m_tiles.columns || y >= m_tiles.rows)
            return nullptr;
        return m_tiles.values[static_cast<std::size_t>(y * m_tiles.columns + x)];
    }

    /// Copies the tile and the neighbour elements around it. Elements
    /// outside the level are never read, so their frame is left unset.
    void frame()
    {
        const T* centre = tileValues(0, 0);
        for (int r = 0; r < m_height; ++r)
            std::memcpy(m_framed + (r + 1) * kFramed + 1, centre + r * kSide, sizeof(T) * std::size_t(m_width));
        if (const T* north = tileValues(0, -1))
            std::memcpy(m_framed + 1, north + (kSide - 1) * kSide, sizeof(T) * std::size_t(m_width));
        // A tile to the south or east exists only when this one is full in that direction, so row
        // or column kSide + 1 of the frame directly follows this tile's last one.
        if (const T* south = tileValues(0, 1))
            std::memcpy(m_framed + (kSide + 1) * kFramed + 1, south, sizeof(T) * std::size_t(m_width));
        if (const T* west = tileValues(-1, 0))
            for (int r = 0; r < m_height; ++r)
                m_framed[(r + 1) * kFramed] = west[r * kSide + kSide - 1];
        if (const T* east = tileValues(1, 0))
            for (int r = 0; r < m_height; ++r)
                m_framed[(r + 1) * kFramed + kSide + 1] = east[r * kSide];
        if (const T* nw = tileValues(-1, -1))
            m_framed[0] = nw[kSide * kSide - 1];
        if (const T* ne = tileValues(1, -1))
            m_framed[kSide + 1] = ne[(kSide - 1) * kSide];
        if (const T* sw = tileValues(-1, 1))
            m_framed[(kSide + 1) * kFramed] = sw[kSide - 1];
        if (const T* se = tileValues(1, 1))
            m_framed[(kSide + 1) * kFramed + kSide + 1] = se[0];
    }

    void unframe() const
    {
        T* centre = m_tiles.values[static_cast<std::size_t>(m_index)];
        for (int r = 0; r < m_height; ++r)
            std::memcpy(centre + r * kSide, m_framed + (r + 1) * kFramed + 1, sizeof(T) * std::size_t(m_width));
    }

    /// The weighted sum in the walk's order for elements away from the
    /// level's edge.
    static T plainSum(const T* v, const float* w)
    {
        // Float sums depend on the order of the additions, so regrouping these terms can change
        // the last bits of the result.
        return w[Neighbour::NW] * v[kOffset[Neighbour::NW]] + w[Neighbour::N] * v[kOffset[Neighbour::N]]
            + w[Neighbour::NE] * v[kOffset[Neighbour::NE]] + w[Neighbour::W] * v[kOffset[Neighbour::W]]
            + w[Neighbour::E] * v[kOffset[Neighbour::E]] + w[Neighbour::SW] * v[kOffset[Neighbour::SW]]
            + w[Neighbour::S] * v[kOffset[Neighbour::S]] + w[Neighbour::SE] * v[kOffset[Neighbour::SE]];
    }

    /// Tiles away from the level's edge: every element has all eight
    /// neighbours and the plain sum. Four rows at a time, each two elements
    /// behind the row above it.
    template <bool tested>
    void innerTile()
    {
        // At step i row k stands at column i - 2k: at i = 6 the four rows compute columns 6, 4, 2
        // and 0. The row above finished the north-east element one step earlier, and the row below
        // reaches the south-west one a step later, so the first is new and the second still old.
        // With a lag of 1 the north-east value would come from the same step. kSide must be a
        // multiple of kRows, as rows are not checked against the tile's end.
        constexpr int kRows = 4;
        constexpr int kLag = 2;
        const AnisotropicWeights* weights = m_tiles.weights[static_cast<std::size_t>(m_index)];
        const unsigned char* mask = m_tiles.mask[static_cast<std::size_t>(m_index)];
        // The weights come from memory once per pass: the next four rows'
        // are fetched while these are computed.
        constexpr int kLine = 64;
        constexpr int kGroupLines = int(kRows * kSide * sizeof(AnisotropicWeights)) / kLine;
        const char* ahead = reinterpret_cast<const char*>(weights);
        for (int line = 0; line < kGroupLines; ++line)
            __builtin_prefetch(ahead + line * kLine);
        for (int r0 = 0; r0 < kSide; r0 += kRows) {
            ahead += kGroupLines * kLine;
            // The extra 2 * 3 = 6 steps let the fourth row finish: it reaches column kSide - 1 at
            // i = kSide + 5.
            for (int i = 0; i < kSide + kLag * (kRows - 1); ++i) {
                if (r0 + kRows < kSide && 2 * i < kGroupLines) {
                    __builtin_prefetch(ahead + 2 * i * kLine);
                    __builtin_prefetch(ahead + (2 * i + 1) * kLine);
                }
                for (int k = 0; k < kRows; ++k) {
                    const int c = i - kLag * k;
                    if (c < 0 || c >= kSide)
                        continue;
                    const int o = (r0 + k) * kSide + c;
                    if (tested && mask[o] != 0)
                        continue;
                    T* v = m_framed + (r0 + k + 1) * kFramed + c + 1;
                    *v = plainSum(v, weights[o].w);
                }
            }
        }
    }

    /// Tiles on the level's edge, row by row as the walk goes: elements on
    /// the sides of the piece take their neighbours sides first, then
    /// diagonals, leaving out those beyond the level's edge.
    void edgeTile(bool tested)
    {
        static constexpr int kOrder[] = {Neighbour::N,  Neighbour::W,  Neighbour::E,  Neighbour::S,
                                         Neighbour::NW, Neighbour::NE, Neighbour::SW, Neighbour::SE};
        const AnisotropicWeights* weights = m_tiles.weights[static_cast<std::size_t>(m_index)];
        const unsigned char* mask = m_tiles.mask[static_cast<std::size_t>(m_index)];
        for (int r = 0; r < m_height; ++r)
            for (int c = 0; c < m_width; ++c) {
                const int o = r * kSide + c;
                if (tested && mask[o] != 0)
                    continue;
                T* v = m_framed + (r + 1) * kFramed + c + 1;
                const float* w = weights[o].w;
                // The tile's own sides decide the order of the sum, the level's edge decides which
                // neighbours exist. Halfway down the left side, an element of a tile in the first
                // column lacks its three western neighbours; in a top tile further right it has
                // all eight, yet still adds in kOrder, which may round differently from plainSum.
                const BorderFlags side = bordersOf(c, r, m_width, m_height);
                if (side.toInt() == 0) {
                    *v = plainSum(v, w);
                    continue;
                }
                const unsigned int present = presentNeighbours(side & m_border);
                T sum = T(0);
                for (int k : kOrder)
                    if (present & (1u << k))
                        sum += w[k] * v[kOffset[k]];
                *v = sum;
            }
    }

    const LevelTiles<T>& m_tiles;
    int m_tx;
    int m_ty;
    int m_index = 0;
    int m_width = 0;
    int m_height = 0;
    BorderFlags m_border;
    alignas(64) T m_framed[kFramed * kFramed];
};

} // namespace

template <class T>
bool smoothAnisotropicLevel(AnisotropicEquation& eq, BaseProgressData* progress)
{
    if (eq.values.size().isEmpty())
        return !parallel::canceled(progress);
    const LevelTiles<T> tiles(eq);
    const int columns = tiles.columns;
    const int rows = tiles.rows;
    constexpr int passes = kAnisotropicSmoothingPasses;
    // One more than the step of the last tile in the last pass: 3 columns, 2 rows and 2 passes
    // would give 3 + 2 + 4 = 9 steps, with tile (2, 1) of pass 1 in step 2 + 2 + 4 = 8.
    const int steps = columns + 2 * (rows - 1) + kPassLag * (passes - 1);
    parallel::StepCounter counter(progress);
    struct Task {
        int x;
        int y;
    };
    std::vector<Task> tasks;
    tasks.reserve(std::size_t(rows) * std::size_t(passes));
    for (int s = 0; s < steps; ++s) {
        tasks.clear();
        for (int p = 0; p < passes; ++p)
            for (int y = 0; y < rows; ++y) {
                // Each pass and row has at most one such x, so rows * passes is enough room for
                // the tasks. On a large enough level step 4 holds tiles (4, 0), (2, 1) and (0, 2)
                // of pass 0 and (0, 0) of pass 1: any two are at least two tiles apart in one
                // direction.
                const int x = s - kPassLag * p - 2 * y;
                if (x >= 0 && x < columns)
                    tasks.push_back({x, y});
            }
        // The next step relies on this call returning only after its tiles are done; the tasks
        // also read the shared list, which is cleared right after.
        const bool complete =
            parallel::forBlocks(0, int(tasks.size()), 1, progress, [&](int t0, int t1) {
                for (int t = t0; t < t1; ++t)
                    TilePass<T>(tiles, tasks[std::size_t(t)].x, tasks[std::size_t(t)].y).run();
                // Skip tiles count as well, so a full run adds columns * rows * passes whatever
                // the mask.
                counter.add(t1 - t0);
            });
        if (!complete)
            return false;
    }
    return !parallel::canceled(progress);
}

template bool smoothAnisotropicLevel<float>(AnisotropicEquation&, BaseProgressData*);

} // namespace Tavil::DataStorage
