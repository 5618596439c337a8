// What a pyramid tells its viewers: change notifications with transaction
// numbers, palette and profile replacement, whole-content replacement.

#include "core/DataPyramid.h"
#include "core/Grid.h"

#include <atomic>
#include <cmath>
#include <cstdint>

namespace Tavil::DataStorage {

using Detail::SizeT;
using Grid = tGrid<64u, 64u>;

namespace {

// One counter serves the whole process, so numbers drawn by different pyramids form a single
// sequence.
std::atomic<int> lastPyramidId{0};

} // namespace

int nextPyramidId()
{
    int last = lastPyramidId.load(std::memory_order_relaxed);
    int next = pyramidIdAfter(last);
    // A failed exchange reloads last with the current value, so next must be worked out again
    // before the retry.
    while (!lastPyramidId.compare_exchange_weak(last, next, std::memory_order_relaxed))
        next = pyramidIdAfter(last);
    return next;
}

void DataPyramid::NotifyChanges()
{
    if (m_changedRegion.isEmpty())
        return;
    // Emitting comes before clearing, so directly connected receivers can still read which area
    // changed.
    emit Updated(nextPyramidId());
    m_changedRegion.SetEmpty();
}

void DataPyramid::NotifyPaletteChanged()
{
    // Sent even when no area is pending. A pending area is dropped with it, so a later
    // NotifyChanges stays silent until something new is recorded.
    emit PaletteChanged(nextPyramidId());
    m_changedRegion.SetEmpty();
}

void DataPyramid::NotifyProfileChanged()
{
    emit ProfileChanged(nextPyramidId());
    m_changedRegion.SetEmpty();
}

void DataPyramid::setPalette(const DataPalettePtr& palette)
{
    if (m_palette.isEqualContent(palette))
        return;
    if (palette || m_palette)
        m_smooth = palette ? palette->isSmooth() : false;
    m_palette = palette;
    NotifyPaletteChanged();
}

void DataPyramid::setProfile(const ProfilePtr& profile)
{
    // Identity decides, not content: a different object with an equal profile is still announced.
    if (m_profile.get() == profile.get())
        return;
    m_profile = profile;
    NotifyProfileChanged();
}

void DataPyramid::emitRecreated(int transaction)
{
    // While receivers run, the whole image counts as pending.
    m_changedRegion = Grid::AlignedRect(rect());
    emit Recreated(transaction);
    m_changedRegion.SetEmpty();
}

void DataPyramid::swap(DataPyramid& other)
{
    m_levels.swap(other.m_levels);
    m_palette.swap(other.m_palette);
    m_profile.swap(other.m_profile);
    std::swap(m_smooth, other.m_smooth);
    // The levels changed sides but still point at their former pyramid; both loops must finish
    // before receivers run.
    for (PyramidLevel& level : m_levels)
        level.m_owner = this;
    for (PyramidLevel& level : other.m_levels)
        level.m_owner = &other;
    // One number for both signals marks them as halves of the same exchange.
    const int transaction = nextPyramidId();
    emitRecreated(transaction);
    other.emitRecreated(transaction);
}

// Samples are not carried over: an empty replacement of the new size is swapped in, and the old
// content dies with the local object.
void DataPyramid::resize(const SizeT<int>& size, bool)
{
    if (m_levels.empty()) {
        DataPyramid replacement(Type_8bit, size);
        replacement.m_profile = m_profile;
        swap(replacement);
        return;
    }
    if (size == this->size())
        return;
    if (m_palette) {
        DataPyramid replacement(m_palette, size, m_profile);
        swap(replacement);
    } else {
        DataPyramid replacement(channelSet(Filter_Color | Filter_Extra), static_cast<ChannelType>(channelType()),
                                size, m_profile);
        swap(replacement);
    }
}

// Level i has scale 1 / 2^i; the search stops at the first level not above the wanted scale, and
// scale becomes the factor still to apply. With four levels, 0.3 gives level 2 and 1.2, or with
// finer level 1 and 0.6. A scale of 0.05 falls past the end and gives level 3 and 0.4.
int DataPyramid::GetLevelForScale(double& scale, bool finer) const
{
    // The tolerance is the single-precision 1e-6, widened.
    const double tolerance = static_cast<double>(1e-6f);
    const int count = levelCount();
    auto levelScale = [](int i) { return i == 0 ? 1.0 : 1.0 / std::ldexp(1.0, i); };
    int i = 0;
    while (i < count && !(scale + tolerance >= levelScale(i)))
        ++i;
    if (i == 0)
        return 0;
    if (i == count)
        i = count - 1;
    else if (finer && std::fabs(scale - levelScale(i)) > tolerance)
        --i;
    scale /= levelScale(i);
    return i;
}

} // namespace Tavil::DataStorage
