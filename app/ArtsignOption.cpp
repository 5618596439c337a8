/*
 * Converts a Lab colour to its preset text and back. Writing and reading both use a point as
 * decimal separator whatever the user's locale, so presets can be exchanged; a round trip keeps
 * two decimals.
 */
#include "app/ArtsignOption.h"

#include <QStringList>

#include <charconv>

namespace {

// Correctly rounded fixed notation: QString::arg rounds the decimal text,
// giving "0.13" for 0.125.
QString fixedTwo(float v)
{
    // The longest float has 39 digits before the point, so 64 bytes suffice and the result needs
    // no error check.
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(v), std::chars_format::fixed, 2);
    return QString::fromLatin1(buffer, static_cast<qsizetype>(r.ptr - buffer));
}

} // namespace

QString ArtsignOption::ColorToStr(const Tavil::CMM::sCIELab& color)
{
    return QStringLiteral("Lab(%1/%2/%3)").arg(fixedTwo(color.L), fixedTwo(color.a), fixedTwo(color.b));
}

Tavil::CMM::sCIELab ArtsignOption::StrToColor(const QString& text)
{
    Tavil::CMM::sCIELab result{0.0f, 0.0f, 0.0f};
    if (!text.startsWith(QLatin1String("Lab(")) || !text.endsWith(QLatin1Char(')')) || text.size() < 5)
        return result;
    // Drops the four leading characters and the closing bracket.
    const QStringList parts = text.mid(4, text.size() - 5).split(QLatin1Char('/'));
    if (parts.size() != 3)
        return result;
    result.L = static_cast<float>(parts[0].toDouble());
    result.a = static_cast<float>(parts[1].toDouble());
    result.b = static_cast<float>(parts[2].toDouble());
    return result;
}
