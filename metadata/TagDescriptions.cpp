// Names and value texts of TIFF, EXIF, Interoperability and GPS tags: the
// names become the metadata store's entry names, the texts its "Str".

#include "metadata/TagsFileStruct.h"

#include "metadata/TagText.h"

#include <QDateTime>

#include <algorithm>
#include <iterator>

namespace Tavil::Document::FileFormat {

namespace {

// One row of kTagNames. The binary search in tagName relies on ascending ids, so a new row must go
// in at its sorted place; one out of order can hide itself or its neighbours.
struct IdName {
    unsigned int id;
    const char* name;
};

// A text for one value of one tag. Id and value together form the key, so a tag has as many rows
// as it has described values.
struct EnumText {
    unsigned int id;
    unsigned int value;
    const char* text;
};

// id, name; ascending ids
constexpr IdName kTagNames[] = {
    {1, "Interoperability Index"},
    {2, "InteroperabilityVersion"},
    {254, "NewSubfileType"},
    {255, "SubfileType"},
    {256, "ImageWidth"},
    {257, "ImageLength"},
    {258, "BitsPerSample"},
    {259, "Compression"},
    {262, "PhotometricInterpretation"},
    {263, "Threshholding"},
    {264, "CellWidth"},
    {265, "CellLength"},
    {266, "FillOrder"},
    {269, "DocumentName"},
    {270, "ImageDescription"},
    {271, "Make"},
    {272, "Model"},
    {273, "StripOffsets"},
    {274, "Orientation"},
    {277, "SamplesPerPixel"},
    {278, "RowsPerStrip"},
    {279, "StripByteCounts"},
    {280, "MinSampleValue"},
    {281, "MaxSampleValue"},
    {282, "XResolution"},
    {283, "YResolution"},
    {284, "PlanarConfiguration"},
    {285, "PageName"},
    {286, "XPosition"},
    {287, "YPosition"},
    {288, "FreeOffsets"},
    {289, "FreeByteCounts"},
    {290, "GrayResponseUnit"},
    {291, "GrayResponseCurve"},
    {292, "T4Options"},
    {293, "T6Options"},
    {296, "ResolutionUnit"},
    {297, "PageNumber"},
    {300, "ColorResponseUnit"},
    {301, "TransferFunction"},
    {305, "Software"},
    {306, "DateTime"},
    {315, "Artist"},
    {316, "HostComputer"},
    {317, "Predictor"},
    {318, "WhitePoint"},
    {319, "PrimaryChromaticities"},
    {320, "ColorMap"},
    {321, "HalftoneHints"},
    {322, "TileWidth"},
    {323, "TileLength"},
    {324, "TileOffsets"},
    {325, "TileByteCounts"},
    {326, "BadFaxLines"},
    {327, "CleanFaxData"},
    {328, "ConsecutiveBadFaxLines"},
    {330, "SubIFDs"},
    {332, "InkSet"},
    {333, "InkNames"},
    {334, "NumberOfInks"},
    {336, "DotRange"},
    {337, "TargetPrinter"},
    {338, "ExtraSamples"},
    {339, "SampleFormat"},
    {340, "SMinSampleValue"},
    {341, "SMaxSampleValue"},
    {342, "TransferRange"},
    {343, "ClipPath"},
    {344, "XClipPathUnits"},
    {345, "YClipPathUnits"},
    {346, "Indexed"},
    {347, "JPEGTables"},
    {351, "OPIProxy"},
    {512, "JPEGProc"},
    {513, "JPEGInterchangeFormat"},
    {514, "JPEGInterchangeFormatLength"},
    {515, "JPEGRestartInterval"},
    {517, "JPEGLosslessPredictors"},
    {518, "JPEGPointTransforms"},
    {519, "JPEGQTables"},
    {520, "JPEGDCTables"},
    {521, "JPEGACTables"},
    {529, "YCbCrCoefficients"},
    {530, "YCbCrSubSampling"},
    {531, "YCbCrPositioning"},
    {532, "ReferenceBlackWhite"},
    {700, "XMLPacket"},
    {4096, "RelatedImageFileFormat"},
    {4097, "RelatedImageWidth"},
    {4098, "RelatedImageLength"},
    {18246, "Rating"},
    {18249, "RatingPercent"},
    {32953, "RefPts"},
    {32954, "RegionTackPoint"},
    {32955, "RegionWarpCorners"},
    {32956, "RegionAffine"},
    {32995, "Matteing"},
    {32996, "DataType"},
    {32997, "ImageDepth"},
    {32998, "TileDepth"},
    {33300, "ImageFullWidth"},
    {33301, "ImageFullLength"},
    {33302, "TextureFormat"},
    {33303, "WrapModes"},
    {33304, "FovCot"},
    {33305, "WorldToScreen"},
    {33306, "WorldToCamera"},
    {33405, "WriterSerialNumber"},
    {33421, "CFARepeatPatternDIM"},
    {33422, "CFAPattern"},
    {33423, "BatteryLevel"},
    {33432, "Copyright"},
    {33434, "ExposureTime"},
    {33437, "FNumber"},
    {33723, "IPTCNAA"},
    {34016, "IT8Site"},
    {34017, "IT8ColorSequence"},
    {34018, "IT8Header"},
    {34019, "IT8RasterPading"},
    {34020, "IT8BitsPerRunLength"},
    {34021, "IT8BitsPerExtendedRunLength"},
    {34022, "IT8ColorTable"},
    {34023, "IT8ImageColorIndicator"},
    {34024, "IT8BkgColorIndicator"},
    {34025, "IT8ImageColorValue"},
    {34026, "IT8BkgColorValue"},
    {34027, "IT8PixelIntensityRange"},
    {34028, "IT8TransparencyIndicator"},
    {34029, "IT8ColorCharacterization"},
    {34030, "IT8HCUsage"},
    {34031, "IT8TrapIndicator"},
    {34032, "IT8CMYKEquivalent"},
    {34232, "FrameCount"},
    {34377, "ImageResources"},
    {34665, "Exif IFD Pointer"},
    {34675, "InterColorProfile"},
    {34750, "JBIGOptions"},
    {34850, "ExposureProgram"},
    {34852, "SpectralSensitivity"},
    {34853, "GPSIFD"},
    {34855, "ISOSpeedRatings"},
    {34856, "OECF"},
    {34908, "FaxRecvParams"},
    {34909, "FaxSubAddress"},
    {34910, "FaxRecvTime"},
    {34911, "FaxDCS"},
    {34929, "FedexEDR"},
    {36864, "ExifVersion"},
    {36867, "DateTimeOriginal"},
    {36868, "DateTimeDigitized"},
    {37121, "ComponentsConfiguration"},
    {37122, "CompressedBitsPerPixel"},
    {37377, "ShutterSpeedValue"},
    {37378, "ApertureValue"},
    {37379, "BrightnessValue"},
    {37380, "ExposureBiasValue"},
    {37381, "MaxApertureValue"},
    {37382, "SubjectDistance"},
    {37383, "MeteringMode"},
    {37384, "LightSource"},
    {37385, "Flash"},
    {37386, "FocalLength"},
    {37396, "SubjectArea"},
    {37398, "TIFFEPStandardID"},
    {37399, "SensingMethod"},
    {37439, "StoNits"},
    {37500, "MakerNote"},
    {37510, "UserComment"},
    {37520, "SubSecTime"},
    {37521, "SubSecTimeOriginal"},
    {37522, "SubSecTimeDigitized"},
    {37724, "ImageSourceData"},
    {40091, "XPTitle"},
    {40092, "XPComment"},
    {40093, "XPAuthor"},
    {40094, "XPKeywords"},
    {40095, "XPSubject"},
    {40960, "FlashpixVersion"},
    {40961, "ColorSpace"},
    {40962, "PixelXDimension"},
    {40963, "PixelYDimension"},
    {40964, "RelatedSoundFile"},
    {40965, "InteroperabilityIFD"},
    {41483, "FlashEnergy"},
    {41484, "SpatialFrequencyResponse"},
    {41486, "FocalPlaneXResolution"},
    {41487, "FocalPlaneYResolution"},
    {41488, "FocalPlaneResolutionUnit"},
    {41492, "SubjectLocation"},
    {41493, "ExposureIndex"},
    {41495, "SensingMethod"},
    {41728, "FileSource"},
    {41729, "SceneType"},
    {41730, "CFAPattern"},
    {41985, "CustomRendered"},
    {41986, "ExposureMode"},
    {41987, "WhiteBalance"},
    {41988, "DigitalZoomRatio"},
    {41989, "FocalLengthIn35mmFilm"},
    {41990, "SceneCaptureType"},
    {41991, "GainControl"},
    {41992, "Contrast"},
    {41993, "Saturation"},
    {41994, "Sharpness"},
    {41995, "DeviceSettingDescription"},
    {41996, "SubjectDistanceRange"},
    {42016, "ImageUniqueID"},
    {50706, "DNGVersion"},
    {50707, "DNGBackwardVersion"},
    {50708, "UniqueCameraModel"},
    {50709, "LocalizedCameraModel"},
    {50710, "CFAPlaneColor"},
    {50711, "CFALayout"},
    {50712, "LinearizationTable"},
    {50713, "BlackLevelRepeatDim"},
    {50714, "BlackLevel"},
    {50715, "BlackLevelDeltaH"},
    {50716, "BlackLevelDeltaV"},
    {50717, "WhiteLevel"},
    {50718, "DefaultScale"},
    {50719, "DefaultCropOrigin"},
    {50720, "DefaultCropSize"},
    {50721, "ColorMatrix1"},
    {50722, "ColorMatrix2"},
    {50723, "CameraCalibration1"},
    {50724, "CameraCalibration2"},
    {50725, "ReductionMatrix1"},
    {50726, "ReductionMatrix2"},
    {50727, "AnalogBalance"},
    {50728, "AsShotNeutral"},
    {50729, "AsShotWhiteXY"},
    {50730, "BaselineExposure"},
    {50731, "BaselineNoise"},
    {50732, "BaselineSharpness"},
    {50733, "BayerGreenSplit"},
    {50734, "LinearResponseLimit"},
    {50735, "CameraSerialNumber"},
    {50736, "LensInfo"},
    {50737, "ChromaBlurRadius"},
    {50738, "AntiAliasStrength"},
    {50739, "ShadowScale"},
    {50740, "DNGPrivateData"},
    {50741, "MakerNoteSafety"},
    {50752, "RawImageSegmentation"},
    {50778, "CalibrationIlluminant1"},
    {50779, "CalibrationIlluminant2"},
    {50780, "BestQualityScale"},
    {50781, "RawDataUniqueID"},
    {50827, "OriginalRawFileName"},
    {50828, "OriginalRawFileData"},
    {50829, "ActiveArea"},
    {50830, "MaskedAreas"},
    {50831, "AsShotICCProfile"},
    {50832, "AsShotPreprofileMatrix"},
    {50833, "CurrentICCProfile"},
    {50834, "CurrentPreprofileMatrix"},
    {65535, "DCSHueShiftValues"},
};
// Scanned from the top with the first match winning, so the order is free: rows of 290 and 300
// alternate, as do those of 37399 and 41495. Values 12 to 15 of tag 37384 are absent because
// enumText answers them itself. Rows only take effect for tags that reach the default case of
// composedText and have a name in kTagNames.
constexpr EnumText kEnumTexts[] = {
    {255, 1, "Full-resolution image data"},
    {255, 2, "Reduced-resolution image data"},
    {255, 3, "A single page of a multi-page image"},
    {259, 1, "Uncompressed"},
    {259, 2, "CCITT modified Huffman RLE"},
    {259, 3, "CCITT T.4"},
    {259, 4, "CCITT T.6"},
    {259, 5, "LZW compression"},
    {259, 6, "JPEG compression"},
    {259, 7, "JPEG DCT compression"},
    {259, 8, "Adobe deflate compression"},
    {259, 32766, "NeXT 2-bit RLE"},
    {259, 32771, "#1 w/ word alignment"},
    {259, 32773, "Macintosh RLE"},
    {259, 32809, "ThunderScan RLE"},
    {259, 32895, "IT8 CT w/padding"},
    {259, 32896, "IT8 Linework RLE"},
    {259, 32897, "IT8 Monochrome picture"},
    {259, 32898, "IT8 Binary line art"},
    {259, 32908, "Pixar companded 10bit LZW"},
    {259, 32909, "Pixar companded 11bit ZIP"},
    {259, 32946, "Deflate compression"},
    {259, 32947, "Kodak DCS encoding"},
    {259, 34661, "ISO JBIG"},
    {259, 34676, "SGI Log Luminance RLE"},
    {259, 34677, "SGI Log 24-bit packed"},
    {259, 34712, "Leadtools JPEG2000"},
    {262, 0, "Min value is white"},
    {262, 1, "Min value is black"},
    {262, 2, "RGB color model"},
    {262, 3, "Color map indexed"},
    {262, 4, "Region mask"},
    {262, 5, "Color separations"},
    {262, 6, "YCbCr (CCIR 601)"},
    {262, 8, "1976 CIE Lab"},
    {262, 9, "ICC Lab [Adobe TIFF Technote 4]"},
    {262, 10, "ITU Lab"},
    {262, 32844, "CIE Log2(L)"},
    {262, 32845, "CIE Log2(L) (u',v')"},
    {263, 1, "No dithering or halftoning has been applied to the image data"},
    {263, 2, "An ordered dither or halftone technique has been applied to the image data."},
    {263, 3, "A randomized process such as error diffusion has been applied to the image data"},
    {266, 1, "Most significant -> least"},
    {266, 2, "Least significant -> most"},
    {274, 1, "Top - Left"},
    {274, 2, "Top - Right"},
    {274, 3, "Bottom - Right"},
    {274, 4, "Bottom - Left"},
    {274, 5, "Left - Top"},
    {274, 6, "Right - Top"},
    {274, 7, "Right - Bottom"},
    {274, 8, "Left - Bottom"},
    {284, 1, "chunky format"},
    {284, 2, "planar format"},
    {290, 1, "Tenths of a unit"},
    {300, 1, "Tenths of a unit"},
    {290, 2, "Hundredths of a unit"},
    {300, 2, "Hundredths of a unit"},
    {290, 3, "Thousandths of a unit"},
    {300, 3, "Thousandths of a unit"},
    {290, 4, "Ten-thousandths of a unit"},
    {300, 4, "Ten-thousandths of a unit"},
    {290, 5, "Hundred-thousandths of a unit"},
    {300, 5, "Hundred-thousandths of a unit"},
    {296, 1, "No absolute unit of measurement"},
    {296, 2, "Inches"},
    {296, 3, "Centimeters"},
    {317, 1, "No prediction scheme used"},
    {317, 2, "Horizontal differencing"},
    {317, 3, "Floating point predictor"},
    {327, 0, "No errors detected"},
    {327, 1, "Receiver regenerated lines"},
    {327, 2, "Uncorrected errors exist"},
    {332, 1, "CMYK"},
    {332, 2, "not CMYK"},
    {338, 0, "Unspecified data"},
    {338, 1, "Associated alpha data"},
    {338, 2, "Unassociated alpha data"},
    {339, 1, "Unsigned integer data"},
    {339, 2, "Signed integer data"},
    {339, 3, "IEEE floating point data"},
    {339, 4, "Undefined data format"},
    {339, 5, "Complex signed int"},
    {339, 6, "Complex IEEE floating"},
    {512, 1, "Baseline sequential"},
    {512, 14, "Huffman coded lossless"},
    {531, 1, "centered"},
    {531, 2, "co-sited"},
    {34850, 0, "Not defined"},
    {34850, 1, "Manual"},
    {34850, 2, "Normal program"},
    {34850, 3, "Aperture priority"},
    {34850, 4, "Shutter priority"},
    {34850, 5, "Creative program (biased toward depth of field)"},
    {34850, 6, "Action program (biased toward fast shutter speed)"},
    {34850, 7, "Portrait mode (for closeup photos with the background out of focus"},
    {34850, 8, "Landscape mode (for landscape photos with the background in focus)"},
    {37383, 0, "unknown"},
    {37383, 1, "Average"},
    {37383, 2, "CenterWeightedAverage"},
    {37383, 3, "Spot"},
    {37383, 4, "MultiSpot"},
    {37383, 5, "Pattern"},
    {37383, 6, "Partial"},
    {37383, 255, "other"},
    {37384, 0, "unknown"},
    {37384, 1, "Daylight"},
    {37384, 2, "Fluorescent"},
    {37384, 3, "Tungsten (incandescent light)"},
    {37384, 4, "Flash"},
    {37384, 9, "Fine weather"},
    {37384, 10, "Cloudy weather"},
    {37384, 11, "Shade"},
    {37384, 17, "Standard light A"},
    {37384, 18, "Standard light B"},
    {37384, 19, "Standard light C"},
    {37384, 20, "D55"},
    {37384, 21, "D65"},
    {37384, 22, "D75"},
    {37384, 23, "D50"},
    {37384, 24, "ISO studio tungsten"},
    {37384, 255, "other light source"},
    {37399, 1, "Not defined"},
    {41495, 1, "Not defined"},
    {37399, 2, "One-chip color area sensor"},
    {41495, 2, "One-chip color area sensor"},
    {37399, 3, "Two-chip color area sensor"},
    {41495, 3, "Two-chip color area sensor"},
    {37399, 4, "Three-chip color area sensor"},
    {41495, 4, "Three-chip color area sensor"},
    {37399, 5, "Color sequential area sensor"},
    {41495, 5, "Color sequential area sensor"},
    {37399, 7, "Trilinear sensor"},
    {41495, 7, "Trilinear sensor"},
    {37399, 8, "Color sequential linear sensor"},
    {41495, 8, "Color sequential linear sensor"},
    {40961, 1, "sRGB"},
    {40961, 65535, "Uncalibrated"},
    {41488, 2, "inches"},
    {41488, 3, "centimeters"},
    {41985, 0, "Normal process"},
    {41985, 1, "Custom process"},
    {41986, 0, "Auto exposure"},
    {41986, 1, "Manual exposure"},
    {41986, 2, "Auto bracket"},
    {41987, 0, "Auto white balance"},
    {41987, 1, "Manual white balance"},
    {41990, 0, "Standard"},
    {41990, 1, "Landscape"},
    {41990, 2, "Portrait"},
    {41990, 3, "Night scene"},
    {41991, 0, "None"},
    {41991, 1, "Low gain up"},
    {41991, 2, "High gain up"},
    {41991, 3, "Low gain down"},
    {41991, 4, "High gain down"},
    {41992, 0, "Normal"},
    {41992, 1, "Soft"},
    {41992, 2, "Hard"},
    {41993, 0, "Normal"},
    {41993, 1, "Low saturation"},
    {41993, 2, "High saturation"},
    {41994, 0, "Normal"},
    {41994, 1, "Soft"},
    {41994, 2, "Hard"},
    {41996, 0, "unknown"},
    {41996, 1, "Macro"},
    {41996, 2, "Close view"},
    {41996, 3, "Distant view"},
};
// The position is the tag id: 0 is GPSVersionID, 2 is GPSLatitude, 30 is GPSDifferential. An entry
// inserted or removed in the middle would rename all the tags after it, and gpsText switches on
// the same numbers.
constexpr const char* kGpsNames[] = {
    "GPSVersionID",
    "GPSLatitudeRef",
    "GPSLatitude",
    "GPSLongitudeRef",
    "GPSLongitude",
    "GPSAltitudeRef",
    "GPSAltitude",
    "GPSTimeStamp",
    "GPSSatellites",
    "GPSStatus",
    "GPSMeasureMode",
    "GPSDOP",
    "GPSSpeedRef",
    "GPSSpeed",
    "GPSTrackRef",
    "GPSTrack",
    "GPSImgDirectionRef",
    "GPSImgDirection",
    "GPSMapDatum",
    "GPSDestLatitudeRef",
    "GPSDestLatitude",
    "GPSDestLongitudeRef",
    "GPSDestLongitude",
    "GPSDestBearingRef",
    "GPSDestBearing",
    "GPSDestDistanceRef",
    "GPSDestDistance",
    "GPSProcessingMethod",
    "GPSAreaInformation",
    "GPSDateStamp",
    "GPSDifferential",
};

// Attribute key shared by both description functions. It is set only when a text exists, so its
// absence means that the value has no special wording here.
const QString kStr = QStringLiteral("Str");

// Texts composed per value or byte follow "Length", which a damaged entry
// (type 0 keeps any count) can set to billions; real tags of these kinds
// hold a handful of items.
constexpr unsigned int kMaxTextItems = 256;

// Returns an empty string for an id that is not in the table, which SetDescription takes as the
// sign of an unknown tag.
QString tagName(unsigned int id)
{
    const auto found = std::lower_bound(std::begin(kTagNames), std::end(kTagNames), id,
                                        [](const IdName& row, unsigned int key) { return row.id < key; });
    // lower_bound gives the first row whose id is not less than the one asked for, which need not
    // be equal: 260 lands on the row of 262 and is refused here. The end test has to come first,
    // because an id above 65535 has no row to read.
    if (found == std::end(kTagNames) || found->id != id)
        return QString();
    return QString::fromLatin1(found->name);
}

// Text for a tag whose meaning lies in a single number; empty when the pair of id and value is not
// listed.
QString enumText(unsigned int id, unsigned int value)
{
    // The range test also guards the table index below: value 13 becomes index 1, "Day white
    // fluorescent". Values outside 12 to 15 go on to the general table.
    if (id == 37384 && value >= 12 && value <= 15) {
        // The dash between the two colour temperatures is the Windows-1252
        // byte 0x96, kept as the Latin-1 character U+0096.
        static const char* const kFluorescent[] = {
            "Daylight fluorescent (D 5700 \x96 7100K)", "Day white fluorescent (N 4600 \x96 5400K)",
            "Cool white fluorescent (W 3900 \x96 4500K)", "White fluorescent (WW 3200 \x96 3700K)"};
        // Must be fromLatin1: the single byte 0x96 is not valid UTF-8 and would decode to a
        // replacement character.
        return QString::fromLatin1(kFluorescent[value - 12]);
    }
    // A linear scan is enough for a table of this size and spares it any sorting rule.
    for (const EnumText& row : kEnumTexts) {
        if (row.id == id && row.value == value)
            return QString::fromLatin1(row.text);
    }
    return QString();
}

// Numbers that go through this helper take their format from TagText::ValueText. The page numbers
// of tag 297 and the flash bits of 37385 do not; they are formatted as plain integers.
QString text(const PDataNode& node, int index)
{
    return TagText::ValueText(node.GetValue(index));
}

// Joins one table text per byte, without separators. Bytes that have no text are dropped rather
// than marked, so the result can describe fewer items than count. tableSize must be the real
// number of entries, as it is the only bound on the index.
QString letters(const PDataNode& node, unsigned int count, const char* const* table, unsigned int tableSize)
{
    QString out;
    for (unsigned int i = 0; i < count; ++i) {
        const unsigned int byte = node.GetUCharValue(static_cast<int>(i));
        // The size is tested before the table is read. A null slot is how a table says that a
        // known byte contributes nothing.
        if (byte < tableSize && table[byte])
            out += QLatin1String(table[byte]);
    }
    return out;
}

// Builds the text for tags that need more than a table lookup, and passes the others on to
// enumText. An empty result means "no text", and the caller then leaves "Str" unset. The length
// has already been capped by SetDescription, so the loops below may run up to it.
QString composedText(const PDataNode& node, unsigned int id, unsigned int length)
{
    // Read before the switch because several cases and the default share it. Cases that need
    // bytes, fractions or formatted text fetch the value again in their own form.
    const unsigned int first = node.GetUIntValue(0);
    switch (id) {
    // The bits are independent, so several phrases can apply at once: 5 names both the reduced
    // image and the transparency mask. With none of the three bits set the text stays empty.
    case 254: {
        QString out;
        if (first & 1)
            out += QStringLiteral(", Reduced image");
        if (first & 2)
            out += QStringLiteral(", Page of a multi-page image");
        if (first & 4)
            out += QStringLiteral(", Transparency mask");
        return out;
    }
    // Lists the values in stored order, each followed by a blank, the last one included. A length
    // of 0 gives an empty text, and a damaged count ends after 256 values.
    case 258:
    case 33421: {
        QString out;
        for (unsigned int i = 0; i < length; ++i)
            out += text(node, static_cast<int>(i)) + QLatin1Char(' ');
        return out;
    }
    // Plain numbers that are shown as they are. Through the default case they would be looked up
    // in kEnumTexts, which has no rows for them, and would get no text.
    case 286: case 287: case 37379:
        return text(node, 0);
    // Both numbers are printed as stored, without shifting the first to start at one: values 0 and
    // 5 read "Page 0 of 5".
    case 297:
        return QStringLiteral("Page ") + QString::number(first) + QStringLiteral(" of ") +
               QString::number(node.GetUIntValue(1));
    case 318:
        return text(node, 0) + QLatin1Char(' ') + text(node, 1);
    case 321:
        return QStringLiteral("lightest = ") + text(node, 0) + QStringLiteral(", darkest = ") + text(node, 1);
    // Only the two pairs below are named, and both numbers count: 2 and 1 give 4:2:2, 2 and 2 give
    // 4:2:0. Any other pair, such as 1 and 1, returns an empty text.
    case 530:
        if (first == 2 && node.GetUIntValue(1) == 1)
            return QStringLiteral("YCbCr4:2:2");
        if (first == 2 && node.GetUIntValue(1) == 2)
            return QStringLiteral("YCbCr4:2:0");
        return QString();
    // One letter per byte, so 0, 1, 1, 2 reads "RGGB". Unlike letters(), an unknown byte is not
    // dropped but shown as "X", which keeps every later letter at its position in the pattern. Tag
    // 41730 shares the name "CFAPattern" but has neither a case here nor a table row, so it gets
    // no text.
    case 33422: {
        static const char* const kColours[] = {"R", "G", "B"};
        QString out;
        for (unsigned int i = 0; i < length; ++i) {
            const unsigned int byte = node.GetUCharValue(static_cast<int>(i));
            out += byte < 3 ? QLatin1String(kColours[byte]) : QLatin1String("X");
        }
        return out;
    }
    // The byte is the index: 1, 2, 3, 0 reads "YCbCr" and 4, 5, 6, 0 reads "RGB". Slot 0 is null,
    // so unused components leave no trace. The 7 passed on is the number of entries in the table
    // and must change with it.
    case 37121: {
        static const char* const kComponents[] = {nullptr, "Y", "Cb", "Cr", "R", "G", "B"};
        return letters(node, length, kComponents, 7);
    }
    // A negative number and zero are markers, not distances, so both are tested before the value
    // is printed. NaN fails both comparisons and goes to the plain text.
    case 37382: {
        const double distance = node.GetDoubleValue(0);
        if (distance < 0)
            return QStringLiteral("Infinity");
        if (distance == 0)
            return QStringLiteral("Distance unknown");
        return text(node, 0);
    }
    // Bit 0 is the first field, bits 1 and 2 the second, bits 3 and 4 the third; bit 5 set means
    // "not present", and bit 6 adds the red-eye phrase. For example 89 (64 + 16 + 8 + 1) reads
    // "Fired = 1, Return status = 0, Mode = 3, Function present, Red-eye reduction mode". The
    // inserted "not " brings its own blank, since %4 stands directly before "present".
    case 37385:
        return QStringLiteral("Fired = %1, Return status = %2, Mode = %3, Function %4present")
                   .arg(first & 1)
                   .arg((first >> 1) & 3)
                   .arg((first >> 3) & 3)
                   .arg(first & 0x20 ? QStringLiteral("not ") : QString()) +
               (first & 0x40 ? QStringLiteral(", Red-eye reduction mode") : QString());
    // The number of values alone decides the shape: two for a point, three for a circle, four for
    // a rectangle. The first two are the X and Y position in each of them.
    case 37396:
        switch (length) {
        case 2: return QStringLiteral("Point X = ") + text(node, 0) + QStringLiteral(" Y = ") + text(node, 1);
        case 3:
            return QStringLiteral("Circle center X = ") + text(node, 0) + QStringLiteral(", center Y = ") +
                   text(node, 1) + QStringLiteral(", diameter = ") + text(node, 2);
        case 4:
            return QStringLiteral("Rectangle center X = ") + text(node, 0) + QStringLiteral(", center Y = ") +
                   text(node, 1) + QStringLiteral(", width = ") + text(node, 2) + QStringLiteral(", height = ") +
                   text(node, 3);
        // Any other count, including 0 and one cut to the cap, has no defined shape and gives no
        // text.
        default: return QString();
        }
    // A fixed label; the content of the block is not read.
    case 37724:
        return QStringLiteral("Adobe Photoshop Document data Block");
    case 41492:
        return QStringLiteral("Column = ") + text(node, 0) + QStringLiteral(", Row = ") + text(node, 1);
    // Read as a byte instead of through the unsigned value above. Only 3 has a text here, as only
    // 1 has one in the next case.
    case 41728:
        return node.GetUCharValue(0) == 3 ? QStringLiteral("DSC") : QString();
    case 41729:
        return node.GetUCharValue(0) == 1 ? QStringLiteral("A directly photographed image") : QString();
    // Tags without a case of their own are described by their first value only. Those without
    // table rows either, such as 256, come back empty and keep just their name.
    default:
        return enumText(id, first);
    }
}

// These three tags hold the same kind of time stamp. They are turned into a real date value
// instead of getting a "Str" text.
bool isDateTimeTag(unsigned int id)
{
    return id == 306 || id == 36867 || id == 36868;
}

// Replaces the node's string by a QDateTime and rewrites the attributes to go with it: "Length"
// counted the stored data before and becomes 1 for the single new value.
void makeDateTime(PDataNode& node)
{
    // Taken before anything is changed, because SetValue below overwrites the string. The
    // terminator has to go, since fromString must match the whole input and a trailing extra
    // character would make it fail.
    const QString stamp = TagText::WithoutTerminator(node.GetStringValue(0));
    node.SetAttribute(QStringLiteral("Type"), 14);
    node.SetAttribute(QStringLiteral("Length"), 1);
    // The pattern has colons in the date part as well, so the usual ISO parsing would not do. A
    // stamp that does not fit gives an invalid QDateTime, and that is what the node then holds.
    node.SetValue(QDateTime::fromString(stamp, QStringLiteral("yyyy:MM:dd HH:mm:ss")));
}

// The counterpart of composedText for GPS ids, with the same rule that an empty result means no
// text. It takes no length: each case reads a fixed number of values, at most four.
QString gpsText(const PDataNode& node, unsigned int id)
{
    // Fetched for every id, though only the cases using pick look at it. Without stripping the
    // terminator, a stored "N" plus its end byte would not equal the one-letter key.
    const QString letter = TagText::WithoutTerminator(node.GetStringValue(0));
    // Returns the text whose key equals the whole string. The comparison is case-sensitive, so "n"
    // finds nothing where "N" does, and no match gives an empty text.
    auto pick = [&letter](std::initializer_list<std::pair<const char*, const char*>> choices) {
        for (const auto& [key, value] : choices) {
            if (letter == QLatin1String(key))
                return QString::fromLatin1(value);
        }
        return QString();
    };
    switch (id) {
    case 0: {
        QStringList parts;
        for (int i = 0; i < 4; ++i)
            parts << QString(QChar(char16_t(48 + node.GetUCharValue(i))));
        return parts.join(QLatin1Char('.'));
    }
    // Positions and destination positions are stored as three values, which are listed in order
    // and not folded into one decimal number.
    case 2: case 4: case 20: case 22:
        return text(node, 0) + QStringLiteral(", ") + text(node, 1) + QStringLiteral(", ") + text(node, 2);
    // The reference is a number here, not a letter as in the other reference tags, so it is read
    // as a byte and pick cannot serve. Values above 1 get no text.
    case 5: {
        const unsigned char ref = node.GetUCharValue(0);
        return ref == 0 ? QStringLiteral("Sea level") : ref == 1 ? QStringLiteral("Below sea level") : QString();
    }
    case 7:
        return QStringLiteral("Hour = ") + text(node, 0) + QStringLiteral(", minute = ") + text(node, 1) +
               QStringLiteral(", second = ") + text(node, 2);
    // Also a numeric code: 0 and 1 are described, and larger values return an empty text.
    case 30: {
        const unsigned int v = node.GetUIntValue(0);
        return v == 0   ? QStringLiteral("Measurement without differential correction")
               : v == 1 ? QStringLiteral("Differential correction applied")
                        : QString();
    }
    // Each reference tag shares its choices with its destination twin: 1 with 19, and 3 with 21 in
    // the next case.
    case 1: case 19: return pick({{"N", "North latitude"}, {"S", "South latitude"}});
    case 3: case 21: return pick({{"E", "East longitude"}, {"W", "West longitude"}});
    case 9: return pick({{"A", "Measurement in progress"}, {"V", "Measurement Interoperability"}});
    case 10: return pick({{"2", "2-dimensional"}, {"3", "3-dimensional"}});
    case 12: return pick({{"K", "Kilometers per hour"}, {"M", "Miles per hour"}, {"N", "Knots"}});
    // The references for track, image direction and destination bearing use the same two letters.
    case 14: case 16: case 23: return pick({{"T", "True direction"}, {"M", "Magnetic direction"}});
    // The letters are those of the speed reference in case 12, but here they stand for distances,
    // so the two cases cannot be merged.
    case 25: return pick({{"K", "Kilometers"}, {"M", "Miles"}, {"N", "Knots"}});
    // Tags such as 6 (GPSAltitude) or 29 (GPSDateStamp) end here and receive only a name.
    default: return QString();
    }
}

} // namespace

// Gives a node its "Name" and, where one can be made, a "Str" text. The name comes first because
// the later steps depend on the tag being known; time stamps then leave by their own path before
// any text is composed.
void TagsFileStruct::SetDescription(PDataNode node)
{
    // A missing "Length" converts to 0, so the loops that depend on it write nothing. The cap
    // limits only the composed text; the attribute itself is not changed here.
    const unsigned int length = std::min(node.GetAttribute(QStringLiteral("Length")).toUInt(), kMaxTextItems);
    const unsigned int id = node.Id();
    const QString name = tagName(id);
    // An unknown tag gets a substitute name made from its id and nothing more. A tag added to
    // kEnumTexts or composedText therefore also needs a row in kTagNames, or its text is never
    // reached.
    if (name.isEmpty()) {
        node.SetAttribute(QStringLiteral("Name"), TagText::UnknownName(id));
        return;
    }
    node.SetAttribute(QStringLiteral("Name"), name);
    if (isDateTimeTag(id)) {
        makeDateTime(node);
        return;
    }
    const QString valueText = composedText(node, id, length);
    // Skipping the call keeps an empty "Str" from being stored, so that readers can tell "no text"
    // by the missing attribute.
    if (!valueText.isEmpty())
        node.SetAttribute(kStr, valueText);
}

// Separate from SetDescription because the two id ranges overlap: 1 is GPSLatitudeRef here but
// "Interoperability Index" in kTagNames. The caller has to know which directory the node came from
// and pick the matching function.
void TagsFileStruct::SetGPSDescription(PDataNode node)
{
    const unsigned int id = node.Id();
    // Guards the array access below. With 31 names, ids from 31 up are unknown and get the
    // substitute name without a text.
    if (id >= std::size(kGpsNames)) {
        node.SetAttribute(QStringLiteral("Name"), TagText::UnknownName(id));
        return;
    }
    node.SetAttribute(QStringLiteral("Name"), QString::fromLatin1(kGpsNames[id]));
    const QString valueText = gpsText(node, id);
    if (!valueText.isEmpty())
        node.SetAttribute(kStr, valueText);
}

} // namespace Tavil::Document::FileFormat
