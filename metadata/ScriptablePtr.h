#pragma once
// Copy-on-write handles of Scriptable objects. Many handles share one object;
// rw() first gives the asking handle a private clone when others share it.
//
// Thread safety: counts change atomically, so handles sharing an object may
// be copied and dropped on different threads. rw() reads the count without a
// lock: one handle must not be written through by two threads at once, and an
// object must not change through rw() while another thread reads it through
// a handle that was not detached.

#include "core/SharedPtr.h"
#include "metadata/Scriptable.h"

namespace Tavil::Document {

/// Clones through the object's own virtual Clone(), so the most derived type
/// is copied.
struct CloneScriptable {
    static Scriptable* Clone(const Scriptable* source) { return source->Clone(); }
};

class BaseScriptablePtr {
public:
    BaseScriptablePtr() noexcept = default;
    /// Takes a reference to p (a new object goes from count 0 to 1).
    explicit BaseScriptablePtr(Scriptable* p) noexcept : m_object(p) {}

    /// Takes a reference to p first, then releases the old object.
    void reset(Scriptable* p = nullptr) noexcept { m_object = Object(p); }

    const Scriptable* get() const noexcept { return m_object.get(); }
    explicit operator bool() const noexcept { return static_cast<bool>(m_object); }

    /// Makes this handle the only owner, cloning when the count is 2 or more.
    void ExclusiveData() { m_object.exclusiveData(); }
    /// Detaches, then returns the object for writing (null when empty).
    Scriptable* rw() { return m_object.rw(); }

    friend bool operator==(const BaseScriptablePtr& a, const BaseScriptablePtr& b) noexcept
    {
        return a.m_object == b.m_object;
    }

private:
    using Object = SharedPtr<Scriptable, CloneScriptable>;
    Object m_object;
};

/// Typed view of a handle; T derives from Scriptable and its Clone() returns
/// a T.
template <class T>
class shared_ptr : public BaseScriptablePtr {
public:
    shared_ptr() noexcept = default;
    explicit shared_ptr(T* p) noexcept : BaseScriptablePtr(p) {}

    void reset(T* p = nullptr) noexcept { BaseScriptablePtr::reset(p); }

    const T* get() const noexcept { return static_cast<const T*>(BaseScriptablePtr::get()); }
    const T* operator->() const noexcept { return get(); }
    const T& operator*() const noexcept { return *get(); }
    T* rw() { return static_cast<T*>(BaseScriptablePtr::rw()); }
};

} // namespace Tavil::Document
