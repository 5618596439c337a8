/*
 * Fills the shared tile record pool on construction, then returns the slots and restores the old
 * limits on destruction.
 */
#include "tests/support/ChannelFixtures.h"

#include <stdexcept>

namespace TestSupport {

ExhaustedTilePool::ExhaustedTilePool() : m_pool(TileDescriptorPool::instance())
{
    TileDescriptorPoolLimits limits = m_pool.limits();
    m_previous = limits;
    // No chunk may be added beyond those already open, so the loop below runs out of slots and
    // ends in the throw.
    limits.maxChunks = m_pool.chunkCount();
    m_pool.setLimits(limits);
    try {
        for (;;)
            m_taken.push_back(m_pool.newTileDescriptor());
    } catch (const std::logic_error&) {
    }
}

ExhaustedTilePool::~ExhaustedTilePool()
{
    for (void* slot : m_taken)
        m_pool.deleteTileDescriptor(slot);
    m_pool.setLimits(m_previous);
}

} // namespace TestSupport
