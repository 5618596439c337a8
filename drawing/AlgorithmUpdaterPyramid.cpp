// The progressive display writing into the displayed result pyramid.

#include "drawing/AlgorithmUpdater.h"

#include "core/DataPyramid.h"
#include "core/InterleavedAccess.h"
#include "core/PixelFormat.h"

#include <mutex>

namespace {

const Tavil::DataStorage::PixelFormat& rgb8()
{
    using namespace Tavil::DataStorage;
    static const Channel channels[] = {Channel_Red, Channel_Green, Channel_Blue, kChannelListEnd};
    static const PixelFormat format(channels, Type_8bit);
    return format;
}

} // namespace

void AlgorithmUpdater::InitGUI(Tavil::DataStorage::DataPyramid* result)
{
    const std::unique_lock lock(m_mutex);
    if (!result) {
        m_resultPyramid = nullptr;
        m_resultBound = false;
        m_marks.clear();
        m_cellsPerRow = 0;
        updateActive();
        return;
    }
    m_resultPyramid = result;
    bindResultLocked(result->size());
}

bool AlgorithmUpdater::dataUpdate()
{
    // The mutex stays held while cells are written, so the worker's Down
    // cannot unbind the pyramid meanwhile.
    const std::unique_lock lock(m_mutex);
    if (!m_resultPyramid)
        return false;
    Tavil::DataStorage::DataPyramid& result = *m_resultPyramid;
    return copyMarkedCellsLocked([&result](const Tavil::Detail::RectT<int>& cell, const unsigned char* rgb, int stride) {
        Tavil::DataStorage::setData(result, cell, rgb, static_cast<unsigned>(stride), rgb8());
    });
}
