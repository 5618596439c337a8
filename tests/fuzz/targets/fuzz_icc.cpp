// Fuzz target: the colour engine's profile reader over a memory block, then
// what the program asks of an embedded profile: its names, its kind and a
// transform to sRGB run on a few colours.

#include "tests/fuzz/targets/FuzzTarget.h"

#include "cmm/Profile.h"
#include "cmm/XForm.h"
#include "colorconv/PixelFormatCode.h"

#include <QBuffer>

using namespace Tavil;
using namespace Tavil::CMM;

namespace {

uint32_t inputFormat(icColorSpaceSignature space)
{
    switch (space) {
    case icSigRgbData: return PF::RGB16;
    case icSigGrayData: return PF::Gray16;
    case icSigCmykData: return PF::CMYK16;
    case icSigLabData: return PF::Lab16;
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
        const cXForm transform(profile.get(), format, srgb.get(), PF::RGB16, icPerceptual, XFormFlags(0));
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
