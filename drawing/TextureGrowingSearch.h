#pragma once
// Finding the patch of a texture picture that best continues what has been
// laid out already.

#include "core/Point.h"
#include "drawing/Fft2D.h"
#include "drawing/TextureGrowing.h"
#include "drawing/TextureGrowingPyramid.h"

#include <array>
#include <vector>

namespace Tavil::DataStorage {
class BaseProgressData;
}

/// Matches the overlap of a patch-sized neighbourhood (a strip on its left,
/// one on its top, or both) against every position of the texture.
///
/// The exhaustive search runs at the coarsest pyramid level only: one
/// spectrum of the texture per channel, made once, turns the correlation
/// with every position into one product per frequency, and square sums of
/// any rectangle come from a running-sum table. The finer levels then test
/// the nine positions around the coarser winner.
///
/// The texture must outlive the object. The object itself is read-only
/// once built: several threads may search at once, each with its own
/// Scratch; the find without a scratch uses the object's own (one thread).
class TexturePatchSearch {
public:
    /// What one search writes: the neighbourhood's pyramid and the
    /// correlations.
    struct Scratch {
        FloatPyramid neighbourhood;
        std::array<Fft2D::Array, 3> correlations;
    };

    /// Builds the texture pyramid, the square sums of its coarsest level
    /// and the texture's spectra. texture: width x height RGB bytes; layout
    /// from textureGrowingLayout for this texture. Throws std::bad_alloc or
    /// std::length_error.
    TexturePatchSearch(const unsigned char* texture, int width, int height, const TextureGrowingLayout& layout);

    /// Finds the texture position (top-left corner of a patch) whose overlap
    /// best matches the patch-sized block of `picture` (pictureWidth x
    /// pictureHeight RGB bytes) at corner, coordinates clamped into the
    /// picture. Tests the cancel flag of progress (may be null) while it
    /// works; false means cancelled.
    bool find(const unsigned char* picture, int pictureWidth, int pictureHeight, Tavil::Detail::PointT<int> corner,
              bool hasLeft, bool hasTop, const Tavil::DataStorage::BaseProgressData* progress,
              Tavil::Detail::PointT<int>& position);

    /// A scratch for find. Throws std::bad_alloc.
    Scratch makeScratch() const;
    /// The same search with the caller's scratch.
    bool find(Scratch& scratch, const unsigned char* picture, int pictureWidth, int pictureHeight,
              Tavil::Detail::PointT<int> corner, bool hasLeft, bool hasTop,
              const Tavil::DataStorage::BaseProgressData* progress, Tavil::Detail::PointT<int>& position) const;

private:
    /// The overlap at one level: the patch side, the strip width, and which
    /// strips (left: strip x patch, top: patch x strip) it has.
    struct Overlap {
        int patch;
        int strip;
        bool left;
        bool top;
    };
    Overlap overlapAt(int level, bool hasLeft, bool hasTop) const;

    void loadNeighbourhood(Scratch& scratch, const unsigned char* picture, int width, int height,
                           Tavil::Detail::PointT<int> corner) const;
    void prepareTexture();
    bool correlate(Scratch& scratch, const Overlap& overlap,
                   const Tavil::DataStorage::BaseProgressData* progress) const;
    Tavil::Detail::PointT<int> coarseSearch(const Scratch& scratch, const Overlap& overlap) const;
    Tavil::Detail::PointT<int> refine(const Scratch& scratch, int level, const Overlap& overlap,
                                      Tavil::Detail::PointT<int> coarser) const;
    double squareSum(int channel, int x0, int y0, int x1, int y1) const;

    const unsigned char* m_texture;
    int m_width;
    int m_height;
    TextureGrowingLayout m_layout;
    FloatPyramid m_texturePyramid;
    /// Running sums of squares of the coarsest texture level, padded with
    /// a leading row and column of zeros: entry ((y + 1) * (width + 1) +
    /// x + 1) * 3 + c covers x' <= x, y' <= y.
    std::vector<double> m_squareSums;
    Fft2D m_fft;
    std::array<Fft2D::Array, 3> m_textureSpectra;
    /// The scratch of the find without one.
    Scratch m_scratch;
};
