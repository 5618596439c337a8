#pragma once
// Hand-overs between threads that ThreadSanitizer cannot see.
//
// oneTBB passes tasks, and Qt passes queued calls, between threads inside
// libraries not built for ThreadSanitizer: it would take our data handed over
// there for a race. `release` on the sending side and `acquire` on the
// receiving side, at one address, tell it of the hand-over. Without
// ThreadSanitizer they are nothing.

#include <utility>

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace Tavil {

namespace HandOver {

#if defined(__SANITIZE_THREAD__)
inline void acquire(void* address) { __tsan_acquire(address); }
inline void release(void* address) { __tsan_release(address); }
#else
inline void acquire(void*) {}
inline void release(void*) {}
#endif

} // namespace HandOver

/// A callable such a library copies into a record of its own, then runs or
/// destroys on another thread. Each copy announces itself at its own address;
/// the call and the destruction take that announcement before they touch the
/// captures, which were written after anything the sender could announce.
template <class Body>
class HandedOverCall {
public:
    explicit HandedOverCall(Body body) : m_body(std::move(body)) { HandOver::release(this); }
    HandedOverCall(const HandedOverCall& other) : m_body(other.m_body) { HandOver::release(this); }
    HandedOverCall(HandedOverCall&& other) noexcept : m_body(std::move(other.m_body)) { HandOver::release(this); }
    HandedOverCall& operator=(const HandedOverCall&) = delete;
    ~HandedOverCall() { HandOver::acquire(this); }

    void operator()() const
    {
        HandOver::acquire(const_cast<HandedOverCall*>(this));
        m_body();
    }

private:
    Body m_body;
};

} // namespace Tavil
