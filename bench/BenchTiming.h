#pragma once
// Timing helpers shared by the benchmarks.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace Bench {

/// Best of `runs` runs of `body`, in milliseconds, `setup` run untimed
/// before each. The best run is the one least disturbed by the rest of the
/// machine.
template <typename Setup, typename Body>
double bestMillisecondsAfter(int runs, Setup setup, Body body)
{
    double best = 1e300;
    for (int run = 0; run < runs; ++run) {
        setup();
        const auto start = std::chrono::steady_clock::now();
        body();
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count());
    }
    return best;
}

/// Best of `runs` runs of `body`, in milliseconds.
template <typename Body>
double bestMilliseconds(int runs, Body body)
{
    return bestMillisecondsAfter(runs, [] {}, body);
}

/// Best of `runs` runs of `body`, in seconds.
template <typename Body>
double bestSeconds(int runs, Body body)
{
    return bestMilliseconds(runs, body) * 1e-3;
}

/// Best of `runs` runs of `body`, in milliseconds of the calling thread's
/// processor time: the cost on one core, which other programs sharing the
/// machine change less than the time on the clock. For single-threaded
/// bodies only.
template <typename Body>
double bestCpuMilliseconds(int runs, Body body)
{
    const auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
    };
    double best = 1e300;
    for (int run = 0; run < runs; ++run) {
        const double start = now();
        body();
        best = std::min(best, now() - start);
    }
    return best;
}

/// Seconds of one memcpy of `bytes`, the best of `runs`: the baseline the
/// drawing benchmarks state their stages in.
inline double memcpySeconds(std::size_t bytes, int runs = 20)
{
    std::vector<unsigned char> from(bytes, 1), to(bytes);
    return bestMilliseconds(runs, [&] {
               std::memcpy(to.data(), from.data(), bytes);
               asm volatile("" : : "r"(to.data()) : "memory");
           }) * 1e-3;
}

/// Keeps the compiler from dropping work whose result nobody reads.
inline void keep(const void* p)
{
    asm volatile("" : : "r"(p) : "memory");
}

inline void report(const char* what, double measured, const char* baseline, double reference)
{
    std::printf("%-40s %9.2f ms   %6.2f x %s (%.2f ms)\n", what, measured, measured / reference, baseline, reference);
}

} // namespace Bench
