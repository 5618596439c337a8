/*
 * Steps a zoom factor along a fixed table and converts it to and from a slider position. AsPos and
 * SetByPos are inverses built on the same table intervals, so a change to the table or its middle
 * entry must be made in both.
 */
#include "view/ImageScale.h"

#include <algorithm>

namespace Tavil {

double ImageScale::ZoomIn() const
{
    // The tolerance makes a zoom of 0.9995 count as 1.0, so the next step is 1.25 and not 1.0
    // again.
    for (double step : kTable)
        if (step > m_zoom + kTolerance)
            return step;
    return MaxZoomIn();
}

double ImageScale::ZoomOut() const
{
    for (int i = kSteps - 1; i >= 0; --i)
        if (kTable[i] < m_zoom - kTolerance)
            return kTable[i];
    return MaxZoomOut();
}

double ImageScale::AsPos() const
{
    if (m_zoom <= MaxZoomOut())
        return 0.0;
    if (m_zoom >= MaxZoomIn())
        return 1.0;
    if (m_zoom == 1.0)
        return 0.5;
    if (m_zoom < 1.0) {
        int j = 0;
        while (j < 7 && kTable[j + 1] <= m_zoom)
            ++j;
        // For 0.58, j stops at 6 (0.5), half way to 0.66: (6 + 0.5) / 16 = 0.40625.
        return (j + (m_zoom - kTable[j]) / (kTable[j + 1] - kTable[j])) / 16.0;
    }
    int k = 8;
    while (k < 19 && kTable[k + 1] < m_zoom)
        ++k;
    return 0.5 + (k - 8 + (m_zoom - kTable[k]) / (kTable[k + 1] - kTable[k])) / 24.0;
}

void ImageScale::SetByPos(double pos)
{
    if (pos <= 0.0) {
        m_zoom = MaxZoomOut();
    } else if (pos >= 1.0) {
        m_zoom = MaxZoomIn();
    } else if (pos == 0.5) {
        m_zoom = 1.0;
    } else if (pos < 0.5) {
        double b = 0.5;
        int i = 8;
        while (b > pos) {
            b -= 1.0 / 16.0;
            --i;
        }
        m_zoom = kTable[i] + (kTable[i + 1] - kTable[i]) * (pos - b) * 16.0;
    } else {
        // For 0.7, c climbs to 0.7083 and a to 13, giving 2.0 + 1.0 * 0.8 = 2.8.
        double c = 0.5;
        int a = 8;
        while (c < pos) {
            c += 1.0 / 24.0;
            ++a;
        }
        m_zoom = kTable[a - 1] + (kTable[a] - kTable[a - 1]) * (pos - c + 1.0 / 24.0) * 24.0;
    }
}

double ImageScale::Fit(const Detail::RectT<int>& container, const Detail::RectT<int>& content)
{
    if (container.width() == 0 && container.height() == 0 && content.width() == 0 && content.height() == 0)
        return 1.0;
    return std::min(double(container.width()) / content.width(), double(container.height()) / content.height());
}

} // namespace Tavil
