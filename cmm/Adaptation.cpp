/*
 * Builds 3 x 3 matrices for colours held as column vectors: RGB to XYZ from chromaticities, and
 * white point adaptation through a cone space. AdaptationMatrix does the work for the three
 * functions after it, which apply its result to a colour or a matrix. A cone matrix that cannot be
 * inverted makes them return false before they write their result.
 */
#include "cmm/Adaptation.h"

namespace Tavil::CMM {

const mat33real_t& BradfordConeMatrix()
{
    static const mat33real_t bradford{
        {0.8951f, 0.2664f, -0.1614f}, {-0.7502f, 1.7135f, 0.0367f}, {0.0389f, -0.0685f, 1.0296f}};
    return bradford;
}

bool BuildRGB2XYZ_TransferMatrix(mat33real_t& out, const sCIExyY& white, const sCIExyYTriple& primaries)
{
    const sCIExyY* p[3] = {&primaries.Red, &primaries.Green, &primaries.Blue};
    mat33real_t columns;
    for (int i = 0; i < 3; ++i) {
        // Each column is one primary's x, y and 1 - x - y; the primaries' own Y is not used.
        columns[0][i] = p[i]->x;
        columns[1][i] = p[i]->y;
        columns[2][i] = 1.0f - p[i]->x - p[i]->y;
    }
    mat33real_t inverse;
    if (!columns.InverseTo(inverse))
        return false;
    // The white at Y = 1, so white.y must not be zero: x = 0.3457, y = 0.3585 gives about (0.964,
    // 1, 0.825).
    const vec3real_t w{white.x / white.y, 1.0f, (1.0f - white.x - white.y) / white.y};
    // Solves for the three column factors that make the scaled columns add up to the white.
    const vec3real_t scale = inverse * w;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            columns[r][c] *= scale[c];
    out = columns;
    return true;
}

bool AdaptationMatrix(mat33real_t& out, const sCIEXYZ& sourceWhite, const sCIEXYZ& targetWhite,
                      const mat33real_t* coneMatrix)
{
    const mat33real_t& cone = coneMatrix ? *coneMatrix : BradfordConeMatrix();
    mat33real_t coneInverse;
    if (!cone.InverseTo(coneInverse))
        return false;
    const vec3real_t rhoSource = cone * toVec(sourceWhite);
    const vec3real_t rhoTarget = cone * toVec(targetWhite);
    const mat33real_t gain = mat33real_t::diagonal(rhoTarget[0] / rhoSource[0], rhoTarget[1] / rhoSource[1],
                                                   rhoTarget[2] / rhoSource[2]);
    // Read from the right: into cone space, scale each response by target over source, then back
    // to XYZ.
    out = (coneInverse * gain) * cone;
    return true;
}

bool AdaptToIlluminant(sCIEXYZ& out, const sCIEXYZ& sourceWhite, const sCIEXYZ& targetWhite,
                       const sCIEXYZ& colour)
{
    mat33real_t adaptation;
    if (!AdaptationMatrix(adaptation, sourceWhite, targetWhite))
        return false;
    out = toXYZ(adaptation * toVec(colour));
    return true;
}

bool AdaptMatrixFromD50(mat33real_t& matrix, const sCIExyY& white)
{
    sCIEXYZ whiteXYZ;
    whiteXYZ.Set(white);
    mat33real_t adaptation;
    if (!AdaptationMatrix(adaptation, D50XYZ(), whiteXYZ))
        return false;
    // The adaptation goes on the left because it acts on the XYZ that `matrix` produces.
    matrix = adaptation * matrix;
    return true;
}

bool AdaptMatrixToD50(mat33real_t& matrix, const sCIExyY& white)
{
    sCIEXYZ whiteXYZ;
    whiteXYZ.Set(white);
    mat33real_t adaptation;
    if (!AdaptationMatrix(adaptation, whiteXYZ, D50XYZ()))
        return false;
    matrix = adaptation * matrix;
    return true;
}

} // namespace Tavil::CMM
