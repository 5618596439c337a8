/*
 * Checks how a cache entry turns an image pyramid into texels for display: which texture format it
 * picks, whether it reads the image directly or keeps a converted copy, and when that copy becomes
 * dirty. A typical test fills a pyramid with fillPattern(), builds an entry against the monitor
 * profile and reads it through texels(). Converted results are compared with directConversion(),
 * which runs the entry's own transform over the whole image without the cache. Further tests cover
 * dirty areas across levels, a changed default transform and the pattern periods.
 */
#include "tests/support/CriticalLog.h"
#include "ViewTestSupport.h"

#include "cmm/ProfileRegistry.h"
#include "cmm/ToneCurve.h"
#include "cmm/XFormCache.h"
#include "colorconv/ConverterSelection.h"
#include "colorconv/PixelFormatCode.h"
#include "core/InterleavedAccess.h"
#include "core/MarkMonotones.h"
#include "view/DisplayCache.h"
#include "view/Patterns.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <vector>

using namespace Tavil;
using namespace Tavil::GPU;
using namespace Tavil::DataStorage;
using Tavil::Detail::RectT;
using Tavil::Detail::SizeT;

namespace {

CMM::cProfile::ptr_t wideRGBProfile()
{
    // Built once and shared by the callers. Its green primary and its 1.8 curves differ from sRGB,
    // so an image in this profile has to be converted for the monitor.
    static CMM::cProfile::ptr_t profile = [] {
        const CMM::sCIExyYTriple primaries = {{0.64f, 0.33f, 1}, {0.21f, 0.71f, 1}, {0.15f, 0.06f, 1}};
        const CMM::cGammaTable curves[3] = {CMM::cGammaTable(1024, 1.8f), CMM::cGammaTable(1024, 1.8f),
                                            CMM::cGammaTable(1024, 1.8f)};
        return CMM::cProfile::CreateRGB(&primaries, curves);
    }();
    return profile;
}

CMM::cProfile::ptr_t monitorProfile()
{
    // Comes from the registry by name. The image and the entry both get it from here in the direct
    // reading test, which makes the two profiles match.
    return ManagerCMM_Profile()->Get(QStringLiteral("*sRGB"));
}

// A pyramid whose samples vary across tiles, with one uniform 64 x 64 tile
// at the top left, so both conversion paths run.
template <class Sample>
void fillPattern(DataPyramid& pyramid, int maxValue)
{
    const PixelFormat format = pyramid.pixelFormat(Filter_Color | Filter_Extra);
    const SizeT<int> size = pyramid.size();
    const int channels = format.count();
    std::vector<Sample> pixels(static_cast<std::size_t>(size.width) * size.height * channels);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            for (int c = 0; c < channels; ++c) {
                const bool uniform = x < 64 && y < 64;
                // In the corner each channel holds one value: 85, 86, 87 for 8 bits. Elsewhere the
                // remainder keeps the value within the sample's range: x = 64, y = 0, c = 0 gives
                // 2368 * 97 = 229696, and modulo 256 that is 64.
                const long value = uniform ? maxValue / 3 + c : (x * 37 + y * 11 + c * 101) * 97L % (maxValue + 1);
                pixels[(static_cast<std::size_t>(y) * size.width + x) * channels + c] = static_cast<Sample>(value);
            }
    setData(pyramid, pyramid.rect(), pixels.data(), static_cast<unsigned>(size.width * channels * sizeof(Sample)),
            format);
    // Has to follow setData(), since it judges the samples already stored. This is what marks the
    // corner tile as single-valued and opens the separate path for such tiles.
    markMonotones(pyramid, pyramid.rect());
    pyramid.NotifyChanges();
}

std::vector<unsigned char> texels(sCacheEntry& entry, int level, const RectT<int>& rect, int pixelSize)
{
    std::vector<unsigned char> out(static_cast<std::size_t>(rect.width()) * rect.height() * pixelSize, 0);
    // An EXPECT is used because an ASSERT can't stand in a function that returns a value. After a
    // failed read the caller compares against the zeros set above.
    EXPECT_TRUE(entry.GetData(level, rect, out.data(), static_cast<unsigned>(rect.width() * pixelSize)));
    return out;
}

// The colour engine's own conversion of level 0, pixel by pixel.
std::vector<unsigned char> directConversion(const DataPyramid& pyramid, const CMM::cXForm::ptr_t& xform,
                                            int sampleBytes)
{
    const PixelFormat format = pyramid.pixelFormat(Filter_Color | Filter_Extra);
    const SizeT<int> size = pyramid.size();
    std::vector<unsigned char> in(static_cast<std::size_t>(size.width) * size.height * format.pixelSize());
    getData(pyramid, pyramid.rect(), in.data(), static_cast<unsigned>(size.width * format.pixelSize()), format);
    const auto converter = GetXFormProcessing(xform);
    // The output size comes from the transform: 3 bytes a pixel for BGR8, 4 when alpha is carried
    // along. Callers must step through the result by that size and not by the texel size.
    const int outSize = CMM::PF::pixelSizeOf(xform->GetOutputFormat());
    std::vector<unsigned char> out(static_cast<std::size_t>(size.width) * size.height * outSize);
    // Both buffers have no padding between rows, so the whole image can be converted as one run of
    // width * height pixels.
    converter->Do(in.data(), out.data(), size.width * size.height);
    (void)sampleBytes;
    return out;
}

} // namespace

class DisplayCacheTest : public testing::Test {
protected:
    // Runs once before the first test of the suite, so the application object exists for the
    // signals and events used later.
    static void SetUpTestSuite() { ViewTest::app(); }
};

TEST_F(DisplayCacheTest, ForeignProfileTexelsEqualTheColourEngineAndSecondLevelReduces)
{
    DataPyramid pyramid(ChannelSet::standardChannels(ColorSpace_RGB, false), Type_16bit, SizeT<int>(150, 90),
                        wideRGBProfile());
    fillPattern<quint16>(pyramid, 65535);
    SmartPtr<sCacheEntry> entry(new sCacheEntry(&pyramid, monitorProfile()));
    EXPECT_EQ(entry->textureFormat, TexFmt_BGRX8);
    // Mode 1 means the entry keeps a converted copy; mode 0, seen in later tests, means the image
    // is read as it is.
    EXPECT_EQ(entry->mode, 1);
    EXPECT_EQ(entry->imagePF, CMM::PF::RGB16);
    EXPECT_EQ(entry->displayPF, CMM::PF::BGR8);
    ASSERT_TRUE(entry->xform);

    const std::vector<unsigned char> got = texels(*entry, 0, pyramid.rect(), 4);
    const std::vector<unsigned char> want = directConversion(pyramid, entry->xform, 2);
    // Texels take 4 bytes and the converted pixels 3, hence the different steps. The fourth texel
    // byte is not compared.
    for (int i = 0; i < 150 * 90; ++i)
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(got[i * 4 + c], want[i * 3 + c]) << "pixel " << i << " channel " << c;
    // Reading the full rectangle has converted all of level 0, so nothing is left to redo there.
    EXPECT_TRUE(entry->cache.Level(0).dirty.isEmpty());
    EXPECT_TRUE(entry->cache.Level(0).plane.channel(Channel_Blue)->isTileMonotone(0))
        << "a uniform source tile becomes a shared single-value tile";

    // Level 0 is valid, so level 1 is its box reduction.
    const std::vector<unsigned char> coarse = texels(*entry, 1, pyramid.Level(1).rect(), 4);
    for (int y = 0; y < 45; ++y)
        for (int x = 0; x < 75; ++x)
            for (int c = 0; c < 3; ++c) {
                auto at = [&](int xx, int yy) { return int(got[(yy * 150 + xx) * 4 + c]); };
                // The sum of four neighbours is shifted, not rounded: 10, 11, 11 and 11 add up to
                // 43 and give 10. The reduction works on converted texels, so it must not be
                // replaced by converting a coarser level of the source.
                const int box = (at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1)) >> 2;
                ASSERT_EQ(int(coarse[(y * 75 + x) * 4 + c]), box) << x << "," << y;
            }
}

TEST_F(DisplayCacheTest, MonitorsOwnProfileIsReadDirectly)
{
    DataPyramid pyramid(ChannelSet::standardChannels(ColorSpace_RGB, true), Type_8bit, SizeT<int>(70, 70),
                        monitorProfile());
    fillPattern<quint8>(pyramid, 255);
    SmartPtr<sCacheEntry> entry(new sCacheEntry(&pyramid, monitorProfile()));
    EXPECT_EQ(entry->mode, 0);
    EXPECT_EQ(entry->textureFormat, TexFmt_BGRA8);
    EXPECT_EQ(entry->cache.levelCount(), 0) << "no copy";
    // The rectangle crosses the tile border at 64 in both directions, so the read has to join
    // pieces of four tiles.
    const std::vector<unsigned char> got = texels(*entry, 0, RectT<int>(60, 60, 70, 70), 4);
    std::vector<unsigned char> want(got.size());
    getData(pyramid, RectT<int>(60, 60, 70, 70), want.data(), 40, PixelFormat::qrgbaFormat());
    EXPECT_EQ(got, want);
}

TEST_F(DisplayCacheTest, GreyWithAlphaStoresTheRedOfTheConvertedColour)
{
    const CMM::cGammaTable curve(256, 1.4f);
    DataPyramid pyramid(ChannelSet::standardChannels(ColorSpace_Gray, true), Type_8bit, SizeT<int>(80, 65),
                        CMM::cProfile::CreateGray(&curve));
    fillPattern<quint8>(pyramid, 255);
    SmartPtr<sCacheEntry> entry(new sCacheEntry(&pyramid, monitorProfile()));
    EXPECT_EQ(entry->textureFormat, TexFmt_L8A8);
    ASSERT_EQ(entry->mode, 1);
    const std::vector<unsigned char> got = texels(*entry, 0, pyramid.rect(), 2);
    const std::vector<unsigned char> want = directConversion(pyramid, entry->xform, 1);
    for (int i = 0; i < 80 * 65; ++i) {
        // The transform delivers four bytes a pixel but the texture keeps two: the red at offset 2
        // becomes the luminance, and the alpha at offset 3 is carried over.
        ASSERT_EQ(got[i * 2], want[i * 4 + 2]) << "luminance is the red of B, G, R, A at " << i;
        ASSERT_EQ(got[i * 2 + 1], want[i * 4 + 3]) << "alpha at " << i;
    }
}

// CMYK read "directly" would leave the B, G, R texels unwritten: without a
// profile of its own the image is in the registry's CMYK profile.
TEST_F(DisplayCacheTest, CmykWithoutProfileIsConvertedFromTheDefaultProfile)
{
    DataPyramid pyramid(ChannelSet::standardChannels(ColorSpace_CMYK, false), Type_8bit, SizeT<int>(70, 66),
                        DataPyramid::ProfilePtr());
    fillPattern<quint8>(pyramid, 255);
    SmartPtr<sCacheEntry> entry(new sCacheEntry(&pyramid, monitorProfile()));
    EXPECT_EQ(entry->textureFormat, TexFmt_BGRX8);
    ASSERT_EQ(entry->mode, 1);
    // The same request made directly to the manager. Comparing the pointers shows that the entry
    // asked for the registry's default CMYK profile with the default intents and flags, because
    // the manager hands out the same object for the same request.
    const CMM::cXForm::ptr_t expected = ManagerCMM_XForm()->Get(
        ManagerCMM_Profile()->GetDefault(ColorSpace_CMYK), CMM::PF::CMYK8, monitorProfile(), CMM::PF::BGR8,
        CMM::cProfile::ptr_t(), cManagerCMM_XForm::DefaultIntent, cManagerCMM_XForm::DefaultIntent,
        cManagerCMM_XForm::DefaultFlags());
    EXPECT_EQ(entry->xform.get(), expected.get());
    const std::vector<unsigned char> got = texels(*entry, 0, pyramid.rect(), 4);
    const std::vector<unsigned char> want = directConversion(pyramid, entry->xform, 1);
    for (int i = 0; i < 70 * 66; ++i)
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(got[i * 4 + c], want[i * 3 + c]) << i;
}

TEST_F(DisplayCacheTest, MaskOnlyIsAnAlphaTextureWithoutConversion)
{
    DataPyramid pyramid(Type_8bit, SizeT<int>(10, 10));
    fillPattern<quint8>(pyramid, 255);
    SmartPtr<sCacheEntry> entry(new sCacheEntry(&pyramid, monitorProfile()));
    EXPECT_EQ(entry->textureFormat, TexFmt_A8);
    EXPECT_EQ(entry->mode, 0);
    std::vector<unsigned char> want(100);
    // Reads the source in the entry's own cache format, one byte a pixel, so a row of 10 takes 10
    // bytes.
    getData(pyramid, pyramid.rect(), want.data(), 10, entry->cacheFormat);
    EXPECT_EQ(texels(*entry, 0, pyramid.rect(), 1), want);
}

TEST_F(DisplayCacheTest, UnsupportedChannelsAreLoggedAndGiveNothing)
{
    // Created before the entry, because the message is already written while the entry is being
    // set up.
    TestSupport::CriticalLog log;
    PixelFormat twoExtras;
    twoExtras.addChannel(Channel_Alpha, Type_8bit);
    twoExtras.addChannel(Channel_Mask, Type_8bit);
    DataPyramid pyramid(twoExtras, SizeT<int>(8, 8), DataPyramid::ProfilePtr());
    SmartPtr<sCacheEntry> entry(new sCacheEntry(&pyramid, monitorProfile()));
    EXPECT_EQ(entry->textureFormat, TexFmt_None);
    EXPECT_TRUE(log.contains("Unsupported channel set format\n"));
    unsigned char buffer[64] = {};
    // An entry without a texture format refuses to deliver and says so through its return value.
    EXPECT_FALSE(entry->GetData(0, pyramid.rect(), buffer, 8));
}

TEST_F(DisplayCacheTest, SmallChangeInvalidatesItsOwnAreaAtEachLevel)
{
    CMM_CachePyramid cache;
    PixelFormat format;
    format.addChannel(Channel_Gray, Type_8bit);
    cache.Init(format, SizeT<int>(1000, 700));
    ASSERT_EQ(cache.levelCount(), CalcPyramidLevels(SizeT<int>(1000, 700)));
    // Clears every level first, so that the checks below see only what SetDirty() adds.
    for (int i = 0; i < cache.levelCount(); ++i)
        cache.Level(i).dirty.SetEmpty();
    cache.SetDirty(Detail::tRegion<int>(RectT<int>(100, 100, 110, 110)));
    EXPECT_EQ(cache.Level(0).dirty.rects(), std::vector<RectT<int>>{RectT<int>(100, 100, 110, 110)});
    for (int i = 1; i < cache.levelCount(); ++i) {
        SCOPED_TRACE(i);
        // Level 0 keeps the exact rectangle, while coarser levels mark whole tiles. The change at
        // 100 to 110 lies at 50 to 55 on level 1 and nearer the origin further up, so it is in the
        // first tile each time. Small levels are narrower than 64, hence the cut to the plane.
        const RectT<int> tile = RectT<int>(0, 0, 64, 64) & cache.Level(i).plane.rect();
        EXPECT_EQ(cache.Level(i).dirty.rects(), std::vector<RectT<int>>{tile});
    }
}

TEST_F(DisplayCacheTest, ReplacedDefaultTransformIsFollowed)
{
    DataPyramid pyramid(ChannelSet::standardChannels(ColorSpace_RGB, false), Type_16bit, SizeT<int>(40, 30),
                        wideRGBProfile());
    fillPattern<quint16>(pyramid, 65535);
    SmartPtr<sCacheEntry> entry(new sCacheEntry(&pyramid, monitorProfile()));
    // The change of the default transform reaches entries through this list, so the entry has to
    // be in it before the intent is switched.
    cacheEntryListInstance().push_back(entry);
    // Fills level 0 so that it is no longer dirty; otherwise the check for a dirty area after the
    // switch would prove nothing.
    texels(*entry, 0, pyramid.rect(), 4);
    const CMM::cXForm::ptr_t before = entry->xform;
    QSignalSpy changed(cDisplaySourceWatch::instance(), &cDisplaySourceWatch::DisplayColorsChanged);

    cManagerCMM_XForm* transforms = ManagerCMM_XForm();
    const icRenderingIntent saved = transforms->GetDefaultIntent();
    // Picks an intent that differs from the saved one, whatever that is, so that a change really
    // takes place.
    transforms->SetDefaultIntent(saved == icSaturation ? icPerceptual : icSaturation);
    // The entry follows the new intent only once pending events have been handled.
    QCoreApplication::processEvents();

    EXPECT_NE(entry->xform.get(), before.get());
    EXPECT_EQ(entry->xform->GetIntent(), transforms->GetDefaultIntent());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<const DataPyramid*>(), &pyramid);
    EXPECT_FALSE(entry->cache.Level(0).dirty.isEmpty()) << "the copy is redone with the new transform";
    const std::vector<unsigned char> got = texels(*entry, 0, pyramid.rect(), 4);
    const std::vector<unsigned char> want = directConversion(pyramid, entry->xform, 2);
    for (int i = 0; i < 40 * 30; ++i)
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(got[i * 4 + c], want[i * 3 + c]) << i;

    // The manager and the entry list are shared by the whole process. The intent is put back for
    // other tests, and the list is emptied before the local pyramid that its entry refers to goes
    // away.
    transforms->SetDefaultIntent(saved);
    QCoreApplication::processEvents();
    cacheEntryListInstance().clear();
}

TEST_F(DisplayCacheTest, PatternPeriodsAndTheZeroSizeMend)
{
    struct Case {
        int size, cap, period;
    } cases[] = {{20, 32, 16}, {100, 32, 32}, {100, 16, 16}, {4, 16, 4}, {1, 16, 1}, {0, 16, 1}, {-3, 32, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " cap " << c.cap);
        EXPECT_EQ(patternPeriod(c.size, c.cap), c.period);
    }
}
