#pragma once
// The background patterns the viewport draws under images and selections:
// a checkerboard and diagonal stripes, 64 x 64 repeating textures.
//
// GUI thread only, with a view context current.

#include <QColor>

namespace Tavil::GPU {

class cTexture2D;

/// The period of a pattern: the largest power of two not above `size`,
/// capped at `cap`. Sizes below 1 count as 1, so halved sizes never reach a
/// zero period (and the stripes are still drawn).
int patternPeriod(int size, int cap);

/// Squares of patternPeriod(size, 32) texels; the square at the origin is
/// `second`.
void GenerateChess(cTexture2D& texture, int size, const QColor& first, const QColor& second);
/// Stripes patternPeriod(size, 16) texels wide along the top-left to
/// bottom-right diagonal.
void GenerateDiagonal(cTexture2D& texture, int size, const QColor& first, const QColor& second);

} // namespace Tavil::GPU
