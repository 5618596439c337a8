#pragma once
// EXIF RATIONAL and SRATIONAL values: a number approximated as a fraction
// whose denominator is a power of 8 (at most 2^30), so the numerator keeps
// at least 28 significant bits where the denominator has room.
//
// Out-of-range input never reaches a float-to-integer cast: NaN gives 0/0,
// URational gives 0/0 for negative numbers and saturates at 4294967295,
// SRational saturates at +-2147483647.

#include <QtGlobal>

namespace Tavil::Document::FileFormat {

struct URational {
    URational() = default;
    URational(quint32 n, quint32 d) : numerator(n), denominator(d) {}
    explicit URational(double value);
    explicit URational(float value);

    /// Both parts as unsigned 32-bit numbers; a zero denominator gives
    /// infinity or NaN.
    explicit operator double() const;
    explicit operator float() const;

    quint32 numerator = 0;
    quint32 denominator = 0;
};

struct SRational {
    SRational() = default;
    SRational(qint32 n, qint32 d) : numerator(n), denominator(d) {}
    explicit SRational(double value);
    explicit SRational(float value);

    explicit operator double() const;
    explicit operator float() const;

    qint32 numerator = 0;
    qint32 denominator = 0;
};

} // namespace Tavil::Document::FileFormat
