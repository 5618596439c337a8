#pragma once
// The view's capability test: which card features it requires, the texts
// that explain a refusal, and the verdict kept for the rest of the process.

#include "view/Extensions.h"

#include <QString>

namespace Tavil::GPU {

class tGPUCaps;

/// What the view asks the measurement for.
OGL::Extensions viewRequiredExtensions();

/// The support address named in the failure text: the application setting
/// "SupportAddress" (organisation "TAVIL", application "Lumbra").
QString supportAddress();
/// "\nPlease send us the log file "TAVIL.log" to <address>\n", translated.
QString supportLine();

struct sCapsVerdict {
    bool passed = false;
    /// Written to the log: untranslated.
    QString logText;
    /// Shown in the widget: translated, with the support line where due.
    QString displayText;
};

/// Judges a record after a measurement that succeeded or failed.
sCapsVerdict JudgeCaps(const tGPUCaps& caps, bool measured, OGL::Extensions requested);

/// The whole test on a record: an already judged record answers by its
/// state; otherwise it is measured and judged, and a refusal stores the
/// display text in the record (state -1) and logs the log text.
bool TestViewCaps(tGPUCaps& caps);

} // namespace Tavil::GPU
