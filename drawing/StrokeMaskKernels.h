#pragma once
// Per-element kernels of the stroke-mask computation.

#include "core/RoundCast.h"
#include "drawing/PointProcessing.h"

#include <vector>

/// The photo's luminance from its red, green and blue 8-bit channels:
/// 0.299 R + 0.587 G + 0.114 B in double precision, rounded half away from
/// zero. T: the sample type, unsigned char.
template <class T>
class CalcLuminanceArray : public Tavil::DataStorage::SimplePointProcessingT<CalcLuminanceArray<T>> {
public:
    /// `rgb`: the red, green and blue channels, in that order.
    CalcLuminanceArray(const std::vector<const Tavil::DataStorage::DataChannel*>& rgb,
                       Tavil::DataStorage::DataChannel* output)
        : m_output(output)
    {
        m_rgb.reserve(rgb.size());
        for (const Tavil::DataStorage::DataChannel* channel : rgb)
            m_rgb.emplace_back(channel);
    }

    void prepareForProcessing(const Tavil::Detail::PointT<int>& tile)
    {
        for (auto& holder : m_rgb)
            holder.prepare(tile);
        m_output.prepare(tile);
    }

    void processPoint(unsigned int o)
    {
        const double lum = 0.299 * m_rgb[0].elementT<T>(o) + 0.587 * m_rgb[1].elementT<T>(o)
            + 0.114 * m_rgb[2].elementT<T>(o);
        m_output.elementT<T>(o) = static_cast<T>(Tavil::round_cast(lum));
    }

private:
    std::vector<Tavil::DataStorage::RODataChannelPositionHolder> m_rgb;
    Tavil::DataStorage::RWDataChannelPositionHolder m_output;
};

/// Turns the filled marks into the solver's input: marks 1 and 2 become
/// known (1) with the values 0 and 1, unmarked elements stay free (0) with
/// the value 0; other values are left alone. T: the value type, float.
template <class T>
class CalcStrokeAndMixmap : public Tavil::DataStorage::SimplePointProcessingT<CalcStrokeAndMixmap<T>> {
public:
    CalcStrokeAndMixmap(Tavil::DataStorage::DataChannel* marks, Tavil::DataStorage::DataChannel* values)
        : m_marks(marks), m_values(values)
    {
    }

    void prepareForProcessing(const Tavil::Detail::PointT<int>& tile)
    {
        m_marks.prepare(tile);
        m_values.prepare(tile);
    }

    void processPoint(unsigned int o)
    {
        unsigned char& mark = m_marks.elementT<unsigned char>(o);
        T& value = m_values.elementT<T>(o);
        switch (mark) {
        case 0:
        case 1:
            value = T(0);
            break;
        case 2:
            mark = 1;
            value = T(1);
            break;
        default:
            break;
        }
    }

private:
    Tavil::DataStorage::RWDataChannelPositionHolder m_marks;
    Tavil::DataStorage::RWDataChannelPositionHolder m_values;
};
