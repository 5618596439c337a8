/*
 * Finds the texture block whose overlap strips differ least, in summed squares, from what is laid
 * out already. The constructor prepares the texture once: its pyramid, a table of square sums and
 * one spectrum per channel. A search then loads the neighbourhood, builds its pyramid, correlates
 * the overlap with the coarsest texture level by FFT, picks the best position there and refines it
 * level by level. These steps pass their results on through the scratch, so their order is fixed.
 * The texture data is only read while searching, which lets searches with separate scratches run
 * side by side.
 */
#include "drawing/TextureGrowingSearch.h"

#include "core/ProgressData.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

using Tavil::Detail::PointT;

namespace {

/// Scores start here and are held as truncated integers: a position wins
/// only when it scores below the integer part of the best so far.
constexpr int unbeatenScore = 2000000000;

// A null progress counts as never cancelled.
bool canceled(const Tavil::DataStorage::BaseProgressData* progress)
{
    return progress && progress->isCanceled();
}

/// Calls f(u, v) for every pixel of the overlap, row by row: the top strip
/// spans the whole patch width, the left strip the whole patch height.
template <class F>
void forEachOverlapPixel(int patch, int strip, bool left, bool top, F&& f)
{
    for (int v = 0; v < patch; ++v) {
        // Rows within the top strip span the whole patch, the rows below only the left strip, so
        // the corner shared by both strips is visited once. Patch 8 and strip 2 with both strips
        // give 2 * 8 + 6 * 2 = 28 pixels; with neither strip f is not called.
        const int end = top && v < strip ? patch : left ? strip : 0;
        for (int u = 0; u < end; ++u)
            f(u, v);
    }
}

} // namespace

TexturePatchSearch::TexturePatchSearch(const unsigned char* texture, int width, int height,
                                       const TextureGrowingLayout& layout)
    : m_texture(texture),
      m_width(width),
      m_height(height),
      m_layout(layout),
      m_fft(layout.fftRows, layout.fftColumns)
{
    prepareTexture();
    m_scratch = makeScratch();
}

TexturePatchSearch::Scratch TexturePatchSearch::makeScratch() const
{
    Scratch scratch;
    // Per channel: the neighbourhood's spectrum, then its correlations.
    for (Fft2D::Array& array : scratch.correlations)
        array = m_fft.makeArray();
    // The pyramid gets its full size here and needs no further allocation during a search.
    scratch.neighbourhood.reset(m_layout.patchSize, m_layout.patchSize, m_layout.coarsestLevel);
    return scratch;
}

void TexturePatchSearch::prepareTexture()
{
    const int coarsest = m_layout.coarsestLevel;
    m_texturePyramid.reset(m_width, m_height, coarsest);
    const std::size_t samples = static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 3;
    std::copy(m_texture, m_texture + samples, m_texturePyramid.picture());
    // Without progress the build cannot be cancelled, so its result needs no test.
    m_texturePyramid.build();

    const int width = m_texturePyramid.levelWidth(coarsest);
    const int height = m_texturePyramid.levelHeight(coarsest);
    // One row and one column of zeros in front, so that every rectangle sum
    // is four lookups without bounds tests.
    const std::size_t stride = (static_cast<std::size_t>(width) + 1) * 3;
    m_squareSums.assign(stride * (static_cast<std::size_t>(height) + 1), 0.0);
    for (int y = 0; y < height; ++y) {
        double row[3] = {0.0, 0.0, 0.0};
        const double* above = m_squareSums.data() + static_cast<std::size_t>(y) * stride + 3;
        double* sums = m_squareSums.data() + (static_cast<std::size_t>(y) + 1) * stride + 3;
        for (int x = 0; x < width; ++x) {
            const float* t = m_texturePyramid.pixel(coarsest, x, y);
            for (int c = 0; c < 3; ++c) {
                // row sums the squares of this row up to x, and the entry above adds all earlier
                // rows. Squares 1, 4 over 9, 16 give the entries 1, 5 and 10, 30.
                row[c] += static_cast<double>(t[c]) * static_cast<double>(t[c]);
                sums[x * 3 + c] = row[c] + above[x * 3 + c];
            }
        }
    }

    // The spectra are scaled by 1 / (N1 N2) here and the products by N1 N2
    // later, so that the inverse transform yields the plain correlation.
    const int columns = m_fft.columns();
    const double scale = static_cast<double>(m_fft.rows()) * static_cast<double>(columns);
    for (int c = 0; c < 3; ++c) {
        m_textureSpectra[c] = m_fft.makeArray();
        Fft2D::Complex* spectrum = m_textureSpectra[c].get();
        // x selects the FFT row and y the column. correlate and coarseSearch index their arrays
        // the same way, so the three must change together.
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
                spectrum[static_cast<std::size_t>(x) * columns + y] =
                    Fft2D::Complex(static_cast<double>(m_texturePyramid.pixel(coarsest, x, y)[c]) / scale, 0.0);
        m_fft.transform(spectrum, +1);
    }
}

TexturePatchSearch::Overlap TexturePatchSearch::overlapAt(int level, bool hasLeft, bool hasTop) const
{
    // Both sizes halve with each level: patch 64 with overlap 16 becomes 16 and 4 at level 2.
    return {m_layout.patchSize >> level, m_layout.overlap >> level, hasLeft, hasTop};
}

bool TexturePatchSearch::find(const unsigned char* picture, int pictureWidth, int pictureHeight, PointT<int> corner,
                              bool hasLeft, bool hasTop, const Tavil::DataStorage::BaseProgressData* progress,
                              PointT<int>& position)
{
    return find(m_scratch, picture, pictureWidth, pictureHeight, corner, hasLeft, hasTop, progress, position);
}

bool TexturePatchSearch::find(Scratch& scratch, const unsigned char* picture, int pictureWidth, int pictureHeight,
                              PointT<int> corner, bool hasLeft, bool hasTop,
                              const Tavil::DataStorage::BaseProgressData* progress, PointT<int>& position) const
{
    // The block has to be loaded anew for each search, because building the pyramid overwrites it
    // with averages.
    loadNeighbourhood(scratch, picture, pictureWidth, pictureHeight, corner);
    if (!scratch.neighbourhood.build(progress))
        return false;
    const int coarsest = m_layout.coarsestLevel;
    const Overlap coarse = overlapAt(coarsest, hasLeft, hasTop);
    if (!correlate(scratch, coarse, progress))
        return false;
    PointT<int> best = coarseSearch(scratch, coarse);
    // best is in pixels of the level searched last, and refine doubles it for the next finer one.
    // When the coarsest level is 0 the loop does not run and the coarse winner is already a
    // full-size position.
    for (int level = coarsest - 1; level >= 0; --level) {
        best = refine(scratch, level, overlapAt(level, hasLeft, hasTop), best);
        if (canceled(progress))
            return false;
    }
    // Written only on success; a cancelled search leaves the caller's value as it was.
    position = best;
    return true;
}

void TexturePatchSearch::loadNeighbourhood(Scratch& scratch, const unsigned char* picture, int width, int height,
                                           PointT<int> corner) const
{
    const int size = m_layout.patchSize;
    float* to = scratch.neighbourhood.picture();
    // The 64-bit sums keep a corner close to the int limit from overflowing.
    if (corner.x >= 0 && corner.y >= 0 && std::int64_t(corner.x) + size <= width
        && std::int64_t(corner.y) + size <= height) {
        // Inside the picture no coordinate needs clamping.
        const std::size_t rowSamples = static_cast<std::size_t>(size) * 3;
        for (int v = 0; v < size; ++v) {
            const unsigned char* row =
                picture + ((static_cast<std::size_t>(corner.y) + v) * static_cast<std::size_t>(width) + corner.x) * 3;
            to = std::copy(row, row + rowSamples, to);
        }
        return;
    }
    for (int v = 0; v < size; ++v) {
        // Pixels outside the picture repeat its nearest border pixel: in a picture 10 wide,
        // corner.x = 8 reads columns 8, 9, 9, 9 and so on.
        const std::int64_t y = std::clamp<std::int64_t>(std::int64_t(corner.y) + v, 0, height - 1);
        const unsigned char* row = picture + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3;
        for (int u = 0; u < size; ++u) {
            const std::int64_t x = std::clamp<std::int64_t>(std::int64_t(corner.x) + u, 0, width - 1);
            for (int c = 0; c < 3; ++c)
                *to++ = row[x * 3 + c];
        }
    }
}

bool TexturePatchSearch::correlate(Scratch& scratch, const Overlap& overlap,
                                   const Tavil::DataStorage::BaseProgressData* progress) const
{
    const int coarsest = m_layout.coarsestLevel;
    const int columns = m_fft.columns();
    const double rows = m_fft.rows();
    const double scale = rows * static_cast<double>(columns);
    for (int c = 0; c < 3; ++c) {
        Fft2D::Complex* patch = scratch.correlations[c].get();
        // The array still holds the correlations of the previous search. Everything outside the
        // overlap must be zero, or it would count as picture content to be matched.
        std::fill(patch, patch + m_fft.size(), Fft2D::Complex());
        forEachOverlapPixel(overlap.patch, overlap.strip, overlap.left, overlap.top, [&](int u, int v) {
            patch[static_cast<std::size_t>(u) * columns + v] =
                Fft2D::Complex(static_cast<double>(scratch.neighbourhood.pixel(coarsest, u, v)[c]) / scale, 0.0);
        });
        m_fft.transform(patch, +1);

        // conj(patch) * texture, rescaled: its inverse transform is the
        // correlation of the overlap with the texture at every shift.
        const Fft2D::Complex* texture = m_textureSpectra[c].get();
        for (std::size_t k = 0; k < m_fft.size(); ++k) {
            const double pr = patch[k].real();
            const double pi = patch[k].imag();
            const double tr = texture[k].real();
            const double ti = texture[k].imag();
            // Both factors carry 1 / (N1 N2). Multiplying by N1 N2 once leaves a single such
            // factor, which cancels the N1 N2 that an unnormalised forward and inverse transform
            // bring in. The product replaces the patch's spectrum, so the inverse transform runs
            // in the same array.
            patch[k] = Fft2D::Complex((pr * tr + pi * ti) * rows * columns, (pr * ti - pi * tr) * rows * columns);
        }
        m_fft.transform(patch, -1);
        if (canceled(progress))
            return false;
    }
    return true;
}

double TexturePatchSearch::squareSum(int channel, int x0, int y0, int x1, int y1) const
{
    // A strip of width 0 gives an empty rectangle.
    if (x1 <= x0 || y1 <= y0)
        return 0.0;
    // Entry (x + 1, y + 1) of the padded table sums x' <= x, y' <= y.
    const std::size_t stride = (static_cast<std::size_t>(m_texturePyramid.levelWidth(m_layout.coarsestLevel)) + 1) * 3;
    const auto at = [&](int x, int y) { return m_squareSums[static_cast<std::size_t>(y) * stride + x * 3 + channel]; };
    // x1 and y1 are exclusive. The part left of and above the rectangle is subtracted twice and
    // therefore added back once. For squares 1, 4 over 9, 16 the rectangle (1, 1) to (2, 2) is 30
    // - 10 - 5 + 1 = 16.
    return at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0);
}

PointT<int> TexturePatchSearch::coarseSearch(const Scratch& scratch, const Overlap& overlap) const
{
    const int coarsest = m_layout.coarsestLevel;
    // Only positions where the whole patch lies inside the texture are read. The circular
    // correlation does not wrap around there, which is why the FFT needs no extra room for the
    // patch.
    const int lastX = m_texturePyramid.levelWidth(coarsest) - overlap.patch;
    const int lastY = m_texturePyramid.levelHeight(coarsest) - overlap.patch;
    const int columns = m_fft.columns();
    PointT<int> best(0, 0);
    int held = unbeatenScore;
    // The scan order decides between nearly equal scores, so swapping the loops can change the
    // position found.
    for (int x = 0; x <= lastX; ++x)
        for (int y = 0; y <= lastY; ++y) {
            // The overlap's own square sum is the same everywhere and left out.
            double score = 0.0;
            for (int c = 0; c < 3; ++c) {
                double squares = 0.0;
                if (overlap.left)
                    squares += squareSum(c, x, y, x + overlap.strip, y + overlap.patch);
                if (overlap.top)
                    squares += squareSum(c, x, y, x + overlap.patch, y + overlap.strip);
                // Both strips contain the corner block, so one of its two sums is taken off again.
                if (overlap.left && overlap.top)
                    squares -= squareSum(c, x, y, x + overlap.strip, y + overlap.strip);
                // From (t - n)^2 = t^2 - 2tn + n^2 the last term is missing, so scores may be
                // negative: t = 3 and n = 5 give 9 - 30 = -21 instead of 4.
                score += squares - 2.0 * scratch.correlations[c][static_cast<std::size_t>(x) * columns + y].real();
            }
            if (score < held) {
                held = static_cast<int>(score);
                best = PointT<int>(x, y);
            }
        }
    return best;
}

PointT<int> TexturePatchSearch::refine(const Scratch& scratch, int level, const Overlap& overlap,
                                       PointT<int> coarser) const
{
    const int lastX = m_texturePyramid.levelWidth(level) - overlap.patch;
    const int lastY = m_texturePyramid.levelHeight(level) - overlap.patch;
    // The nine candidates, dx outer, dy inner.
    constexpr int candidates = 9;
    int xs[candidates], ys[candidates];
    for (int k = 0; k < candidates; ++k) {
        // A coarser x of 5 gives 9, 10 and 11. Clamping keeps the patch inside the texture and may
        // repeat candidates: a coarser x of 0 gives 0, 0 and 1. Repeats score the same, and the
        // first of them is kept.
        xs[k] = std::max(0, std::min(2 * coarser.x + k / 3 - 1, lastX));
        ys[k] = std::max(0, std::min(2 * coarser.y + k % 3 - 1, lastY));
    }
    // Each score sums its own terms in the order of the overlap pixels and
    // channels; the nine sums advance side by side, which changes none of
    // them.
    float scores[candidates] = {};
    forEachOverlapPixel(overlap.patch, overlap.strip, overlap.left, overlap.top, [&](int u, int v) {
        const float* n = scratch.neighbourhood.pixel(level, u, v);
        for (int k = 0; k < candidates; ++k) {
            const float* t = m_texturePyramid.pixel(level, xs[k] + u, ys[k] + v);
            float score = scores[k];
            for (int c = 0; c < 3; ++c) {
                const float d = t[c] - n[c];
                score += d * d;
            }
            scores[k] = score;
        }
    });
    // These scores are full squared differences and never negative. A score of 10.7 is held as 10,
    // so a later 10.2 does not replace it, and equal scores leave the earlier candidate in place.
    int held = unbeatenScore;
    PointT<int> best = coarser;
    for (int k = 0; k < candidates; ++k)
        if (scores[k] < static_cast<float>(held)) {
            held = static_cast<int>(scores[k]);
            best = PointT<int>(xs[k], ys[k]);
        }
    return best;
}
