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
/// The texture must outlive the object. One thread at a time.
class TexturePatchSearch {
public:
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

    void loadNeighbourhood(const unsigned char* picture, int width, int height, Tavil::Detail::PointT<int> corner);
    void prepareTexture();
    bool correlate(const Overlap& overlap, const Tavil::DataStorage::BaseProgressData* progress);
    Tavil::Detail::PointT<int> coarseSearch(const Overlap& overlap) const;
    Tavil::Detail::PointT<int> refine(int level, const Overlap& overlap, Tavil::Detail::PointT<int> coarser) const;
    double squareSum(int channel, int x0, int y0, int x1, int y1) const;

    const unsigned char* m_texture;
    int m_width;
    int m_height;
    TextureGrowingLayout m_layout;
    FloatPyramid m_texturePyramid;
    FloatPyramid m_neighbourhood;
    /// Running sums of squares of the coarsest texture level, padded with
    /// a leading row and column of zeros: entry ((y + 1) * (width + 1) +
    /// x + 1) * 3 + c covers x' <= x, y' <= y.
    std::vector<double> m_squareSums;
    Fft2D m_fft;
    std::array<Fft2D::Array, 3> m_textureSpectra;
    /// Per channel: the neighbourhood's spectrum, then its correlations.
    std::array<Fft2D::Array, 3> m_correlations;
};
