#include "colorconv/Processing.h"
#include "cmm/XForm.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace Tavil;
using namespace Tavil::CMM;

namespace {

/// Counts its own destruction so the test can see when it dies.
class CountedXForm : public cXForm {
public:
    CountedXForm(uint32_t in, uint32_t out, int* destroyed) : cXForm(in, out), m_destroyed(destroyed) {}
    ~CountedXForm() override { ++*m_destroyed; }

private:
    int* m_destroyed;
};

/// Copies 16-bit samples, as many per pixel as the code's channel fields say.
class CopyProcessing : public cProcessing {
public:
    using cProcessing::cProcessing;
    void Do(const void* source, void* destination, int count) const override
    {
        const uint32_t code = GetXForm()->GetInputFormat();
        const int samples = int((code >> 3) & 0xF) + int((code >> 7) & 0x7);
        const auto* in = static_cast<const uint16_t*>(source);
        auto* out = static_cast<uint16_t*>(destination);
        for (int i = 0; i < count * samples; ++i)
            out[i] = in[i];
    }
};

/// A converter a transform makes on itself, without counting a reference.
class InternalProcessing : public cProcessing {
public:
    explicit InternalProcessing(const cXForm* xform) : cProcessing(xform) {}
    void Do(const void*, void*, int) const override {}
};

} // namespace

TEST(Processing, ConverterKeepsItsTransformAlive)
{
    int destroyed = 0;
    SmartPtr<cProcessing> converter;
    {
        SmartPtr<cXForm> xform(new CountedXForm(0x4001A, 0x4001A, &destroyed));
        converter.reset(new CopyProcessing(xform));
    }
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(converter->GetXForm()->GetInputFormat(), 0x4001Au);
    EXPECT_EQ(converter->GetXForm()->GetOutputFormat(), 0x4001Au);
    converter.reset();
    EXPECT_EQ(destroyed, 1);
}

TEST(Processing, DoRunsThroughTheInterface)
{
    int destroyed = 0;
    const SmartPtr<cProcessing> converter(new CopyProcessing(SmartPtr<cXForm>(new CountedXForm(0x1A, 0x1A, &destroyed))));
    const uint16_t in[6] = {1, 2, 3, 4, 5, 6};
    uint16_t out[6] = {};
    const cProcessing& base = *converter;
    base.Do(in, out, 2);
    EXPECT_EQ(out[5], 6);
}

TEST(Processing, InternalConverterLeavesItsTransformsCountAlone)
{
    // A transform under construction is held by nobody yet: a counted
    // reference taken and dropped by its own converter would delete it.
    int destroyed = 0;
    CountedXForm* xform = new CountedXForm(0x1A, 0x1A, &destroyed);
    {
        const SmartPtr<cProcessing> internal(new InternalProcessing(xform));
        EXPECT_EQ(internal->GetXForm(), xform);
        EXPECT_EQ(xform->refCount(), 0);
    }
    EXPECT_EQ(destroyed, 0);
    SmartPtr<cXForm> owner(xform);
    owner.reset();
    EXPECT_EQ(destroyed, 1);
}
