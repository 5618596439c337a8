#pragma once
// Opens an isolation range on a progress record for one codec loop and
// closes it on every way out, exceptions included.

#include "core/ProgressData.h"

namespace Tavil::Document::FileFormat {

class ProgressIsolation {
public:
    ProgressIsolation(DataStorage::ProgressData* progress, int total) : m_progress(progress)
    {
        if (!m_progress)
            return;
        m_progress->startIsolation();
        m_progress->total = total;
        m_progress->current = 0;
    }
    ~ProgressIsolation()
    {
        if (m_progress)
            m_progress->endIsolation();
    }
    ProgressIsolation(const ProgressIsolation&) = delete;
    ProgressIsolation& operator=(const ProgressIsolation&) = delete;

private:
    DataStorage::ProgressData* m_progress;
};

} // namespace Tavil::Document::FileFormat
