#pragma once
// Preset entry keys: four characters read as a big-endian 32-bit number,
// which is how they appear in the stored text ('kAWc' = 1799444323).

#include <QtGlobal>

constexpr quint32 presetKey(const char (&k)[5])
{
    return (quint32(quint8(k[0])) << 24) | (quint32(quint8(k[1])) << 16) | (quint32(quint8(k[2])) << 8) |
           quint32(quint8(k[3]));
}
