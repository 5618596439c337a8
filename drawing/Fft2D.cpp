#include "drawing/Fft2D.h"

#include <fftw3.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <new>
#include <stdexcept>

namespace {

std::mutex& plannerMutex()
{
    static std::mutex mutex;
    return mutex;
}

Fft2D::Array allocateArray(std::size_t count)
{
    auto* data = reinterpret_cast<Fft2D::Complex*>(fftw_alloc_complex(count));
    if (!data)
        throw std::bad_alloc();
    std::fill(data, data + count, Fft2D::Complex());
    return Fft2D::Array(data);
}

} // namespace

void Fft2D::FreeArray::operator()(Complex* data) const
{
    fftw_free(data);
}

Fft2D::Fft2D(int rows, int columns) : m_rows(rows), m_columns(columns)
{
    if (rows < 1 || columns < 1)
        throw std::length_error("Fft2D: size below 1");
    const auto bytes = static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(columns) * sizeof(Complex);
    if (bytes > static_cast<std::uint64_t>(PTRDIFF_MAX))
        throw std::length_error("Fft2D: size beyond the address space");

    // FFTW_ESTIMATE leaves the planning array untouched, and arrays from
    // fftw_alloc_complex all share its alignment, so one array per size
    // serves to plan and the plans then run on any array from makeArray().
    Array planning = allocateArray(size());
    auto* data = reinterpret_cast<fftw_complex*>(planning.get());
    std::lock_guard lock(plannerMutex());
    m_positive = fftw_plan_dft_2d(rows, columns, data, data, FFTW_BACKWARD, FFTW_ESTIMATE);
    m_negative = fftw_plan_dft_2d(rows, columns, data, data, FFTW_FORWARD, FFTW_ESTIMATE);
    if (!m_positive || !m_negative) {
        if (m_positive)
            fftw_destroy_plan(m_positive);
        if (m_negative)
            fftw_destroy_plan(m_negative);
        throw std::bad_alloc();
    }
}

Fft2D::~Fft2D()
{
    std::lock_guard lock(plannerMutex());
    fftw_destroy_plan(m_positive);
    fftw_destroy_plan(m_negative);
}

Fft2D::Array Fft2D::makeArray() const
{
    return allocateArray(size());
}

void Fft2D::transform(Complex* data, int sign) const
{
    // FFTW's backward transform is the one with exp(+...): its sign constant
    // FFTW_BACKWARD is +1.
    auto* array = reinterpret_cast<fftw_complex*>(data);
    fftw_execute_dft(sign > 0 ? m_positive : m_negative, array, array);
}
