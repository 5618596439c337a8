/*
 * Checks a two-dimensional complex Fourier transform that works in place on row-major arrays. An
 * Fft2D is built for one size, makeArray supplies the storage for it, and transform overwrites
 * that storage, so the tests copy their input first wherever they need it again. The sign is
 * checked against the formula, the scaling by a round trip, and the use from several threads
 * against a transform made alone.
 */
#include "drawing/Fft2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using Complex = Fft2D::Complex;

void fillRandom(Complex* data, std::size_t count, unsigned seed)
{
    // The generator yields 32-bit values, so dividing by 2 to the power 32 and subtracting 0.5
    // gives parts from -0.5 up to, but not including, 0.5. A fixed seed repeats the same data in
    // every run.
    std::mt19937 random(seed);
    for (std::size_t k = 0; k < count; ++k)
        data[k] = Complex(random() / 4294967296.0 - 0.5, random() / 4294967296.0 - 0.5);
}

TEST(Fft2D, SignSelectsTheExponentOfTheTransform)
{
    // An impulse at (j1, j2) transforms into exp(sign 2 pi i (j1 k1 / N1 + j2 k2 / N2)).
    constexpr int rows = 8;
    constexpr int columns = 4;
    Fft2D fft(rows, columns);
    struct Case {
        int j1, j2, sign;
    };
    // Impulses on one axis alone, together with unequal side lengths, expose swapped rows and
    // columns.
    const Case cases[] = {{1, 0, +1}, {0, 1, +1}, {3, 2, +1}, {1, 0, -1}, {5, 3, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "impulse " << c.j1 << "," << c.j2 << " sign " << c.sign);
        Fft2D::Array data = fft.makeArray();
        // Only this element is written, so the expected values rely on makeArray handing out
        // zeros. Impulse (3, 2) is element 3 * 4 + 2 = 14.
        data[c.j1 * columns + c.j2] = 1.0;
        fft.transform(data.get(), c.sign);
        for (int k1 = 0; k1 < rows; ++k1)
            for (int k2 = 0; k2 < columns; ++k2) {
                // For impulse (3, 2), sign +1 and k = (1, 1) the sum is 3/8 + 2/4 = 0.875, an
                // angle of 1.75 pi. The conversion to double avoids integer division.
                const double angle = c.sign * 2.0 * std::numbers::pi
                    * (double(c.j1 * k1) / rows + double(c.j2 * k2) / columns);
                const Complex got = data[k1 * columns + k2];
                EXPECT_NEAR(got.real(), std::cos(angle), 1e-12) << "at " << k1 << "," << k2;
                EXPECT_NEAR(got.imag(), std::sin(angle), 1e-12) << "at " << k1 << "," << k2;
            }
    }
}

TEST(Fft2D, NegativeAfterPositiveReturnsTheInputTimesTheElementCount)
{
    struct Case {
        int rows, columns;
    };
    // Includes sides of one element and, with 6 x 10, sides that are not powers of two.
    const Case cases[] = {{1, 1}, {1, 8}, {8, 1}, {16, 32}, {64, 64}, {6, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rows << " x " << c.columns);
        Fft2D fft(c.rows, c.columns);
        Fft2D::Array data = fft.makeArray();
        fillRandom(data.get(), fft.size(), 7);
        const std::vector<Complex> input(data.get(), data.get() + fft.size());
        fft.transform(data.get(), +1);
        fft.transform(data.get(), -1);
        const double n = double(c.rows) * c.columns;
        for (std::size_t k = 0; k < fft.size(); ++k) {
            // Neither direction divides by the element count, so 6 x 10 returns 60 times the
            // input. The tolerance grows by the same factor.
            EXPECT_NEAR(data[k].real(), input[k].real() * n, 1e-12 * n) << "element " << k;
            EXPECT_NEAR(data[k].imag(), input[k].imag() * n, 1e-12 * n) << "element " << k;
        }
    }
}

TEST(Fft2D, RefusesSizesBelowOne)
{
    EXPECT_THROW(Fft2D(0, 4), std::length_error);
    EXPECT_THROW(Fft2D(4, -1), std::length_error);
}

TEST(Fft2D, PlansMadeInSeveralThreadsAtOnceTransformAlike)
{
    // Planning is serialised inside Fft2D; every thread must get the same
    // numbers as a plan made alone.
    constexpr int rows = 32;
    constexpr int columns = 16;
    Fft2D reference(rows, columns);
    Fft2D::Array expected = reference.makeArray();
    fillRandom(expected.get(), reference.size(), 11);
    // The array holds the input only until the transform below replaces it with the expected
    // result.
    const std::vector<Complex> input(expected.get(), expected.get() + reference.size());
    reference.transform(expected.get(), +1);

    constexpr int threadCount = 4;
    constexpr int rounds = 25;
    // Each thread adds only to its own element, so no lock is needed.
    std::vector<int> mismatches(threadCount, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back([&, t] {
            // A new plan in every round makes planning in one thread overlap with planning and
            // transforms in others.
            for (int round = 0; round < rounds; ++round) {
                Fft2D fft(rows, columns);
                Fft2D::Array data = fft.makeArray();
                std::copy(input.begin(), input.end(), data.get());
                fft.transform(data.get(), +1);
                // Compared exactly, without a tolerance: the same size and input must give equal
                // numbers.
                for (std::size_t k = 0; k < fft.size(); ++k)
                    mismatches[t] += data[k] != expected[k];
            }
        });
    // Joining comes before the counts are read, and before the locals that the threads hold by
    // reference go away.
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < threadCount; ++t)
        EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

} // namespace
