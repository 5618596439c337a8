#include "metadata/Rational.h"

#include <cmath>

namespace Tavil::Document::FileFormat {

namespace {

/// Scales x by powers of 8 until it holds 28 significant bits or the
/// denominator reaches 2^30. Computes in T, as the float and double forms
/// are each their own.
template <class T>
quint32 scale(T& x)
{
    quint32 denominator = 1;
    if (x > 0) {
        while (x < T(268435456) && denominator <= 0x0FFFFFFF) {
            x *= T(8);
            denominator *= 8;
        }
    }
    return denominator;
}

/// x + 0.5 truncated, held within 0 .. limit (x is not negative, not NaN).
template <class T>
quint32 roundedNumerator(T x, quint32 limit)
{
    const T rounded = x + T(0.5);
    // Compared before the cast: a value at or past limit + 1 is out of range.
    if (!(rounded < T(limit) + T(1)))
        return limit;
    return static_cast<quint32>(rounded);
}

template <class T>
void makeUnsigned(T x, quint32& numerator, quint32& denominator)
{
    numerator = 0;
    denominator = 0;
    if (std::isnan(x) || x < 0)
        return;
    denominator = scale(x);
    numerator = roundedNumerator(x, 4294967295u);
}

template <class T>
void makeSigned(T x, qint32& numerator, qint32& denominator)
{
    numerator = 0;
    denominator = 0;
    if (std::isnan(x))
        return;
    const bool negative = x < 0;
    if (negative)
        x = -x;
    denominator = static_cast<qint32>(scale(x));
    const auto magnitude = static_cast<qint32>(roundedNumerator(x, 2147483647u));
    numerator = negative ? -magnitude : magnitude;
}

/// The full unsigned range converts exactly: high and low 16 bits apart.
float unsignedToFloat(quint32 v)
{
    return float(v >> 16) * 65536.0f + float(v & 0xFFFF);
}

} // namespace

URational::URational(double value)
{
    makeUnsigned(value, numerator, denominator);
}

URational::URational(float value)
{
    makeUnsigned(value, numerator, denominator);
}

URational::operator double() const
{
    return double(numerator) / double(denominator);
}

URational::operator float() const
{
    return unsignedToFloat(numerator) / unsignedToFloat(denominator);
}

SRational::SRational(double value)
{
    makeSigned(value, numerator, denominator);
}

SRational::SRational(float value)
{
    makeSigned(value, numerator, denominator);
}

SRational::operator double() const
{
    return double(numerator) / double(denominator);
}

SRational::operator float() const
{
    return float(numerator) / float(denominator);
}

} // namespace Tavil::Document::FileFormat
