#pragma once
// Large arrays that start as all-zero bytes without a pass that writes the
// zeros: calloc takes big blocks straight from fresh, zero-filled pages,
// so the pages are first touched (and cleared by the system) by whichever
// thread uses them first, not all at once by the thread that allocates.

#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

/// n elements whose bytes are all zero; T must be a type for which that is
/// a valid value (integers, floats, records of them). Move-only.
template <class T>
class ZeroedArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "elements are made from zero bytes");

public:
    ZeroedArray() noexcept = default;
    /// Throws std::bad_alloc.
    explicit ZeroedArray(std::size_t n) : m_size(n)
    {
        if (n > 0) {
            m_data = static_cast<T*>(std::calloc(n, sizeof(T)));
            if (!m_data)
                throw std::bad_alloc();
        }
    }
    ~ZeroedArray() { std::free(m_data); }
    ZeroedArray(ZeroedArray&& other) noexcept { swap(other); }
    ZeroedArray& operator=(ZeroedArray&& other) noexcept
    {
        ZeroedArray gone(std::move(other));
        swap(gone);
        return *this;
    }
    ZeroedArray(const ZeroedArray&) = delete;
    ZeroedArray& operator=(const ZeroedArray&) = delete;

    std::size_t size() const noexcept { return m_size; }
    T* data() const noexcept { return m_data; }
    T& operator[](std::size_t i) const noexcept { return m_data[i]; }
    void swap(ZeroedArray& other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
    }

private:
    T* m_data = nullptr;
    std::size_t m_size = 0;
};
