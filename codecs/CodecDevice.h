#pragma once
// The readers' first step on a device: open it read-only unless it is
// already open for reading.

#include <QIODevice>

namespace Tavil::Document::FileFormat {

inline bool EnsureReadable(QIODevice* device)
{
    if (!device)
        return false;
    if (device->isOpen() && device->isReadable())
        return true;
    if (device->isOpen())
        device->close();
    return device->open(QIODevice::ReadOnly);
}

} // namespace Tavil::Document::FileFormat
