#pragma once
// Helpers for the tests of tile records, tile memory and the swap file.

#include "core/SmartPtr.h"
#include "core/TileDescriptor.h"
#include "tests/support/CriticalLog.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

namespace TileTest {

using Tavil::SmartPtr;
using Tavil::DataStorage::TileDescriptor;

/// A value for byte `i` of the payload of tile `id`: different tiles differ
/// almost everywhere, so a tile read back into the wrong place shows.
inline std::uint8_t patternByte(std::uint32_t id, std::size_t i)
{
    std::uint64_t x = (std::uint64_t{id} << 32) ^ (i * 0x9E3779B97F4A7C15ull);
    x ^= x >> 29;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 32;
    return static_cast<std::uint8_t>(x);
}

inline void fillPattern(void* data, std::size_t bytes, std::uint32_t id)
{
    auto* p = static_cast<std::uint8_t*>(data);
    for (std::size_t i = 0; i < bytes; ++i)
        p[i] = patternByte(id, i);
}

inline bool hasPattern(const void* data, std::size_t bytes, std::uint32_t id)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < bytes; ++i)
        if (p[i] != patternByte(id, i))
            return false;
    return true;
}

/// Holds one lock on a tile for its lifetime.
class TileLockGuard {
public:
    TileLockGuard(const TileDescriptor& tile, TileDescriptor::TileLock kind) : m_tile(tile), m_kind(kind)
    {
        m_tile.lock(m_kind);
    }
    ~TileLockGuard() { m_tile.unlock(m_kind); }
    TileLockGuard(const TileLockGuard&) = delete;
    TileLockGuard& operator=(const TileLockGuard&) = delete;

private:
    const TileDescriptor& m_tile;
    TileDescriptor::TileLock m_kind;
};

/// A new tile holding the pattern of `id`, written and marked changed.
inline SmartPtr<TileDescriptor> makePatternTile(int elementSize, std::uint32_t id)
{
    SmartPtr<TileDescriptor> tile(new TileDescriptor(elementSize));
    TileLockGuard write(*tile, TileDescriptor::WriteLock);
    fillPattern(tile->data(), static_cast<std::size_t>(tile->payloadSize()), id);
    tile->markAsChanged();
    return tile;
}

inline bool holdsPattern(const TileDescriptor& tile, std::uint32_t id)
{
    TileLockGuard read(tile, TileDescriptor::ReadLock);
    return hasPattern(tile.data(), static_cast<std::size_t>(tile.payloadSize()), id);
}

/// Runs `work` on another thread and waits for it. A lock left taken would
/// make it hang forever: after a generous minute the test program reports
/// the deadlock and ends instead. Exceptions of `work` reach the caller.
inline void runOnOtherThread(std::function<void()> work)
{
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    std::thread([work = std::move(work), done] {
        try {
            work();
            done->set_value();
        } catch (...) {
            done->set_exception(std::current_exception());
        }
    }).detach();
    if (finished.wait_for(std::chrono::minutes(1)) != std::future_status::ready) {
        std::fputs("deadlock: work on another thread did not finish; a storage lock was left taken\n", stderr);
        std::_Exit(EXIT_FAILURE);
    }
    finished.get();
}

} // namespace TileTest
