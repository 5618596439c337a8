/*
 * Both public getters fetch the calling thread's pair of buffers and hand the request to grow,
 * which replaces only the buffer asked for, so a larger output request leaves an input pointer
 * valid.
 */
#include "core/CMMBuffers.h"

namespace Tavil::DataStorage {

namespace Private {

cCMMBuffers::cCMMBuffers()
    : m_inputSize(kInitialSize), m_outputSize(kInitialSize), m_inputBuffer(new unsigned char[kInitialSize]),
      m_outputBuffer(new unsigned char[kInitialSize])
{
}

void* cCMMBuffers::grow(std::unique_ptr<unsigned char[]>& buffer, unsigned long& size, unsigned long n)
{
    if (n > size) {
        // Allocate before letting go: a failure leaves the old buffer usable.
        std::unique_ptr<unsigned char[]> larger(new unsigned char[n]);
        buffer = std::move(larger);
        // Updated only after the allocation has succeeded, so the size never claims more than the
        // buffer holds.
        size = n;
    }
    return buffer.get();
}

cCMMBuffers& threadCMMBuffers()
{
    thread_local cCMMBuffers buffers;
    return buffers;
}

} // namespace Private

void* GetCMMInpBuf(unsigned long n)
{
    return Private::threadCMMBuffers().GetInpBuf(n);
}

void* GetCMMOutBuf(unsigned long n)
{
    return Private::threadCMMBuffers().GetOutBuf(n);
}

} // namespace Tavil::DataStorage
