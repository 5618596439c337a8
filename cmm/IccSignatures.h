#pragma once
// ICC.1 signatures and enumerations as the colour engine uses them.
// Lean on purpose: storage includes this through cmm/Profile.h.

#include <cstdint>

/// Four ASCII characters read as one big-endian 32-bit number
/// ('RGB ' is 0x52474220).
constexpr uint32_t icSig(const char (&text)[5]) noexcept
{
    return uint32_t(uint8_t(text[0])) << 24 | uint32_t(uint8_t(text[1])) << 16
        | uint32_t(uint8_t(text[2])) << 8 | uint32_t(uint8_t(text[3]));
}

// The enumerations name the common values; any other 32-bit value is a
// legal signature of the same type (the underlying type is fixed).

enum icColorSpaceSignature : uint32_t {
    icSigXYZData = icSig("XYZ "),
    icSigLabData = icSig("Lab "),
    icSigLuvData = icSig("Luv "),
    icSigYCbCrData = icSig("YCbr"),
    icSigYxyData = icSig("Yxy "),
    icSigRgbData = icSig("RGB "),
    icSigGrayData = icSig("GRAY"),
    icSigHsvData = icSig("HSV "),
    icSigHlsData = icSig("HLS "),
    icSigCmykData = icSig("CMYK"),
    icSigCmyData = icSig("CMY "),
    icSigLuvKData = icSig("LuvK"),
    icSigUnsetColorSpace = 0xFFFFFFFFu,
};

enum icProfileClassSignature : uint32_t {
    icSigInputClass = icSig("scnr"),
    icSigDisplayClass = icSig("mntr"),
    icSigOutputClass = icSig("prtr"),
    icSigLinkClass = icSig("link"),
    icSigAbstractClass = icSig("abst"),
    icSigColorSpaceClass = icSig("spac"),
    icSigNamedColorClass = icSig("nmcl"),
    icSigUnsetClass = 0xFFFFFFFFu,
};

enum icPlatformSignature : uint32_t {
    icSigMacintosh = icSig("APPL"),
    icSigMicrosoft = icSig("MSFT"),
    icSigUnix = icSig("SGI "),
};

/// 0 perceptual, 1 relative colorimetric, 2 saturation, 3 absolute colorimetric.
enum icRenderingIntent : uint32_t {
    icPerceptual = 0,
    icRelativeColorimetric = 1,
    icSaturation = 2,
    icAbsoluteColorimetric = 3,
};

enum icTagSignature : uint32_t {
    icSigAToB0Tag = icSig("A2B0"),
    icSigAToB1Tag = icSig("A2B1"),
    icSigAToB2Tag = icSig("A2B2"),
    icSigBToA0Tag = icSig("B2A0"),
    icSigBToA1Tag = icSig("B2A1"),
    icSigBToA2Tag = icSig("B2A2"),
    icSigPreview0Tag = icSig("pre0"),
    icSigPreview1Tag = icSig("pre1"),
    icSigPreview2Tag = icSig("pre2"),
    icSigGamutTag = icSig("gamt"),
    icSigBlueColorantTag = icSig("bXYZ"),
    icSigGreenColorantTag = icSig("gXYZ"),
    icSigRedColorantTag = icSig("rXYZ"),
    icSigBlueTRCTag = icSig("bTRC"),
    icSigGreenTRCTag = icSig("gTRC"),
    icSigRedTRCTag = icSig("rTRC"),
    icSigGrayTRCTag = icSig("kTRC"),
    icSigMediaWhitePointTag = icSig("wtpt"),
    icSigMediaBlackPointTag = icSig("bkpt"),
    icSigChromaticAdaptationTag = icSig("chad"),
    icSigChromaticityTag = icSig("chrm"),
    icSigCalibrationDateTimeTag = icSig("calt"),
    icSigProfileDescriptionTag = icSig("desc"),
    icSigCopyrightTag = icSig("cprt"),
    icSigDeviceMfgDescTag = icSig("dmnd"),
    icSigDeviceModelDescTag = icSig("dmdd"),
    icSigCharTargetTag = icSig("targ"),
    icSigViewingCondDescTag = icSig("vued"),
    /// Passed where "every tag" is meant (the full refresh after loading).
    icSigAnyTag = 0xFFFFFFFFu,
};

enum icTagTypeSignature : uint32_t {
    icSigTextDescriptionType = icSig("desc"),
    icSigMultiLocalizedUnicodeType = icSig("mluc"),
    icSigTextType = icSig("text"),
    icSigCopyrightType = icSig("cprt"),
    icSigXYZType = icSig("XYZ "),
    icSigS15Fixed16ArrayType = icSig("sf32"),
    icSigCurveType = icSig("curv"),
    icSigParametricCurveType = icSig("para"),
    icSigLut8Type = icSig("mft1"),
    icSigLut16Type = icSig("mft2"),
    icSigLutAtoBType = icSig("mAB "),
    icSigLutBtoAType = icSig("mBA "),
    icSigChromaticityType = icSig("chrm"),
    icSigDateTimeType = icSig("dtim"),
};

inline constexpr uint32_t icMagicNumber = icSig("acsp");
