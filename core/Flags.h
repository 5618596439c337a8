#pragma once
// A set of bits over an enumeration.

namespace Tavil {

/// Holds an int of E's bits. Every operator returns a new set.
template <typename E>
class Flags {
public:
    constexpr Flags() = default;
    constexpr Flags(E e) : m_value(static_cast<int>(e)) {}
    constexpr explicit Flags(int v) : m_value(v) {}

    constexpr Flags operator&(int mask) const { return Flags(m_value & mask); }
    constexpr Flags operator&(E e) const { return Flags(m_value & static_cast<int>(e)); }
    constexpr Flags operator&(Flags other) const { return Flags(m_value & other.m_value); }
    constexpr Flags operator|(E e) const { return Flags(m_value | static_cast<int>(e)); }
    constexpr Flags& operator|=(E e) { return *this = *this | e; }

    constexpr bool testFlag(E e) const { return (m_value & static_cast<int>(e)) == static_cast<int>(e); }
    constexpr int toInt() const { return m_value; }
    constexpr explicit operator bool() const { return m_value != 0; }
    constexpr bool operator==(const Flags&) const = default;

private:
    int m_value = 0;
};

} // namespace Tavil
