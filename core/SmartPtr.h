#pragma once
// Intrusive owning pointer: copies share the object, the last one deletes it.

#include <cstddef>
#include <utility>

namespace Tavil {

/// Reference operations used by SmartPtr and SharedPtr. The default forwards
/// to the object's own incRef/decRef; a type with a count of its own (tile
/// records) provides the same two members.
template <class T>
struct RefTraits {
    static void addRef(const T* p) noexcept { p->incRef(); }
    static void release(const T* p) noexcept { p->decRef(); }
};

template <class T>
class SmartPtr {
public:
    using element_type = T;

    SmartPtr() noexcept = default;
    SmartPtr(std::nullptr_t) noexcept {}
    SmartPtr(T* p) noexcept : m_ptr(p)
    {
        if (m_ptr)
            RefTraits<T>::addRef(m_ptr);
    }
    SmartPtr(const SmartPtr& other) noexcept : SmartPtr(other.m_ptr) {}
    SmartPtr(SmartPtr&& other) noexcept : m_ptr(std::exchange(other.m_ptr, nullptr)) {}
    template <class U>
    SmartPtr(const SmartPtr<U>& other) noexcept : SmartPtr(other.get()) {}
    ~SmartPtr()
    {
        if (m_ptr)
            RefTraits<T>::release(m_ptr);
    }

    /// Adds a reference to the new object before dropping the old one, so
    /// self-assignment is safe.
    SmartPtr& operator=(const SmartPtr& other) noexcept
    {
        reset(other.m_ptr);
        return *this;
    }
    SmartPtr& operator=(SmartPtr&& other) noexcept
    {
        if (this != &other) {
            T* old = std::exchange(m_ptr, std::exchange(other.m_ptr, nullptr));
            if (old)
                RefTraits<T>::release(old);
        }
        return *this;
    }

    void reset(T* p = nullptr) noexcept
    {
        if (p)
            RefTraits<T>::addRef(p);
        T* old = std::exchange(m_ptr, p);
        if (old)
            RefTraits<T>::release(old);
    }

    T* get() const noexcept { return m_ptr; }
    T* operator->() const noexcept { return m_ptr; }
    T& operator*() const noexcept { return *m_ptr; }
    explicit operator bool() const noexcept { return m_ptr != nullptr; }

    void swap(SmartPtr& other) noexcept { std::swap(m_ptr, other.m_ptr); }

    friend bool operator==(const SmartPtr& a, const SmartPtr& b) noexcept { return a.m_ptr == b.m_ptr; }
    friend bool operator==(const SmartPtr& a, std::nullptr_t) noexcept { return a.m_ptr == nullptr; }

private:
    T* m_ptr = nullptr;
};

} // namespace Tavil
