#pragma once
// Two-dimensional arrays: element (x, y) at data[y * width + x], rows contiguous.

#include "core/Point.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace Tavil {

/// A view of width x height elements, row-major. Owns nothing itself;
/// derived classes own the memory and keep `m_data` pointing at it.
template <typename T>
class MatrixBase {
public:
    virtual ~MatrixBase() = default;

    int width() const { return m_width; }
    int height() const { return m_height; }
    Detail::SizeT<int> size() const { return Detail::SizeT<int>(m_width, m_height); }
    T* data() { return m_data; }
    const T* data() const { return m_data; }

    /// Element (x, y); no bounds check.
    T& operator()(int x, int y) { return m_data[static_cast<std::ptrdiff_t>(y) * m_width + x]; }
    const T& operator()(int x, int y) const { return m_data[static_cast<std::ptrdiff_t>(y) * m_width + x]; }

protected:
    MatrixBase() = default;
    MatrixBase(const MatrixBase&) = default;
    MatrixBase& operator=(const MatrixBase&) = default;

    int m_width = 0;
    int m_height = 0;
    T* m_data = nullptr;
};

/// A matrix over its own std::vector. Copies own their elements.
template <typename T>
class MatrixDynamic : public MatrixBase<T> {
public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    MatrixDynamic() = default;
    MatrixDynamic(const MatrixDynamic& other) : MatrixBase<T>(other), m_storage(other.m_storage) { repoint(); }
    MatrixDynamic(MatrixDynamic&& other) noexcept { swap(other); }
    MatrixDynamic& operator=(MatrixDynamic other) noexcept
    {
        swap(other);
        return *this;
    }

    /// Width and height become `size` (negative dimensions count as 0);
    /// the storage holds width * height elements, new ones zero, existing
    /// ones keep their values in storage order (not their (x, y) places).
    void Resize(const Detail::SizeT<int>& size)
    {
        this->m_width = size.width > 0 ? size.width : 0;
        this->m_height = size.height > 0 ? size.height : 0;
        m_storage.resize(static_cast<std::size_t>(this->m_width) * static_cast<std::size_t>(this->m_height));
        repoint();
    }

    iterator begin() { return m_storage.begin(); }
    iterator end() { return m_storage.end(); }
    const_iterator begin() const { return m_storage.begin(); }
    const_iterator end() const { return m_storage.end(); }

    void swap(MatrixDynamic& other) noexcept
    {
        std::swap(this->m_width, other.m_width);
        std::swap(this->m_height, other.m_height);
        std::swap(this->m_data, other.m_data);
        m_storage.swap(other.m_storage);
    }

private:
    void repoint() { this->m_data = m_storage.empty() ? nullptr : m_storage.data(); }

    std::vector<T> m_storage;
};

} // namespace Tavil
