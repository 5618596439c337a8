// The transform cache and the profile registry on the request path: every
// converter, display texture and storage read asks them for a transform or
// a profile. Figures are ratios to baselines measured in the same run:
// a cache hit against building the transform (the bare library call), and
// requests from several threads at once against one thread alone.

#include "BenchTiming.h"

#include "cmm/ProfileRegistry.h"
#include "cmm/XFormCache.h"

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

using namespace Tavil;
using namespace Tavil::CMM;
using namespace Tavil::DataStorage;

namespace {

constexpr uint32_t RGB8 = 0x60019;
constexpr uint32_t RGB16 = 0x6001A;
constexpr uint32_t CMYK8 = 0x80021;
constexpr uint32_t Lab16 = 0x4001A;
constexpr icRenderingIntent Default = cManagerCMM_XForm::DefaultIntent;

// One conversion to ask for: the two profiles with the pixel format code of each side, and a label
// for the printed line.
struct Request {
    const char* name;
    cProfile::ptr_t input;
    uint32_t inputCode;
    cProfile::ptr_t output;
    uint32_t outputCode;
};

// Writes to a volatile cannot be dropped, so storing a result here keeps the calls in the timed
// loops.
volatile bool sink;

} // namespace

int main()
{
    // The profiles are looked up by name once, before any timing, so the cache figures do not
    // include the registry's work.
    cManagerCMM_Profile* registry = ManagerCMM_Profile();
    cManagerCMM_XForm* cache = ManagerCMM_XForm();
    const cProfile::ptr_t srgb = registry->Get(QStringLiteral("*sRGB"));
    const cProfile::ptr_t cmyk = registry->Get(QStringLiteral("*CMYK"));
    const cProfile::ptr_t lab = registry->Get(QStringLiteral("*Lab"));
    const std::vector<Request> requests = {
        {"sRGB -> CMYK", srgb, RGB8, cmyk, CMYK8},
        {"CMYK -> sRGB", cmyk, CMYK8, srgb, RGB8},
        {"sRGB -> Lab", srgb, RGB16, lab, Lab16},
        {"Lab -> sRGB", lab, Lab16, srgb, RGB8},
    };
    // Shared by all the cache loops, so a given request asks with identical arguments each time
    // and finds the entry made by its first call.
    const auto get = [&](const Request& r) {
        return cache->Get(r.input, r.inputCode, r.output, r.outputCode, nullptr, Default, Default,
                          cManagerCMM_XForm::DefaultFlags());
    };

    std::printf("Transform requests: a cache hit against building the transform\n");
    constexpr int Hits = 200000;
    for (const Request& r : requests) {
        // Constructs the transform directly, past the cache, so each of the three runs pays for a
        // full build.
        const double build = Bench::bestSeconds(3, [&] {
            const cXForm xform(r.input.get(), r.inputCode, r.output.get(), r.outputCode, icPerceptual, XFormFlags());
            sink = xform.IsValid();
        });
        get(r);
        // The untimed call just before has already put the transform in the cache, so even the
        // first run measures hits alone. The division turns the loop's time into seconds per hit:
        // 0.02 s over 200000 hits is 100 ns.
        const double hit = Bench::bestSeconds(3, [&] {
            for (int i = 0; i < Hits; ++i)
                sink = bool(get(r));
        }) / Hits;
        std::printf("  %-14s build %8.2f ms   hit %7.0f ns   hit / build %.6f\n", r.name, build * 1e3, hit * 1e9,
                    hit / build);
    }

    constexpr int Lookups = 200000;
    const double named = Bench::bestSeconds(3, [&] {
        for (int i = 0; i < Lookups; ++i)
            sink = bool(registry->Get(QStringLiteral("*sRGB")));
    }) / Lookups;
    // The first request is cached since the loop above. This figure also serves as the one-thread
    // reference below.
    const double hit = Bench::bestSeconds(3, [&] {
        for (int i = 0; i < Lookups; ++i)
            sink = bool(get(requests[0]));
    }) / Lookups;
    std::printf("Profile by name: %.0f ns, %.2f x a transform cache hit\n", named * 1e9, named / hit);

    std::printf("Cache hits from several threads (shared lock), time per hit against one thread\n");
    const double alone = hit;
    for (int threads : {2, 4}) {
        // Starting and joining the threads falls inside the timed body; its cost is spread over
        // the 200000 lookups of each thread.
        const double elapsed = Bench::bestSeconds(3, [&] {
            std::vector<std::thread> workers;
            // The index is captured by value because the loop changes it while the threads run.
            // The references stay valid since the threads are joined before the body returns.
            for (int t = 0; t < threads; ++t)
                workers.emplace_back([&, t] {
                    for (int i = 0; i < Lookups; ++i)
                        sink = bool(get(requests[size_t(t) % requests.size()]));
                });
            for (std::thread& worker : workers)
                worker.join();
        });
        // Divides by the hits of all threads together, so this is throughput and not the wait of a
        // single call. With two threads, perfect scaling prints 0.50 x, and 1.00 x means the
        // second thread gained nothing.
        const double perHit = elapsed / (double(Lookups) * threads);
        std::printf("  %d threads: %.0f ns per hit, %.2f x one thread\n", threads, perHit * 1e9, perHit / alone);
    }
    return 0;
}
