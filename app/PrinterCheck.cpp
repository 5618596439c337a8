/*
 * Keeps one process-wide probe in a function-local static; setProbe() swaps it, and
 * printerAvailable() falls back to Qt's printer list while it is empty.
 */
#include "app/PrinterCheck.h"

#include <QPrinterInfo>

namespace PrinterCheck {

namespace {

Probe& installedProbe()
{
    static Probe probe;
    return probe;
}

} // namespace

bool printerAvailable()
{
    if (const Probe& probe = installedProbe())
        return probe();
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

Probe setProbe(Probe probe)
{
    Probe previous = std::move(installedProbe());
    installedProbe() = std::move(probe);
    return previous;
}

} // namespace PrinterCheck
