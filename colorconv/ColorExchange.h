#pragma once
// One colour value with its colour space and profile, convertible into any
// pixel format and profile.
//
// The value is held as float samples in the layout of PF(): the colour
// space's standard channels in standard order, then Alpha; each 0..1, Lab
// in the normalised form (colorconv/LabConversion.h). Slots beyond the
// space's channels are unused. A null profile stands for the registry's
// default profile of the colour space.
//
// Thread safety: a value type without synchronisation; conversions reach
// shared state only through the profile registry and the transform cache.

#include "cmm/ColorTypes.h"
#include "cmm/Profile.h"
#include "core/Channel.h"
#include "core/PixelFormat.h"
#include "core/SmartPtr.h"

#include <QColor>

namespace Tavil::DataStorage {

class ColorExchange {
public:
    static constexpr int kSlots = 5;

    /// Opaque black in RGB.
    ColorExchange();
    /// Lab, values the normalised form of `lab`, opaque.
    explicit ColorExchange(const CMM::sCIELab& lab);
    /// RGB from the colour's red, green, blue and alpha.
    explicit ColorExchange(const QColor& color);
    /// The colour of one pixel of `format` in `profile`. The colour space is
    /// that of whichever colour channels the format holds; a missing colour
    /// channel reads 0 and a missing Alpha 1.0. A null pixel, or a format
    /// whose samples cannot be read as floats (mixed types), gives colour 0
    /// and alpha 1.0.
    ColorExchange(const PixelFormat& format, const SmartPtr<CMM::cProfile>& profile, const void* pixel);

    void swap(ColorExchange& other) noexcept;

    ColorSpace colorSpace() const { return m_colorSpace; }
    const SmartPtr<CMM::cProfile>& profile() const { return m_profile; }
    /// The samples, laid out by PF().
    const float* values() const { return m_values; }

    /// The float format of the value: standard channels and Alpha.
    PixelFormat PF() const;

    /// The same colour value: same colour space, exactly equal colour
    /// samples (and alpha unless `leaveAlphaOut`), and the same profile
    /// object, a null profile matching the colour space's default one.
    bool IsEqual(const ColorExchange& other, bool leaveAlphaOut) const;

    /// Writes the value as one pixel of `format` in `profile`. Without a
    /// converter (same profile and colour space, or none possible) the
    /// samples go straight in by channel id, unclamped: a channel the value
    /// lacks gets 0 when it is a colour channel and full scale otherwise;
    /// nothing is written for a format of mixed or double samples.
    void ConvertTo(const PixelFormat& format, const SmartPtr<CMM::cProfile>& profile, void* pixel) const;
    /// Overwrites the other value's samples with this colour in its colour
    /// space and profile.
    void ConvertTo(ColorExchange& other) const;

    /// The value as CIE Lab (through the default Lab profile).
    CMM::sCIELab GetCIELab() const;
    /// The value as a toolkit colour in the RGB `profile` (null: the default
    /// RGB profile).
    QColor GetQColor(const SmartPtr<CMM::cProfile>& profile = nullptr) const;

private:
    ColorExchange(ColorSpace space, const SmartPtr<CMM::cProfile>& profile);
    /// Colour slots 0, Alpha 1.0.
    void setNeutral();

    ColorSpace m_colorSpace;
    SmartPtr<CMM::cProfile> m_profile;
    float m_values[kSlots];
};

} // namespace Tavil::DataStorage
