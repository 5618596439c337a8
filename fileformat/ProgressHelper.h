#pragma once
// Counts the units of a codec loop and ends the loop when the user cancels.

#include "core/ProgressData.h"

namespace Tavil::Document::FileFormat {

class ProgressHelper {
public:
    /// `progress` may be null: then nothing is counted or cancelled.
    explicit ProgressHelper(DataStorage::ProgressData* progress) : m_progress(progress) {}

    /// Counts one unit, or throws FileFormatError "Canceled by user" when the
    /// cancel flag is set; the cancelled step is not counted.
    void NextStep();

private:
    DataStorage::ProgressData* m_progress;
};

} // namespace Tavil::Document::FileFormat
