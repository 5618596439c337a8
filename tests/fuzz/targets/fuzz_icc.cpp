// Fuzz target: the colour engine's profile reader over a memory block, then
// what the program asks of an embedded profile: its names, its kind and a
// transform to sRGB run on a few colours.

#include "tests/fuzz/targets/FuzzTarget.h"

#include "cmm/Profile.h"
#include "cmm/XForm.h"

#include <QBuffer>

using namespace Tavil;
using namespace Tavil::CMM;

namespace {

// Pixel-format codes: colour space << 16 | colours << 3 | bytes.
constexpr uint32_t kRgb16 = 0x6001A;
constexpr uint32_t kGray16 = 0x5000A;
constexpr uint32_t kCmyk16 = 0x80022;
constexpr uint32_t kLab16 = 0x4001A;

uint32_t inputFormat(icColorSpaceSignature space)
{
    switch (space) {
    case icSigRgbData: return kRgb16;
    case icSigGrayData: return kGray16;
    case icSigCmykData: return kCmyk16;
    case icSigLabData: return kLab16;
    default: return 0;
    }
}

} // namespace

int fuzzOne(const QString& path)
{
    const QByteArray bytes = readInput(path);
    cProfile::ptr_t profile(new cProfile);
    if (!profile->Load(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size()))
        return 0;
    profile->TakeProductName();
    profile->TakeCopyright();
    profile->IsMatrixShaper();
    for (int intent = 0; intent < 4; ++intent)
        profile->IsIntentSupported(icRenderingIntent(intent), cProfile::UsedAsInput);
    const uint32_t format = inputFormat(profile->GetColorSpace());
    if (format && profile->GetDeviceClass() != icSigLinkClass) {
        const cProfile::ptr_t srgb = cProfile::Create_sRGB();
        const cXForm transform(profile.get(), format, srgb.get(), kRgb16, icPerceptual, XFormFlags(0));
        if (transform.IsValid()) {
            uint16_t in[16] = {};
            uint16_t out[16] = {};
            for (uint16_t level : {uint16_t(0), uint16_t(0x8000), uint16_t(0xFFFF)}) {
                std::fill(std::begin(in), std::end(in), level);
                transform.Eval(in, out);
            }
        }
    }
    QBuffer saved;
    profile->Save(saved);
    return 0;
}
