#pragma once
// Reading and writing single samples of any of the four sample types, so that
// tables of conversion cases can hold every value as a double.

#include "resample/SampleValue.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace SampleTest {

using namespace Tavil::DataStorage;

inline const char* typeName(int type)
{
    switch (type) {
    case Type_8bit: return "8-bit";
    case Type_16bit: return "16-bit";
    case Type_float: return "float";
    case Type_double: return "double";
    default: return "raw";
    }
}

/// The value 1.0 of the type's scale: 255, 65535, 1, 1.
inline double rangeEnd(int type)
{
    return type == Type_8bit ? 255.0 : type == Type_16bit ? 65535.0 : 1.0;
}

template <class T>
void storeAs(unsigned char* p, double v)
{
    const auto sample = static_cast<T>(v);
    std::memcpy(p, &sample, sizeof sample);
}

template <class T>
double loadAs(const unsigned char* p)
{
    T sample;
    std::memcpy(&sample, p, sizeof sample);
    return static_cast<double>(sample);
}

/// Writes v as one sample of the type at p (v must be representable).
inline void putSample(unsigned char* p, int type, double v)
{
    switch (type) {
    case Type_8bit: *p = static_cast<std::uint8_t>(v); break;
    case Type_16bit: storeAs<std::uint16_t>(p, v); break;
    case Type_float: storeAs<float>(p, v); break;
    default: storeAs<double>(p, v); break;
    }
}

inline double getSample(const unsigned char* p, int type)
{
    switch (type) {
    case Type_8bit: return *p;
    case Type_16bit: return loadAs<std::uint16_t>(p);
    case Type_float: return loadAs<float>(p);
    default: return loadAs<double>(p);
    }
}

inline std::vector<unsigned char> sampleBytes(int type, double v)
{
    std::vector<unsigned char> bytes(static_cast<std::size_t>(sampleSize(ChannelType(type))));
    putSample(bytes.data(), type, v);
    return bytes;
}

}   // namespace SampleTest
