// Profiles the engine makes in memory: matrix/TRC RGB and gray, the Lab and
// XYZ identities, the compiled-in CMYK press profile and the null profile.

#include "cmm/Profile.h"

#include "cmm/Adaptation.h"
#include "cmm/CmmResources.h"
#include "cmm/Lut.h"
#include "cmm/ToneCurve.h"

namespace Tavil::CMM {

namespace {

// Supplies the white for the factory overloads that take none. The conversion is needed because
// those factories expect xyY, while the D50 constant is XYZ.
sCIExyY d50xyY()
{
    sCIExyY white;
    white.Set(D50XYZ());
    return white;
}

/// The white point's short name and one blank, or nothing: the part of a
/// description that tells which white a virtual profile was made for.
QString whitePointName(const sCIExyY* white)
{
    if (!white)
        return QString();
    // The blank is added only to a name, so the description reads "RGB virtual profile" with
    // single blanks when the white is null or has no short name.
    const QString name = ShortIdentifyWhitePoint(*white);
    return name.isEmpty() ? name : name + QLatin1Char(' ');
}

// Both texts replace earlier ones. The Lab, XYZ and sRGB factories rely on this to rename a
// profile that CreateRGB has already named.
void setNames(cProfile& profile, const QString& description, const QString& model)
{
    profile.SetTag<QString>(icSigProfileDescriptionTag, description);
    profile.SetTag<QString>(icSigDeviceModelDescTag, model);
}

/// Passes three channels through unchanged.
cLUT identityLut()
{
    return cLUT(0, 3, 3, false);
}

cProfile::ptr_t createLab(const sCIExyY* white, bool version4)
{
    // With null primaries CreateRGB has no matrix to build and cannot return null, so the result
    // is used unchecked. It also writes no colorant or curve tags, leaving only the names and, if
    // given, the white point.
    cProfile::ptr_t profile = cProfile::CreateRGB(white, nullptr, nullptr);
    // Any version above 0x03FFFFFF makes IsVersion4 true; otherwise the constructor's default
    // 0x02300000 stays.
    if (version4)
        profile->SetFormatVersion(0x04000000u);
    profile->SetDeviceClass(icSigAbstractClass);
    profile->SetColorSpace(icSigLabData);
    profile->SetPCS(icSigLabData);
    const QString name = whitePointName(white);
    if (version4)
        setNames(*profile, QStringLiteral("Lab %1identity v4").arg(name), QStringLiteral("Lab v4 built-in"));
    else
        setNames(*profile, QStringLiteral("Lab %1identity").arg(name), QStringLiteral("Lab built-in"));
    const cLUT identity = identityLut();
    // SetTag stores a copy, so the two directions own separate tables although both come from one
    // local object.
    profile->SetTag<cLUT>(icSigAToB0Tag, identity);
    profile->SetTag<cLUT>(icSigBToA0Tag, identity);
    return profile;
}

} // namespace

// IsMatrixShaper holds for the result only when white, primaries and curves are all given: the
// colorants need the first two, the TRC tags the third.
cProfile::ptr_t cProfile::CreateRGB(const sCIExyY* white, const sCIExyYTriple* primaries, const cGammaTable* curves)
{
    ptr_t profile(new cProfile);
    profile->SetDeviceClass(icSigDisplayClass);
    profile->SetColorSpace(icSigRgbData);
    profile->SetPCS(icSigXYZData);
    setNames(*profile, QStringLiteral("RGB %1virtual profile").arg(whitePointName(white)),
             QStringLiteral("RGB built-in"));

    if (white) {
        sCIEXYZ whiteXYZ;
        whiteXYZ.Set(*white);
        // This tag keeps the luminance the caller gave; only the copy made below for the matrix is
        // set to 1.
        profile->SetTag<sCIEXYZ>(icSigMediaWhitePointTag, whiteXYZ);
        if (primaries) {
            // The matrix maps RGB (1, 1, 1) to a white of luminance 1, then
            // moves it to the PCS white.
            sCIExyY unitWhite = *white;
            unitWhite.Y = 1.0f;
            mat33real_t rgbToXYZ;
            if (!BuildRGB2XYZ_TransferMatrix(rgbToXYZ, unitWhite, *primaries))
                return nullptr;
            AdaptMatrixToD50(rgbToXYZ, *white);
            // Each matrix column holds the X, Y and Z of one primary, the same layout that
            // MatrixRGB2XYZ gives back.
            const auto column = [&rgbToXYZ](int c) { return sCIEXYZ{rgbToXYZ[0][c], rgbToXYZ[1][c], rgbToXYZ[2][c]}; };
            profile->SetTag<sCIEXYZ>(icSigRedColorantTag, column(0));
            profile->SetTag<sCIEXYZ>(icSigGreenColorantTag, column(1));
            profile->SetTag<sCIEXYZ>(icSigBlueColorantTag, column(2));
        }
    }
    if (curves) {
        // Three consecutive elements are read, so a pointer to a single curve is not enough here,
        // unlike in CreateGray.
        profile->SetTag<cGammaTable>(icSigRedTRCTag, curves[0]);
        profile->SetTag<cGammaTable>(icSigGreenTRCTag, curves[1]);
        profile->SetTag<cGammaTable>(icSigBlueTRCTag, curves[2]);
    }
    // This stands outside the white-point block, so primaries given without a white are still
    // recorded, though no colorants are. The pointer overload copies them, so they need not
    // outlive the call.
    if (primaries)
        profile->SetTag(icSigChromaticityTag, primaries);
    return profile;
}

cProfile::ptr_t cProfile::CreateRGB(const sCIExyYTriple* primaries, const cGammaTable* curves)
{
    const sCIExyY white = d50xyY();
    return CreateRGB(&white, primaries, curves);
}

cProfile::ptr_t cProfile::Create_sRGB()
{
    const sCIExyYTriple primaries{{0.64f, 0.33f, 1.0f}, {0.30f, 0.60f, 1.0f}, {0.15f, 0.06f, 1.0f}};
    sCIExyY white;
    white.SetWhitePointFromTemp(6504);
    // IEC 61966-2.1 as the ICC parametric function type 3.
    const float params[5] = {2.4f, 1.0f / 1.055f, 0.055f / 1.055f, 1.0f / 12.92f, 0.04045f};
    // Above 0.04045 the curve is ((x + 0.055) / 1.055) ^ 2.4, below it x / 12.92. At 0.04045 both
    // give about 0.00313, so the two pieces meet without a step.
    const cGammaTable curve(1024, 4, params);
    const cGammaTable curves[3] = {curve, curve, curve};
    ptr_t profile = CreateRGB(&white, &primaries, curves);
    if (profile)
        setNames(*profile, QStringLiteral("sRGB IEC61966-2.1"), QStringLiteral("sRGB built-in"));
    return profile;
}

// No step here can fail, so the result is never null. Without a curve the profile has no 'kTRC'
// and does not count as a matrix-shaper.
cProfile::ptr_t cProfile::CreateGray(const sCIExyY* white, const cGammaTable* curve)
{
    ptr_t profile(new cProfile);
    profile->SetDeviceClass(icSigDisplayClass);
    profile->SetColorSpace(icSigGrayData);
    profile->SetPCS(icSigXYZData);
    setNames(*profile, QStringLiteral("Gray %1virtual profile").arg(whitePointName(white)),
             QStringLiteral("Gray built-in"));
    if (white) {
        sCIEXYZ whiteXYZ;
        whiteXYZ.Set(*white);
        profile->SetTag<sCIEXYZ>(icSigMediaWhitePointTag, whiteXYZ);
    }
    if (curve)
        profile->SetTag<cGammaTable>(icSigGrayTRCTag, *curve);
    return profile;
}

cProfile::ptr_t cProfile::CreateGray(const cGammaTable* curve)
{
    const sCIExyY white = d50xyY();
    return CreateGray(&white, curve);
}

cProfile::ptr_t cProfile::CreateLab(const sCIExyY* white)
{
    return createLab(white, false);
}

cProfile::ptr_t cProfile::CreateLab()
{
    const sCIExyY white = d50xyY();
    return createLab(&white, false);
}

cProfile::ptr_t cProfile::CreateLab_V4(const sCIExyY* white)
{
    return createLab(white, true);
}

cProfile::ptr_t cProfile::CreateXYZ()
{
    // Two arguments select the overload that fills in the D50 white, so the profile gets a white
    // point tag. Null primaries rule out the only failure, hence no null check.
    ptr_t profile = CreateRGB(nullptr, nullptr);
    profile->SetDeviceClass(icSigAbstractClass);
    profile->SetColorSpace(icSigXYZData);
    profile->SetPCS(icSigXYZData);
    setNames(*profile, QStringLiteral("XYZ identity"), QStringLiteral("XYZ built-in"));
    const cLUT identity = identityLut();
    profile->SetTag<cLUT>(icSigAToB0Tag, identity);
    profile->SetTag<cLUT>(icSigBToA0Tag, identity);
    profile->SetTag<cLUT>(icSigPreview0Tag, identity);
    return profile;
}

cProfile::ptr_t cProfile::Create_CMYK()
{
    // Must come before the load, which reads a ":/" path from Qt's resource system.
    InitCmmResources();
    ptr_t profile(new cProfile);
    // A failed load can leave the object partly filled, so it is dropped rather than returned.
    if (!profile->Load(QStringLiteral(":/profile/cmyk.icc")))
        return nullptr;
    // Names are filled in only where the loaded profile has none, so its own texts are kept.
    if (!profile->ExistTag(icSigProfileDescriptionTag))
        profile->SetTag<QString>(icSigProfileDescriptionTag, QStringLiteral("CMYK virtual profile"));
    if (!profile->ExistTag(icSigDeviceModelDescTag))
        profile->SetTag<QString>(icSigDeviceModelDescTag, QStringLiteral("CMYK built-in"));
    return profile;
}

cProfile::ptr_t cProfile::CreateNULL()
{
    ptr_t profile(new cProfile);
    profile->SetDeviceClass(icSigOutputClass);
    profile->SetColorSpace(icSigGrayData);
    profile->SetPCS(icSigLabData);
    // Three inputs for the Lab PCS and one output for the gray channel. The single output is why
    // one curve is enough for the output set below.
    cLUT lut(0, 3, 1, false);
    const cGammaTable empty;
    lut.SetLinearTable(CurveSet_Output, &empty);
    profile->SetTag<cLUT>(icSigBToA0Tag, lut);
    return profile;
}

} // namespace Tavil::CMM
