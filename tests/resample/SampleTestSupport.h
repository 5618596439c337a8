#pragma once
// Reading and writing single samples of any of the four sample types, so that
// tables of conversion cases can hold every value as a double.

#include "resample/SampleValue.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace SampleTest {

using namespace Tavil::DataStorage::SampleTypeCode;

inline const char* typeName(int type)
{
    switch (type) {
    case Int8: return "8-bit";
    case Int16: return "16-bit";
    case Float: return "float";
    case Double: return "double";
    default: return "raw";
    }
}

/// The value 1.0 of the type's scale: 255, 65535, 1, 1.
inline double rangeEnd(int type)
{
    return type == Int8 ? 255.0 : type == Int16 ? 65535.0 : 1.0;
}

/// Writes v as one sample of the type at p (v must be representable).
inline void putSample(unsigned char* p, int type, double v)
{
    switch (type) {
    case Int8: *p = static_cast<std::uint8_t>(v); break;
    case Int16: { const auto s = static_cast<std::uint16_t>(v); std::memcpy(p, &s, sizeof s); break; }
    case Float: { const auto s = static_cast<float>(v); std::memcpy(p, &s, sizeof s); break; }
    default: std::memcpy(p, &v, sizeof v); break;
    }
}

inline double getSample(const unsigned char* p, int type)
{
    switch (type) {
    case Int8: return *p;
    case Int16: { std::uint16_t s; std::memcpy(&s, p, sizeof s); return s; }
    case Float: { float s; std::memcpy(&s, p, sizeof s); return s; }
    default: { double s; std::memcpy(&s, p, sizeof s); return s; }
    }
}

inline std::vector<unsigned char> sampleBytes(int type, double v)
{
    std::vector<unsigned char> bytes(std::size_t(Tavil::DataStorage::sampleTypeSize(type)));
    putSample(bytes.data(), type, v);
    return bytes;
}

}   // namespace SampleTest
