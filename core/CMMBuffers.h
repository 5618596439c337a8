#pragma once
// Per-thread scratch buffers that colour conversions write into.

#include <memory>

namespace Tavil::DataStorage {

/// At least n bytes owned by the calling thread. The buffer starts at 65536
/// bytes, is replaced by one of exactly n bytes (contents not kept) when n
/// exceeds its size, and never shrinks. A pointer stays valid until the same
/// thread asks that buffer for more than it holds; the buffers are freed
/// when the thread ends.
/// Thread safety: each thread has its own pair; no lock.
void* GetCMMInpBuf(unsigned long n);
void* GetCMMOutBuf(unsigned long n);

namespace Private {

/// One thread's pair of buffers.
class cCMMBuffers {
public:
    static constexpr unsigned long kInitialSize = 65536;

    cCMMBuffers();
    cCMMBuffers(const cCMMBuffers&) = delete;
    cCMMBuffers& operator=(const cCMMBuffers&) = delete;

    void* GetInpBuf(unsigned long n) { return grow(m_inputBuffer, m_inputSize, n); }
    void* GetOutBuf(unsigned long n) { return grow(m_outputBuffer, m_outputSize, n); }
    unsigned long inputSize() const { return m_inputSize; }
    unsigned long outputSize() const { return m_outputSize; }

private:
    static void* grow(std::unique_ptr<unsigned char[]>& buffer, unsigned long& size, unsigned long n);

    unsigned long m_inputSize;
    unsigned long m_outputSize;
    std::unique_ptr<unsigned char[]> m_inputBuffer;
    std::unique_ptr<unsigned char[]> m_outputBuffer;
};

/// The calling thread's buffers, created on its first request.
cCMMBuffers& threadCMMBuffers();

} // namespace Private

} // namespace Tavil::DataStorage
