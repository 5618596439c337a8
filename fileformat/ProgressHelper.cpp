#include "fileformat/ProgressHelper.h"

#include "fileformat/FileFormatError.h"
#include "fileformat/FileFormatTexts.h"

namespace Tavil::Document::FileFormat {

void ProgressHelper::NextStep()
{
    if (!m_progress)
        return;
    // Cancel first, so a cancel during the last unit is still reported.
    if (m_progress->isCanceled())
        throw FileFormatError(FileFormatText("Canceled by user"));
    m_progress->incStep();
}

} // namespace Tavil::Document::FileFormat
