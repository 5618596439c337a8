/*
 * Holds one colour as float samples and moves it into and out of pixels of other formats and
 * profiles. Construction first fills in the neutral colour of the colour space, then overwrites
 * the slots that the source supplies. GetCIELab, GetQColor and the ConvertTo that fills another
 * value go through the pixel form of ConvertTo, which asks GetProcessingCMM for a converter and,
 * when it gets none, copies the samples by channel id. PF() tells which channel each slot holds,
 * and it depends on the colour space alone.
 */
#include "colorconv/ColorExchange.h"

#include "cmm/ProfileRegistry.h"
#include "colorconv/ConverterSelection.h"
#include "colorconv/FloatColor.h"
#include "colorconv/LabConversion.h"
#include "resample/SampleConversion.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace Tavil::DataStorage {

namespace {

/// Colour channels of a space as counted by IsEqual; 0 for the others.
int colorCountOf(ColorSpace space)
{
    switch (space) {
    case ColorSpace_Gray:
        return 1;
    case ColorSpace_RGB:
    case ColorSpace_Lab:
        return 3;
    case ColorSpace_CMYK:
        return 4;
    default:
        return 0;
    }
}

// The copy goes through memcpy because a sample inside a packed pixel need not lie on the
// alignment of its type.
template <class T>
void writeSample(unsigned char* at, T v)
{
    std::memcpy(at, &v, sizeof v);
}

/// The direct write of ConvertTo for one integer or float sample type.
template <class T>
void writeByChannel(const PixelFormat& value, const float* values, const PixelFormat& format, unsigned char* pixel)
{
    for (int i = 0; i < format.count(); ++i) {
        const Channel id = format.id(i);
        // An entry without a channel keeps the bytes the caller had there.
        if (id == Channel_None)
            continue;
        unsigned char* at = pixel + format.entryOffset(i);
        // The slot is looked up by channel id, so the two orders may differ: with RGB samples and
        // a blue-first format, entry 0 takes its sample from slot 2.
        const int slot = value.position(id);
        if (slot >= 0)
            writeSample<T>(at, convertSample<T>(values[slot]));
        else
            writeSample<T>(at, isColorChannel(id) ? T(0) : convertSample<T>(1.0f));
    }
}

} // namespace

ColorExchange::ColorExchange(ColorSpace space, const SmartPtr<CMM::cProfile>& profile)
    : m_colorSpace(space), m_profile(profile)
{
    // setNeutral reads m_colorSpace through PF(), so it can run only after the initialisers have
    // set it.
    setNeutral();
}

ColorExchange::ColorExchange() : ColorExchange(ColorSpace_RGB, nullptr) {}

ColorExchange::ColorExchange(const CMM::sCIELab& lab) : ColorExchange(ColorSpace_Lab, nullptr)
{
    CMM::sCIELab normalised;
    CIELabToTavilLab(lab, normalised);
    m_values[0] = normalised.L;
    m_values[1] = normalised.a;
    m_values[2] = normalised.b;
}

ColorExchange::ColorExchange(const QColor& color) : ColorExchange(ColorSpace_RGB, nullptr)
{
    m_values[0] = color.redF();
    m_values[1] = color.greenF();
    m_values[2] = color.blueF();
    m_values[3] = color.alphaF();
}

ColorExchange::ColorExchange(const PixelFormat& format, const SmartPtr<CMM::cProfile>& profile, const void* pixel)
    : ColorExchange(format.channels().incompleteColorSpace(), profile)
{
    // This return and the one after a failed conversion leave the neutral colour that the
    // delegated constructor has set.
    if (!pixel)
        return;
    float samples[PixelFormat::kMaxEntries];
    if (format.commonType() == Type_float)
        std::memcpy(samples, pixel, sizeof(float) * static_cast<size_t>(format.count()));
    else if (!convertMemory(samples, pixel, Type_float, format.commonType(), format.count()))
        return;

    const PixelFormat layout = PF();
    // Entries whose channel the layout lacks are dropped, and if a channel id occurs twice the
    // later entry wins.
    for (int i = 0; i < format.count(); ++i) {
        const int slot = layout.position(format.id(i));
        if (slot >= 0)
            m_values[slot] = samples[i];
    }
}

void ColorExchange::setNeutral()
{
    std::fill(std::begin(m_values), std::end(m_values), 0.0f);
    // The slot of Alpha moves with the colour space: 1 for gray, 3 for RGB and Lab, 4 for CMYK,
    // which is the last of the five slots.
    const int alpha = PF().position(Channel_Alpha);
    if (alpha >= 0)
        m_values[alpha] = 1.0f;
}

void ColorExchange::swap(ColorExchange& other) noexcept
{
    std::swap(m_colorSpace, other.m_colorSpace);
    m_profile.swap(other.m_profile);
    std::swap(m_values, other.m_values);
}

PixelFormat ColorExchange::PF() const
{
    return floatFormat(m_colorSpace, true);
}

bool ColorExchange::IsEqual(const ColorExchange& other, bool leaveAlphaOut) const
{
    if (m_colorSpace != other.m_colorSpace)
        return false;
    const int colors = colorCountOf(m_colorSpace);
    // A value in any other colour space is unequal even to itself.
    if (colors == 0)
        return false;
    // Alpha sits right behind the colours, so one more slot takes it in: CMYK compares 5 slots
    // with alpha and 4 without.
    const int compared = leaveAlphaOut ? colors : colors + 1;
    for (int i = 0; i < compared; ++i)
        if (!(m_values[i] == other.m_values[i]))
            return false;

    if (m_profile == other.m_profile)
        return true;
    // Two distinct profile objects differ whatever they contain. Past this test exactly one side
    // is null, and the values match only if the other side holds the registry's default.
    if (m_profile && other.m_profile)
        return false;
    const SmartPtr<CMM::cProfile> standard = ManagerCMM_Profile()->GetDefault(m_colorSpace);
    return (m_profile ? m_profile : other.m_profile) == standard;
}

void ColorExchange::ConvertTo(const PixelFormat& format, const SmartPtr<CMM::cProfile>& profile, void* pixel) const
{
    const PixelFormat layout = PF();
    if (const SmartPtr<CMM::cProcessing> converter = GetProcessingCMM(
            layout, m_profile, format, profile, kDefaultIntent, kDefaultIntent, CMM::XForm_NoPrecalculation)) {
        converter->Do(m_values, pixel, 1);
        return;
    }
    auto* bytes = static_cast<unsigned char*>(pixel);
    switch (format.commonType()) {
    case Type_8bit:
        writeByChannel<std::uint8_t>(layout, m_values, format, bytes);
        break;
    case Type_16bit:
        writeByChannel<std::uint16_t>(layout, m_values, format, bytes);
        break;
    case Type_float:
        writeByChannel<float>(layout, m_values, format, bytes);
        break;
    default:
        break;
    }
}

void ColorExchange::ConvertTo(ColorExchange& other) const
{
    ConvertTo(other.PF(), other.m_profile, other.m_values);
}

CMM::sCIELab ColorExchange::GetCIELab() const
{
    float normalised[3] = {0.0f, 0.0f, 0.0f};
    // This format has no Alpha, so three floats are enough room. A Lab value with a null profile
    // gets no converter here, and its samples are copied straight across.
    ConvertTo(floatFormat(ColorSpace_Lab, false), nullptr, normalised);
    CMM::sCIELab lab;
    TavilLabToCIELab(CMM::sCIELab{normalised[0], normalised[1], normalised[2]}, lab);
    return lab;
}

QColor ColorExchange::GetQColor(const SmartPtr<CMM::cProfile>& profile) const
{
    float rgba[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    ConvertTo(floatFormat(ColorSpace_RGB, true), profile, rgba);
    return rgbaColor(rgba, rgba[3]);
}

} // namespace Tavil::DataStorage
