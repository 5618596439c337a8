// A profile that libpng refuses (here: a PCS illuminant other than D50)
// must not cost the PNG save: the file is written without iCCP, loads
// back, and the save panel knows in advance that the profile is lost.

#include "tests/codecs/CodecTestSupport.h"
#include "tests/codecs/PngTestFiles.h"
#include "tests/support/CriticalLog.h"

#include "cmm/ProfileRegistry.h"
#include "codecs/PngProfileCheck.h"
#include "fileformat/FileFormatManager.h"

#include <gtest/gtest.h>

namespace {

using namespace CodecTest;
using namespace PngTestFiles;

int Gradient(int x, int y, int k)
{
    return (x * 9 + y * 11 + k * 60) & 0xFF;
}

/// A copy of the space's default profile whose header names D65 as the
/// PCS illuminant.
SmartPtr<CMM::cProfile> WithD65Illuminant(ColorSpace space)
{
    SmartPtr<CMM::cProfile> profile(new CMM::cProfile(*ManagerCMM_Profile()->GetDefault(space)));
    CMM::sCIEXYZ d65;
    d65.X = 0.9505f;
    d65.Y = 1.0f;
    d65.Z = 1.089f;
    profile->SetIlluminant(d65);
    return profile;
}

QList<QByteArray> ChunkNames(const QByteArray& file)
{
    QList<QByteArray> names;
    for (const auto& [name, at] : Chunks(file))
        names << name;
    return names;
}

TEST(PngRefusedProfile, LibpngsVerdictIsKnownBeforeWriting)
{
    const SmartPtr<CMM::cProfile> rgb = ManagerCMM_Profile()->GetDefault(ColorSpace_RGB);
    const SmartPtr<CMM::cProfile> gray = ManagerCMM_Profile()->GetDefault(ColorSpace_Gray);
    EXPECT_TRUE(PngTakesProfile(*rgb, PNG_COLOR_TYPE_RGB));
    EXPECT_TRUE(PngTakesProfile(*rgb, PNG_COLOR_TYPE_RGB_ALPHA));
    EXPECT_TRUE(PngTakesProfile(*gray, PNG_COLOR_TYPE_GRAY));
    EXPECT_FALSE(PngTakesProfile(*rgb, PNG_COLOR_TYPE_GRAY)) << "RGB profile on grey";
    EXPECT_FALSE(PngTakesProfile(*WithD65Illuminant(ColorSpace_RGB), PNG_COLOR_TYPE_RGB));
    EXPECT_FALSE(PngTakesProfile(*WithD65Illuminant(ColorSpace_Gray), PNG_COLOR_TYPE_GRAY));
    EXPECT_FALSE(PngTakesProfile(QByteArray(200, 'x'), "junk", PNG_COLOR_TYPE_RGB));
}

// Saved straight through the codec (no conversion before): the file is
// written without the chunk, with one critical line, and loads back.
TEST(PngRefusedProfile, SaveWritesTheFileWithoutIt)
{
    struct Case {
        const char* name;
        ColorSpace space;
        bool alpha;
    };
    for (const Case& c : {Case{"RGB", ColorSpace_RGB, false}, Case{"RGBA", ColorSpace_RGB, true},
                          Case{"grey", ColorSpace_Gray, false}}) {
        SCOPED_TRACE(c.name);
        PixelPlane plane = MakePlane<unsigned char>(c.space, c.alpha, 9, 6, Gradient);
        plane.setProfile(WithD65Illuminant(c.space));
        TestSupport::CriticalLog log;
        bool ok = false;
        FileFormatPNG codec;
        const QByteArray bytes = SaveBytes(codec, plane, c.alpha, {}, {}, &ok);
        ASSERT_TRUE(ok) << qPrintable(codec.errorText);
        EXPECT_EQ(log.count(QStringLiteral("FileFormatPNG::Save() : libpng refuses the profile; it is not embedded\n")),
                  1)
            << qPrintable(log.joined());
        EXPECT_FALSE(ChunkNames(bytes).contains("iCCP"));
        EXPECT_FALSE(ChunkNames(bytes).contains("sRGB"));
        const Loaded back = LoadBytes(codec, bytes);
        ASSERT_TRUE(back.ok) << qPrintable(back.error);
        EXPECT_EQ(Pixels<unsigned char>(back.plane, c.space), Pixels<unsigned char>(plane, c.space));
    }
}

// The panel's warning: a refused profile counts as lost, so the pixels are
// converted to the default before saving; a profile libpng takes does not.
TEST(PngRefusedProfile, SavePanelWarnsWhereItCanBeKnown)
{
    const FileFormatPNG codec;
    struct Case {
        const char* name;
        ColorSpace space;
        SmartPtr<CMM::cProfile> profile;
        bool lost;
    };
    CMM::sCIExyYTriple wide;
    wide.Red = {0.7347f, 0.2653f, 1.0f};
    wide.Green = {0.1152f, 0.8264f, 1.0f};
    wide.Blue = {0.1566f, 0.0177f, 1.0f};
    const CMM::cGammaTable curves[3] = {CMM::cGammaTable(256, 2.2f), CMM::cGammaTable(256, 2.2f),
                                        CMM::cGammaTable(256, 2.2f)};
    const Case cases[] = {
        {"D65 illuminant, RGB", ColorSpace_RGB, WithD65Illuminant(ColorSpace_RGB), true},
        {"D65 illuminant, grey", ColorSpace_Gray, WithD65Illuminant(ColorSpace_Gray), true},
        {"wide-gamut RGB", ColorSpace_RGB, CMM::cProfile::CreateRGB(&wide, curves), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PixelPlane plane = MakePlane<unsigned char>(c.space, false, 4, 4, Gradient);
        CapsFlags caps;
        LostFlags lost;
        codec.CollectFeatures(plane, c.profile, shared_ptr<MetaData>(), caps, lost);
        EXPECT_TRUE(caps.testFlag(CapProfile));
        EXPECT_EQ(lost.testFlag(LostProfile), c.lost);
    }
}

// The whole save road: the registry's request counts the profile as lost,
// the pixels are brought into the default profile, and the file is written
// without iCCP.
TEST(PngRefusedProfile, RegistrySaveConvertsToTheDefaultAndSucceeds)
{
    FileFormatManager registry;
    registry.SetSilentMode(true);
    PixelPlane plane = MakePlane<unsigned char>(ColorSpace_RGB, false, 12, 8, Gradient);
    plane.setProfile(WithD65Illuminant(ColorSpace_RGB));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    const SmartPtr<FileSaveOptionsBase> request =
        registry.GetSaveOptions(&buffer, QStringLiteral("png"), plane, shared_ptr<MetaData>(new MetaData));
    ASSERT_TRUE(request);
    EXPECT_TRUE(request->lost.testFlag(LostProfile));
    ASSERT_TRUE(registry.Save(request, nullptr)) << qPrintable(registry.LastErrorText());
    EXPECT_FALSE(ChunkNames(bytes).contains("iCCP"));
    const Loaded back = LoadBytes(FileFormatPNG(), bytes);
    ASSERT_TRUE(back.ok) << qPrintable(back.error);
    const std::vector<unsigned char> got = Pixels<unsigned char>(back.plane, ColorSpace_RGB);
    const std::vector<unsigned char> want = Pixels<unsigned char>(plane, ColorSpace_RGB);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 3) << i;
}

} // namespace
