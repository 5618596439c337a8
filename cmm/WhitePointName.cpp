// Names of white points for profile descriptions: a table of named and
// daylight whites, then the correlated colour temperature.

#include "cmm/Adaptation.h"

#include "cmm/Rounding.h"

#include <cmath>
#include <vector>

namespace Tavil::CMM {

namespace {

// A label and its chromaticity; matching uses only x and y of the white, not its Y.
struct NamedWhite {
    QString name;
    sCIExyY white;
};

/// The three named whites first (they win over daylight entries of the same
/// chromaticity), then daylight from 4000 K to 14900 K in steps of 100 K.
const std::vector<NamedWhite>& whiteTable()
{
    // Built on the first call and kept until the program ends, so the entry pointers that
    // findWhite returns stay valid. Initialisation of a local static is thread-safe.
    static const std::vector<NamedWhite> table = [] {
        std::vector<NamedWhite> t;
        t.push_back({QStringLiteral("CIE illuminant A"), {0.4476f, 0.4074f, 1.0f}});
        t.push_back({QStringLiteral("CIE illuminant C"), {0.3101f, 0.3162f, 1.0f}});
        t.push_back({QStringLiteral("D65 (daylight)"), {0.3127f, 0.3291f, 1.0f}});
        // d is the temperature in hundreds of kelvin and also the label: 50 gives the 5000 K
        // white, named "D50".
        for (int d = 40; d <= 149; ++d) {
            sCIExyY white;
            white.SetWhitePointFromTemp(d * 100);
            t.push_back({QStringLiteral("D%1").arg(d), white});
        }
        return t;
    }();
    return table;
}

// Returns the first entry close enough, not the nearest one, so the order of the table decides
// between neighbours. Null when none matches.
const NamedWhite* findWhite(const sCIExyY& white)
{
    for (const NamedWhite& entry : whiteTable()) {
        const float dx = white.x - entry.white.x;
        const float dy = white.y - entry.white.y;
        // The limit is a squared distance, a radius of about 0.0022 in xy. An offset of 0.002 in x
        // alone gives 4e-6 and matches; 0.002 in both gives 8e-6 and does not.
        if (dx * dx + dy * dy <= 5e-6f)
            return &entry;
    }
    return nullptr;
}

// One line of constant correlated temperature: the point (u, v) it passes through and its slope
// there. A mired is 1000000 / kelvin, so 200 stands for 5000 K.
struct IsotemperatureLine {
    double mired, u, v, slope;
};

// Robertson's isotemperature lines in the CIE 1960 UCS.
constexpr IsotemperatureLine isotemperature[] = {
    {0, 0.18006, 0.26352, -0.24341},   {10, 0.18066, 0.26589, -0.25479},  {20, 0.18133, 0.26846, -0.26876},
    {30, 0.18208, 0.27119, -0.28539},  {40, 0.18293, 0.27407, -0.30470},  {50, 0.18388, 0.27709, -0.32675},
    {60, 0.18494, 0.28021, -0.35156},  {70, 0.18611, 0.28342, -0.37915},  {80, 0.18740, 0.28668, -0.40955},
    {90, 0.18880, 0.28997, -0.44278},  {100, 0.19032, 0.29326, -0.47888}, {125, 0.19462, 0.30141, -0.58204},
    {150, 0.19962, 0.30921, -0.70471}, {175, 0.20525, 0.31647, -0.84901}, {200, 0.21142, 0.32312, -1.0182},
    {225, 0.21807, 0.32909, -1.2168},  {250, 0.22511, 0.33439, -1.4512},  {275, 0.23247, 0.33904, -1.7298},
    {300, 0.24010, 0.34308, -2.0637},  {325, 0.24792, 0.34655, -2.4681},  {350, 0.25591, 0.34951, -2.9641},
    {375, 0.26400, 0.35200, -3.5814},  {400, 0.27218, 0.35407, -4.3633},  {425, 0.28039, 0.35577, -5.3762},
    {450, 0.28863, 0.35714, -6.7262},  {475, 0.29685, 0.35823, -8.5955},  {500, 0.30505, 0.35907, -11.324},
    {525, 0.31320, 0.35968, -15.628},  {550, 0.32129, 0.36011, -23.325},  {575, 0.32931, 0.36038, -40.770},
    {600, 0.33724, 0.36051, -116.45},
};

} // namespace

// Robertson's method: walks the lines from hot to cold, looks for the two that enclose the point
// and interpolates between them. Returns kelvin, or -1 when no pair encloses it.
double CorrelatedColorTemperature(float x, float y)
{
    // Converts xy to CIE 1960 uv. For x 0.3127, y 0.3291 the denominator is 3.1619, giving u
    // 0.1978 and v 0.3123.
    const double denominator = 6.0 * y - x + 1.5;
    const double u = 2.0 * x / denominator;
    const double v = 3.0 * y / denominator;
    double previous = 0.0;
    for (size_t i = 0; i < std::size(isotemperature); ++i) {
        const IsotemperatureLine& line = isotemperature[i];
        // Signed perpendicular distance from the point to the line; its sign tells the side.
        const double d = ((v - line.v) - line.slope * (u - line.u)) / std::sqrt(1.0 + line.slope * line.slope);
        // Opposite signs mean the point lies between this line and the one before, which the first
        // line lacks.
        if (i > 0 && previous / d < 0.0) {
            const double lower = isotemperature[i - 1].mired;
            // Interpolates in mireds, not kelvin, by the two distances. With previous 0.003 at 150
            // and d -0.001 at 175, mired is 25 * 0.003 / 0.004 + 150 = 168.75, about 5926 K.
            const double mired = (line.mired - lower) * previous / (previous - d) + lower;
            return 1000000.0 / mired;
        }
        previous = d;
    }
    return -1.0;
}

QString IdentifyWhitePoint(const sCIExyY& white)
{
    if (const NamedWhite* entry = findWhite(white))
        return QStringLiteral("WhitePoint : ") + entry->name;
    const double temperature = CorrelatedColorTemperature(white.x, white.y);
    if (temperature > 0.0)
        return QStringLiteral("White point near %1K").arg(roundHalfAway(temperature));
    // Two significant digits are kept, so x 0.3127 shows as 0.31.
    return QStringLiteral("Unknown white point (x:%1, y:%2, Y:%3)")
        .arg(double(white.x), 0, 'g', 2)
        .arg(double(white.y), 0, 'g', 2)
        .arg(double(white.Y), 0, 'g', 2);
}

// Uses the same lookup order as IdentifyWhitePoint but without the wording. An unknown white gives
// a null string, which callers must expect.
QString ShortIdentifyWhitePoint(const sCIExyY& white)
{
    if (const NamedWhite* entry = findWhite(white))
        return entry->name;
    const double temperature = CorrelatedColorTemperature(white.x, white.y);
    if (temperature > 0.0)
        return QStringLiteral("%1K").arg(roundHalfAway(temperature));
    return QString();
}

} // namespace Tavil::CMM
