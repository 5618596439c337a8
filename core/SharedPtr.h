#pragma once
// Intrusive pointer with copy-on-write: holders share one object until one
// of them asks for write access, which first gives that holder a private clone.

#include "core/SmartPtr.h"

#include <cstddef>
#include <memory>
#include <utility>

namespace Tavil {

/// Clone policy: a new T built by T's copy constructor. If the constructor
/// throws, the storage is released and the exception reaches the caller.
template <class T>
struct CloneViaCopyConstructor {
    static T* Clone(const T* source) { return new T(*source); }
};

/// Content comparison used by isEqualContent: the type's operator==.
template <class T>
struct EqualContent {
    static bool equal(const T& a, const T& b) { return a == b; }
};

template <class T, class ClonePolicy = CloneViaCopyConstructor<T>>
class SharedPtr {
public:
    using element_type = T;

    SharedPtr() noexcept = default;
    SharedPtr(std::nullptr_t) noexcept {}
    explicit SharedPtr(T* p) noexcept : m_ptr(p)
    {
        if (m_ptr)
            RefTraits<T>::addRef(m_ptr);
    }
    SharedPtr(const SharedPtr& other) noexcept : SharedPtr(other.m_ptr) {}
    SharedPtr(SharedPtr&& other) noexcept : m_ptr(std::exchange(other.m_ptr, nullptr)) {}
    ~SharedPtr()
    {
        if (m_ptr)
            RefTraits<T>::release(m_ptr);
    }

    SharedPtr& operator=(SharedPtr other) noexcept
    {
        swap(other);
        return *this;
    }

    const T* operator->() const noexcept { return m_ptr; }
    const T& operator*() const noexcept { return *m_ptr; }
    const T* get() const noexcept { return m_ptr; }
    explicit operator bool() const noexcept { return m_ptr != nullptr; }

    /// Makes this holder the only owner, cloning the object when it is
    /// shared. The count is read without a lock: two holders detaching at
    /// once both clone, which is wasteful but correct.
    void exclusiveData()
    {
        if (!m_ptr || m_ptr->refCount() <= 1)
            return;
        T* copy = ClonePolicy::Clone(m_ptr);
        RefTraits<T>::addRef(copy);
        T* old = std::exchange(m_ptr, copy);
        RefTraits<T>::release(old);
    }

    /// Write access: detaches first.
    T* rw()
    {
        exclusiveData();
        return m_ptr;
    }

    bool isEqualContent(const SharedPtr& other) const
    {
        if (m_ptr == other.m_ptr)
            return true;
        if (!m_ptr || !other.m_ptr)
            return false;
        return EqualContent<T>::equal(*m_ptr, *other.m_ptr);
    }

    void swap(SharedPtr& other) noexcept { std::swap(m_ptr, other.m_ptr); }

    friend bool operator==(const SharedPtr& a, const SharedPtr& b) noexcept { return a.m_ptr == b.m_ptr; }

private:
    T* m_ptr = nullptr;
};

} // namespace Tavil
