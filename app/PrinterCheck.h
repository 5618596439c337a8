#pragma once
// Whether the system offers a printer: Print goes to it when it does, and
// into a PDF file otherwise. Tests replace the answer. GUI thread only.

#include <functional>

namespace PrinterCheck {

using Probe = std::function<bool()>;

/// True when the system lists at least one printer.
bool printerAvailable();
/// Replaces the probe; an empty one brings back the system's. Returns the
/// one it replaced.
Probe setProbe(Probe probe);

} // namespace PrinterCheck
