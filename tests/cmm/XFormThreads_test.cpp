// A finished transform is shared read-only: converters on several threads,
// and sampling it into a device link, do not disturb one another.

#include "XFormProfiles.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace XFormProfiles;

namespace {

std::vector<uint16_t> rampImage(int pixels)
{
    std::vector<uint16_t> image(size_t(pixels) * 3);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = uint16_t(i * 2654435761u >> 16);
    return image;
}

} // namespace

TEST(XFormThreads, ConvertersAndSamplingShareOneTransform)
{
    const cProfile::ptr_t srgb = srgbProfile();
    const cProfile::ptr_t lab = cProfile::CreateLab();
    // Per pixel, with a gamut check: the routine sampling must leave alone.
    const cProfile::ptr_t cmyk = cmykProfile();
    const cXForm::ptr_t xform(new cXForm(srgb.get(), RGB16, lab.get(), Lab16, icRelativeColorimetric,
                                         XForm_NoPrecalculation | XForm_GamutCheck, cmyk.get(),
                                         icRelativeColorimetric));
    ASSERT_TRUE(xform->IsValid());
    const cInternalProcessing converter(xform);

    constexpr int Pixels = 20000;
    const std::vector<uint16_t> image = rampImage(Pixels);
    std::vector<uint16_t> expected(image.size());
    converter.Do(image.data(), expected.data(), Pixels);
    cLUT expectedLink;
    xform->PrecalculateDeviceLink(expectedLink, XFormFlags());
    int alarms = 0;
    for (size_t i = 0; i < expected.size(); i += 3)
        alarms += expected[i] == 0x8FFF && expected[i + 1] == 0x8FFF && expected[i + 2] == 0x8FFF;
    ASSERT_GT(alarms, 0) << "the ramp should reach colours the press cannot print";

    constexpr int Threads = 4;
    std::vector<std::vector<uint16_t>> results(Threads, std::vector<uint16_t>(image.size()));
    std::vector<cLUT> links(Threads);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&, t] {
            // Half the threads convert pixels, half sample the transform.
            if (t % 2 == 0)
                for (int round = 0; round < 3; ++round)
                    converter.Do(image.data(), results[size_t(t)].data(), Pixels);
            else
                xform->PrecalculateDeviceLink(links[size_t(t)], XFormFlags());
        });
    for (std::thread& thread : threads)
        thread.join();

    for (int t = 0; t < Threads; ++t) {
        SCOPED_TRACE(t);
        if (t % 2 == 0)
            EXPECT_EQ(results[size_t(t)], expected);
        else
            EXPECT_EQ(links[size_t(t)], expectedLink);
    }
    // The gamut alarm never enters a sampled table.
    const cLUT& link = links[1];
    for (size_t i = 0; i + 2 < link.Grid().size(); i += 3)
        ASSERT_FALSE(link.Grid()[i] == 0x8FFF && link.Grid()[i + 1] == 0x8FFF && link.Grid()[i + 2] == 0x8FFF) << i;
}
