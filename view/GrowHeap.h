#pragma once
// Four reusable upload buffers for the whole process: an upload borrows
// one, two or three of them and gives them back, so textures are filled
// without an allocation per upload.
//
// GUI thread only; not locked.

#include <cstddef>

namespace Tavil::GPU {

class cGrowHeap {
public:
    static constexpr int kSlots = 4;

    struct sHeapInfo {
        std::size_t size = 0;
        unsigned char* buffer = nullptr;
        bool locked = false;
        void Release();
        void swap(sHeapInfo& other) noexcept;
    };

    cGrowHeap() = default;
    ~cGrowHeap();
    cGrowHeap(const cGrowHeap&) = delete;
    cGrowHeap& operator=(const cGrowHeap&) = delete;

    /// A buffer of at least `bytes`: the first unlocked slot big enough, else
    /// the first empty slot or the smallest unlocked one, grown to exactly
    /// `bytes`. Null with "Heap is full\n" when all four are locked.
    unsigned char* Lock(std::size_t bytes);
    /// Gives a buffer back; a pointer no slot holds logs "Invalid heap
    /// pointer\n" and changes nothing.
    void Unlock(unsigned char* buffer);

    const sHeapInfo& slot(int i) const { return m_slots[i]; }

private:
    sHeapInfo m_slots[kSlots];
};

/// The process-wide heap, made on first use and freed at exit.
cGrowHeap& growHeapInstance();
unsigned char* LockTmpBuffer(std::size_t bytes);
void UnlockTmpBuffer(unsigned char* buffer);

} // namespace Tavil::GPU
