/*
 * Lends raw byte buffers from a fixed set of slots and keeps the memory for reuse. Lock marks a
 * slot as taken and returns its buffer; Unlock finds the slot by that pointer and only clears the
 * mark, so a later request that fits needs no allocation.
 */
#include "view/GrowHeap.h"

#include <QtGlobal>

#include <new>
#include <utility>

namespace Tavil::GPU {

void cGrowHeap::sHeapInfo::Release()
{
    delete[] buffer;
    buffer = nullptr;
    size = 0;
}

void cGrowHeap::sHeapInfo::swap(sHeapInfo& other) noexcept
{
    std::swap(size, other.size);
    std::swap(buffer, other.buffer);
    std::swap(locked, other.locked);
}

cGrowHeap::~cGrowHeap()
{
    for (sHeapInfo& slot : m_slots)
        slot.Release();
}

unsigned char* cGrowHeap::Lock(std::size_t bytes)
{
    sHeapInfo* chosen = nullptr;
    for (sHeapInfo& slot : m_slots) {
        if (slot.locked)
            continue;
        if (slot.buffer && slot.size >= bytes) {
            slot.locked = true;
            return slot.buffer;
        }
        if (!slot.buffer) {
            // Slots fill in order and are never emptied: nothing follows.
            chosen = &slot;
            break;
        }
        // With free slots of 100, 400, 200 and 300 bytes, a request for 500 replaces the 100 byte
        // buffer, which keeps the larger ones for requests they can still serve. The old contents
        // are not copied.
        if (!chosen || slot.size < chosen->size)
            chosen = &slot;
    }
    if (!chosen) {
        qCritical("Heap is full\n");
        return nullptr;
    }
    chosen->Release();
    // A request for 0 bytes still allocates one byte, while size records 0.
    chosen->buffer = new (std::nothrow) unsigned char[bytes == 0 ? 1 : bytes];
    if (!chosen->buffer)
        return nullptr;
    chosen->size = bytes;
    chosen->locked = true;
    return chosen->buffer;
}

void cGrowHeap::Unlock(unsigned char* buffer)
{
    for (sHeapInfo& slot : m_slots)
        if (slot.buffer && slot.buffer == buffer) {
            slot.locked = false;
            return;
        }
    qCritical("Invalid heap pointer\n");
}

cGrowHeap& growHeapInstance()
{
    static cGrowHeap heap;
    return heap;
}

unsigned char* LockTmpBuffer(std::size_t bytes)
{
    return growHeapInstance().Lock(bytes);
}

void UnlockTmpBuffer(unsigned char* buffer)
{
    growHeapInstance().Unlock(buffer);
}

} // namespace Tavil::GPU
