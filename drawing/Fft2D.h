#pragma once
// Two-dimensional complex FFT in double precision, over FFTW.

#include <complex>
#include <cstddef>
#include <memory>

struct fftw_plan_s;

/// The in-place, unnormalised transform of `rows` rows of `columns` complex
/// values stored row by row. Sign +1 computes
///     X(k1, k2) = sum of x(j1, j2) * exp(+2 pi i (j1 k1 / rows + j2 k2 / columns)),
/// sign -1 the same with exp(-...), so that -1 after +1 returns rows * columns
/// times the input. Callers apply all scaling themselves.
///
/// Threads: FFTW's planner is not thread-safe, so construction and
/// destruction take one process-wide lock; transform() needs none and may run
/// in several threads at once on different arrays.
class Fft2D {
public:
    using Complex = std::complex<double>;

    struct FreeArray {
        void operator()(Complex* data) const;
    };
    /// rows * columns complex values, aligned the way the plans expect.
    using Array = std::unique_ptr<Complex[], FreeArray>;

    /// Plans both directions for rows x columns (planning estimates, so the
    /// arithmetic never depends on timing). Throws std::length_error when a
    /// size is below 1 or the array would not be addressable, and
    /// std::bad_alloc when FFTW cannot plan or allocate.
    Fft2D(int rows, int columns);
    ~Fft2D();
    Fft2D(const Fft2D&) = delete;
    Fft2D& operator=(const Fft2D&) = delete;

    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    /// Complex values per array.
    std::size_t size() const { return static_cast<std::size_t>(m_rows) * static_cast<std::size_t>(m_columns); }

    /// A zeroed array for transform(). Throws std::bad_alloc.
    Array makeArray() const;

    /// Transforms data, an array from makeArray() of this size, in place
    /// with sign +1 or -1.
    void transform(Complex* data, int sign) const;

private:
    int m_rows;
    int m_columns;
    fftw_plan_s* m_positive = nullptr;
    fftw_plan_s* m_negative = nullptr;
};
