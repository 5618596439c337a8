#pragma once
// One isolated progress stage of a JPEG row loop: opened with its step
// total, closed on every way out.

#include "core/ProgressData.h"

namespace Tavil::Document::FileFormat {

class JpegProgressStage {
public:
    JpegProgressStage(DataStorage::ProgressData* progress, int steps) : m_progress(progress)
    {
        if (!m_progress)
            return;
        m_progress->startIsolation();
        m_progress->total = steps;
        m_progress->current = 0;
    }
    ~JpegProgressStage()
    {
        if (m_progress)
            m_progress->endIsolation();
    }
    JpegProgressStage(const JpegProgressStage&) = delete;
    JpegProgressStage& operator=(const JpegProgressStage&) = delete;

private:
    DataStorage::ProgressData* m_progress;
};

} // namespace Tavil::Document::FileFormat
