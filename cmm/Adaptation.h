#pragma once
// Colorimetry helpers of the engine: the RGB-to-XYZ matrix of a set of
// primaries, Bradford chromatic adaptation between white points, and names
// for white points in profile descriptions. D50 is (0.9642, 1.0, 0.8249).
// Reentrant free functions.

#include "cmm/ColorTypes.h"
#include "cmm/Matrix3.h"

#include <QString>

namespace Tavil::CMM {

/// The Bradford cone response matrix.
const mat33real_t& BradfordConeMatrix();

/// Matrix whose columns are the XYZ of the primaries scaled so that RGB
/// (1, 1, 1) is the white (its Y taken as 1). False when the primaries'
/// matrix cannot be inverted; `out` is then unchanged.
bool BuildRGB2XYZ_TransferMatrix(mat33real_t& out, const sCIExyY& white, const sCIExyYTriple& primaries);

/// von Kries adaptation from one white to another in the given cone space
/// (null: Bradford). False when the cone matrix cannot be inverted.
bool AdaptationMatrix(mat33real_t& out, const sCIEXYZ& sourceWhite, const sCIEXYZ& targetWhite,
                      const mat33real_t* coneMatrix = nullptr);

/// `colour` adapted from one white to another with Bradford.
bool AdaptToIlluminant(sCIEXYZ& out, const sCIEXYZ& sourceWhite, const sCIEXYZ& targetWhite,
                       const sCIEXYZ& colour);

/// Premultiplies `matrix` by the Bradford adaptation from D50 to `white`.
bool AdaptMatrixFromD50(mat33real_t& matrix, const sCIExyY& white);
/// Premultiplies `matrix` by the Bradford adaptation from `white` to D50.
bool AdaptMatrixToD50(mat33real_t& matrix, const sCIExyY& white);

/// Correlated colour temperature by Robertson's method; -1 when (x, y) lies
/// where no isotemperature line changes sign.
double CorrelatedColorTemperature(float x, float y);

/// "WhitePoint : <name>", "White point near <T>K" or
/// "Unknown white point (x:.., y:.., Y:..)".
QString IdentifyWhitePoint(const sCIExyY& white);
/// The name alone, "<T>K", or an empty string.
QString ShortIdentifyWhitePoint(const sCIExyY& white);

inline vec3real_t toVec(const sCIEXYZ& c) { return {c.X, c.Y, c.Z}; }
inline sCIEXYZ toXYZ(const vec3real_t& v) { return {v[0], v[1], v[2]}; }

} // namespace Tavil::CMM
