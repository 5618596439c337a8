/*
 * Tests what a codec base class does around the format-specific part, using a fake codec with
 * chosen capabilities. On saving, CollectFeatures finds what the data uses and what the codec
 * would lose, a save request records this, and ConvertDataToCaps then changes the request's plane
 * to fit, with UniteWithWhite flattening alpha. On loading, LoadData wraps the plane from the
 * codec's load function in a document with one layer. The painted planes are small, with sizes and
 * values chosen so that one sample shows whether a conversion took place.
 */
#include "FileFormatTestSupport.h"

#include "fileformat/FileFormatError.h"
#include "core/MarkMonotones.h"
#include "metadata/MetaData.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cstdint>

using namespace FileFormatTest;

namespace {

// One set keeps alpha but neither profile nor EXIF data, the other does the reverse, so the same
// plane loses different things in each.
constexpr CapsFlags kBmpCaps = CapSave | CapAlpha;
constexpr CapsFlags kJpegCaps = CapSave | CapProfile | CapExif;

// caps tells what the data makes use of, lost what the codec cannot store of it, including a
// change of colour space or channel type.
struct Features {
    CapsFlags caps;
    LostFlags lost;
};

Features collect(const FakeCodec& codec, const PixelPlane& plane, const shared_ptr<MetaData>& metadata = {})
{
    Features f;
    codec.CollectFeatures(plane, plane.profile(), metadata, f.caps, f.lost);
    return f;
}

// Only the last pixel of the last row gets the given alpha, so a scan that ends early or skips the
// picture's edge would miss it.
PixelPlane rgbaWithAlpha(int alphaAtOnePixel)
{
    return paintedPlane<std::uint8_t>(ColorSpace_RGB, true, 100, 70, [&](Channel id, int x, int y) {
        if (id == Channel_Alpha)
            return x == 99 && y == 69 ? alphaAtOnePixel : 255;
        return 40;
    });
}

// Each section receives one value, so that none of them is present but empty.
shared_ptr<MetaData> storeWithSections(std::initializer_list<const char*> paths)
{
    shared_ptr<MetaData> store(new MetaData);
    for (const char* path : paths)
        store.rw()->rwGetSection(path).rw()->SetValue("Probe", 1);
    return store;
}

} // namespace

TEST(CollectFeatures, AlphaCountsOnlyWhenSomewhereNotOpaque)
{
    const FakeCodec bmp(kBmpCaps), jpeg(kJpegCaps);
    const PixelPlane opaque = rgbaWithAlpha(255);
    // The alpha channel exists, but at 255 throughout it carries nothing worth saving, so neither
    // flag set mentions it.
    EXPECT_EQ(collect(bmp, opaque).caps, CapsFlags());
    EXPECT_EQ(collect(jpeg, opaque).lost, LostFlags());

    const PixelPlane translucent = rgbaWithAlpha(254);
    EXPECT_EQ(collect(bmp, translucent).caps, CapsFlags(CapAlpha));
    EXPECT_EQ(collect(bmp, translucent).lost, LostFlags());
    EXPECT_EQ(collect(jpeg, translucent).lost, LostFlags(LostAlpha));

    // A uniform alpha below full opacity counts too, in every sample type.
    const PixelPlane halfFloat =
        paintedPlane<float>(ColorSpace_Gray, true, 10, 10, [](Channel id, int, int) { return id == Channel_Alpha ? 0.5 : 0.2; });
    EXPECT_TRUE(collect(jpeg, halfFloat).caps.testFlag(CapAlpha));
    const PixelPlane opaque16 =
        paintedPlane<std::uint16_t>(ColorSpace_Gray, true, 10, 10, [](Channel id, int, int) { return id == Channel_Alpha ? 65535 : 9; });
    // Full opacity depends on the sample type: it is 65535 here and 255 in the 8-bit planes.
    EXPECT_FALSE(collect(jpeg, opaque16).caps.testFlag(CapAlpha));
}

TEST(CollectFeatures, ProfileCountsUnlessItIsTheDefaultOfItsSpace)
{
    const FakeCodec bmp(kBmpCaps), jpeg(kJpegCaps);
    const auto gray = paintedPlane<std::uint8_t>(ColorSpace_Gray, false, 4, 4, [](Channel, int, int) { return 1; },
                                                 defaultProfile(ColorSpace_Gray));
    EXPECT_EQ(collect(bmp, gray).caps, CapsFlags());
    // CMYK differs from grey: a profile is expected to count even when it is the default one, so a
    // codec without profile support reports a loss.
    const auto cmyk = paintedPlane<std::uint8_t>(ColorSpace_CMYK, false, 4, 4, [](Channel, int, int) { return 1; },
                                                 defaultProfile(ColorSpace_CMYK));
    EXPECT_EQ(collect(jpeg, cmyk).caps, CapsFlags(CapProfile));
    EXPECT_EQ(collect(jpeg, cmyk).lost, LostFlags());
    EXPECT_EQ(collect(bmp, cmyk).lost, LostFlags(LostProfile));
    const auto rgb = paintedPlane<std::uint8_t>(ColorSpace_RGB, false, 4, 4, [](Channel, int, int) { return 1; },
                                                linearRgbProfile());
    EXPECT_EQ(collect(bmp, rgb).lost, LostFlags(LostProfile));
}

TEST(CollectFeatures, MetadataSectionsAndStoredSpaceAndType)
{
    const FakeCodec bmp(kBmpCaps), jpeg(kJpegCaps);
    const auto plane = paintedPlane<std::uint8_t>(ColorSpace_RGB, false, 4, 4, [](Channel, int, int) { return 1; });
    struct Case {
        std::initializer_list<const char*> sections;
        CapsFlags caps;
        LostFlags lostForBmp;
    };
    // IPTC and EXIF share one flag, /TAVIL has its own, and /IFD0 without its EXIF subsection does
    // not count.
    const Case cases[] = {
        {{}, {}, {}},
        {{"/IPTC"}, CapExif, LostExif},
        {{"/IFD0/EXIF"}, CapExif, LostExif},
        {{"/IFD0"}, {}, {}},
        {{"/TAVIL"}, CapMetaInfo, LostMetaInfo},
    };
    for (const Case& c : cases) {
        const Features f = collect(bmp, plane, storeWithSections(c.sections));
        EXPECT_EQ(f.caps, c.caps);
        EXPECT_EQ(f.lost, c.lostForBmp);
    }
    EXPECT_EQ(collect(jpeg, plane, storeWithSections({"/IPTC"})).lost, LostFlags());

    // These two losses come from the space and type the codec would store, not from a missing
    // capability flag, so lost holds more than the used features the codec lacks.
    FakeCodec grayOnly(kJpegCaps);
    grayOnly.storedSpace = ColorSpace_Gray;
    grayOnly.storedType = Type_8bit;
    const auto rgb16 = paintedPlane<std::uint16_t>(ColorSpace_RGB, false, 4, 4, [](Channel, int, int) { return 1; });
    EXPECT_EQ(collect(grayOnly, rgb16).lost, LostFlags(LostColorSpace | LostChannelType));
}

TEST(CollectFeatures, SnapshotsAndLayers)
{
    const FakeCodec jpeg(kJpegCaps);
    const auto plane = paintedPlane<std::uint8_t>(ColorSpace_RGB, false, 4, 4, [](Channel, int, int) { return 1; });
    auto documentWith = [](int rasterLayers) {
        shared_ptr<DocumentData> document(new DocumentData);
        for (int i = 0; i < rasterLayers; ++i) {
            shared_ptr<Layer> layer(new RasterLayer);
            document.rw()->internalAddLayer(layer, 0, 0, InsertAbove);
        }
        return document;
    };
    snapshots_t one;
    one.list.emplace_back(documentWith(1), QString());
    // Reused for all three calls below, so each call has to replace the flags of the one before:
    // CapLayers from the second must be gone after the third.
    Features f;
    jpeg.CollectFeatures(one, plane, f.caps, f.lost);
    EXPECT_EQ(f.caps, CapsFlags());

    snapshots_t two;
    two.list.emplace_back(documentWith(1), QString());
    two.list.emplace_back(documentWith(2), QString()); // the last one counts
    jpeg.CollectFeatures(two, plane, f.caps, f.lost);
    EXPECT_EQ(f.caps, CapsFlags(CapLayers));
    EXPECT_EQ(f.lost, LostFlags(LostLayers));

    // Entry 0 has one layer, so selecting it removes the layer flag, and the snapshots themselves
    // are reported instead.
    two.current = 0;
    jpeg.CollectFeatures(two, plane, f.caps, f.lost);
    EXPECT_EQ(f.caps, CapsFlags(CapSnapshots));
    EXPECT_EQ(f.lost, LostFlags(LostSnapshots));
}

namespace {

// Goes through the steps of a save in their order: collect the features, create the options from
// them, set the choices for profile and alpha, then finalize with the plane. The result is ready
// for ConvertDataToCaps, which works on the plane held by the request.
SmartPtr<FileSaveOptionsBase> requestFor(const FakeCodec& codec, const PixelPlane& plane, bool useProfile)
{
    Features f = collect(codec, plane);
    SmartPtr<FileSaveOptionsBase> request = codec.CreateSaveOptions(ColorSpace_None, Type_8bit, plane.size(), f.caps, f.lost);
    request->SetUsedProfile(useProfile);
    request->SetUsedAlpha(true);
    codec.FinalizeSaveOptions(request, plane, plane.profile(), {});
    return request;
}

} // namespace

TEST(ConvertDataToCaps, NothingLostLeavesThePlaneUntouched)
{
    const FakeCodec png(CapSave | CapAlpha | CapProfile);
    const PixelPlane plane = rgbaWithAlpha(3);
    SmartPtr<FileSaveOptionsBase> request = requestFor(png, plane, true);
    png.ConvertDataToCaps(request);
    // The plane uses alpha and the codec keeps it, so the request must still share the original
    // data instead of holding a converted copy.
    EXPECT_TRUE(request->plane.fastIsClone(plane));
}

TEST(ConvertDataToCaps, LostProfileConvertsIntoTheDefaultAndEmbedsNothing)
{
    const FakeCodec bmp(kBmpCaps);
    const PixelPlane plane = paintedPlane<std::uint8_t>(ColorSpace_RGB, false, 70, 3,
                                                        [](Channel, int x, int) { return 60 + x; }, linearRgbProfile());
    SmartPtr<FileSaveOptionsBase> request = requestFor(bmp, plane, true);
    ASSERT_TRUE(request->lost.testFlag(LostProfile));
    bmp.ConvertDataToCaps(request);
    EXPECT_FALSE(request->plane.profile());
    // Linear light re-encoded for the default profile is brighter.
    EXPECT_GT(sampleAt<std::uint8_t>(request->plane, Channel_Green, 5, 1), 65);
}

TEST(ConvertDataToCaps, LostColorSpaceWithKeptProfileConvertsAndDropsTheProfile)
{
    FakeCodec grayCodec(CapSave | CapProfile);
    grayCodec.storedSpace = ColorSpace_Gray;
    const PixelPlane plane = paintedPlane<std::uint8_t>(ColorSpace_RGB, false, 8, 8,
                                                        [](Channel, int, int) { return 200; }, linearRgbProfile());
    SmartPtr<FileSaveOptionsBase> request = requestFor(grayCodec, plane, true);
    // The codec can embed profiles, so the request starts out with one in use; only the conversion
    // to grey takes it away.
    ASSERT_TRUE(request->ActualUsedProfile());
    grayCodec.ConvertDataToCaps(request);
    EXPECT_EQ(request->plane.channelSet(Filter_Color), ChannelSet::standardChannels(ColorSpace_Gray, false));
    EXPECT_FALSE(request->plane.profile());
    // An RGB profile does not describe a grey channel, so the request must no longer announce it
    // once the space has changed.
    EXPECT_FALSE(request->ActualUsedProfile());
    EXPECT_GT(sampleAt<std::uint8_t>(request->plane, Channel_Gray, 3, 3), 100); // not a blank channel
}

TEST(ConvertDataToCaps, ColorSpaceChangeWithoutConverterFailsClearly)
{
    FakeCodec rgbCodec(CapSave);
    rgbCodec.storedSpace = ColorSpace_RGB;
    PixelPlane indexed(ChannelSet::standardChannels(ColorSpace_Indexed, false), Type_8bit, {4, 4}, nullptr);
    SmartPtr<FileSaveOptionsBase> request = requestFor(rgbCodec, indexed, false);
    // The loss has to be recorded first; otherwise the conversion would have nothing to do and
    // could not fail.
    ASSERT_TRUE(request->lost.testFlag(LostColorSpace));
    EXPECT_THROW(rgbCodec.ConvertDataToCaps(request), FileFormatError);
}

TEST(ConvertDataToCaps, LostTypeKeepsTheProfileAndLostAlphaFlattens)
{
    FakeCodec eightBit(CapSave | CapProfile);
    eightBit.storedType = Type_8bit;
    const SmartPtr<CMM::cProfile> profile = linearRgbProfile();
    const PixelPlane plane = paintedPlane<std::uint16_t>(ColorSpace_RGB, true, 5, 5, [](Channel id, int, int) {
        // 257 * 17 is the 16-bit form of the 8-bit value 17, since 65535 / 255 = 257. With alpha 0
        // that colour must not show in the result.
        return id == Channel_Alpha ? 0 : 257 * 17;
    }, profile);
    SmartPtr<FileSaveOptionsBase> request = requestFor(eightBit, plane, true);
    // Exactly these two losses: the profile is supported and the colour space stays the same.
    ASSERT_EQ(request->lost, LostFlags(LostChannelType | LostAlpha));
    eightBit.ConvertDataToCaps(request);
    EXPECT_EQ(request->plane.colorChannelType(), Type_8bit);
    // Compares the pointers: a change of channel type must keep the same profile object, not a
    // converted or default one.
    EXPECT_EQ(request->plane.profile().get(), profile.get());
    EXPECT_FALSE(request->plane.hasChannel(Channel_Alpha));
    EXPECT_EQ(sampleAt<std::uint8_t>(request->plane, Channel_Red, 2, 2), 255); // transparent → white
}

// The expected value is colour * alpha + white * (1 - alpha), with alpha scaled to 0..1. In 8
// bits, alpha 128 over colour 0 leaves 255 - 128 = 127; in 16 bits, 32768 leaves 65535 - 32768 =
// 32767.
TEST(UniteWithWhite, CompositesEachSampleTypeOverWhite)
{
    struct Case {
        double alpha, colour, expected;
    };
    // The sample argument only carries the type T; its value is not used.
    auto run = [](auto sample, std::initializer_list<Case> cases) {
        using T = decltype(sample);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "a=" << c.alpha << " c=" << c.colour);
            PixelPlane plane = paintedPlane<T>(ColorSpace_Gray, true, 3, 2, [&](Channel id, int, int) {
                return id == Channel_Alpha ? c.alpha : c.colour;
            });
            // The mask gets the same samples as the grey channel and must come out the same, so
            // channels outside the standard set are flattened too.
            plane.addChannel(Channel_Mask, TestSupport::typeOf<T>());
            TestSupport::paint<T>(plane.channelWriteOnly(Channel_Mask), [&](int, int) { return c.colour; });
            FileFormatBase::UniteWithWhite(plane);
            EXPECT_FALSE(plane.hasChannel(Channel_Alpha));
            EXPECT_DOUBLE_EQ(double(sampleAt<T>(plane, Channel_Gray, 2, 1)), c.expected);
            EXPECT_DOUBLE_EQ(double(sampleAt<T>(plane, Channel_Mask, 2, 1)), c.expected);
        }
    };
    run(std::uint8_t(), {{0, 17, 255}, {255, 17, 17}, {128, 0, 127}, {128, 255, 255}});
    run(std::uint16_t(), {{32768, 0, 32767}, {65535, 9, 9}, {0, 9, 65535}});
    // The float results are computed in float and then widened, because double(0.3f) and 0.3
    // differ by more than EXPECT_DOUBLE_EQ allows.
    run(float(), {{0.25, 0.5, double(0.25f * 0.5f + (1.0f - 0.25f))}, {1.0, 0.3, double(0.3f)}});
    run(double(), {{0.5, 0.5, 0.75}, {0.0, 0.1, 1.0}});
}

TEST(UniteWithWhite, OpaqueTilesStaySharedAndUniformAlphaDropsOnly)
{
    // Two tiles across: the left one opaque, the right one half transparent.
    PixelPlane plane = paintedPlane<std::uint8_t>(ColorSpace_RGB, true, 128, 64, [](Channel id, int x, int) {
        return id == Channel_Alpha ? (x < 64 ? 255 : 0) : 100;
    });
    markMonotones(plane, plane.rect()); // as a loaded image's uniform tiles are
    // The copy shares its tiles with plane until one of them is written, so comparing tiles
    // afterwards shows which ones were touched.
    const PixelPlane original = plane;
    FileFormatBase::UniteWithWhite(plane);
    for (Channel id : ChannelSet::standardChannels(ColorSpace_RGB, false)) {
        EXPECT_EQ(plane.channel(id)->tile(0), original.channel(id)->tile(0)) << "opaque tile copied";
        EXPECT_NE(plane.channel(id)->tile(1), original.channel(id)->tile(1));
        EXPECT_EQ(sampleAt<std::uint8_t>(plane, id, 10, 10), 100);
        // Column 70 lies in the right tile, where alpha is 0, so the colour 100 has to turn into
        // white.
        EXPECT_EQ(sampleAt<std::uint8_t>(plane, id, 70, 10), 255);
        EXPECT_EQ(sampleAt<std::uint8_t>(original, id, 70, 10), 100); // the copy kept its pixels
    }

    PixelPlane uniform(ChannelSet::standardChannels(ColorSpace_RGB, true), Type_8bit, {70, 70}, nullptr);
    const std::uint8_t full = 255;
    // Alpha is filled with full opacity while the colour channels are never painted, so red must
    // still read 0 after the alpha channel is dropped.
    uniform.channelWriteOnly(Channel_Alpha).fillRect(uniform.rect(), &full);
    FileFormatBase::UniteWithWhite(uniform);
    EXPECT_FALSE(uniform.hasChannel(Channel_Alpha));
    EXPECT_EQ(sampleAt<std::uint8_t>(uniform, Channel_Red, 69, 69), 0);

    // A plane without pixels has nothing to composite, but its alpha channel has to go all the
    // same.
    PixelPlane empty(ChannelSet::standardChannels(ColorSpace_RGB, true), Type_8bit, {0, 0}, nullptr);
    FileFormatBase::UniteWithWhite(empty);
    EXPECT_FALSE(empty.hasChannel(Channel_Alpha));
}

TEST(LoadData, WrapsTheLoadedPlaneInAOneLayerDocument)
{
    FakeCodec codec;
    const SmartPtr<CMM::cProfile> profile = linearRgbProfile();
    // Stands in for a format's reader: it ignores the device and fills the output arguments, so
    // the checks below show what LoadData makes of them.
    codec.load = [&](QIODevice*, PixelPlane& plane, SmartPtr<CMM::cProfile>& loadedProfile, shared_ptr<MetaData>& store,
                     QImage* thumbnail, ProgressData*) {
        plane = paintedPlane<std::uint8_t>(ColorSpace_RGB, true, 9, 4, [](Channel, int, int) { return 7; });
        // The profile is handed back apart from the plane, so LoadData has to bring it into the
        // document itself.
        loadedProfile = profile;
        store.rw()->rwGetSection("/STD").rw()->SetValue("XResolution", 300);
        // The thumbnail pointer may be null, so it is tested before the write.
        if (thumbnail)
            *thumbnail = QImage(3, 2, QImage::Format_RGB32);
        return true;
    };
    QBuffer device;
    snapshots_t snapshots;
    ASSERT_TRUE(codec.LoadData(&device, snapshots, nullptr));
    ASSERT_EQ(snapshots.list.size(), 1u);
    EXPECT_TRUE(snapshots.list[0].name.isEmpty());
    const DocumentData& document = *snapshots.list[0].document;
    EXPECT_EQ(document.Size(), (Detail::SizeT<int>(9, 4)));
    EXPECT_EQ(document.ChannelSet(), ChannelSet::standardChannels(ColorSpace_RGB, true));
    EXPECT_EQ(document.ChannelType(), Type_8bit);
    EXPECT_EQ(document.Profile().get(), profile.get());
    EXPECT_EQ(document.GetMetaData()->GetSection("/STD")->GetValue("XResolution").toInt(), 300);

    const unsigned active = document.ActiveLayer();
    const auto* layer = dynamic_cast<const RasterLayer*>(document.GetLayer(active));
    // Stops the test here if the active layer is not a raster layer, because the checks that
    // follow dereference the pointer.
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->Name(), QStringLiteral("Layer 1"));
    EXPECT_EQ(layer->BlendChannels(), document.ChannelSet());
    EXPECT_TRUE(layer->Combiner());
    EXPECT_FALSE(layer->mask); // the base codec has no masks
    EXPECT_EQ(layer->plane->size(), (Detail::SizeT<int>(9, 4)));
    // The one loaded thumbnail has to serve both id 0 and the active layer.
    EXPECT_EQ(document.Thumbnail(0, false).size(), QSize(3, 2));
    EXPECT_EQ(document.Thumbnail(active, false).size(), QSize(3, 2));
    LayersCountVisitor counter;
    document.VisitLayers(&counter);
    EXPECT_EQ(counter.count, 1);

    codec.load = nullptr; // fails
    EXPECT_FALSE(codec.LoadData(&device, snapshots, nullptr));
    // A failed load must leave the list as it was, with the one entry from the successful load.
    EXPECT_EQ(snapshots.list.size(), 1u);
}

TEST(CodecBase, DefaultThumbnailDeclinesAndDefaultMaskLoadsNothing)
{
    FakeCodec codec;
    QBuffer device;
    QImage image;
    // Without an override the base declines and leaves its reason in errorText.
    EXPECT_FALSE(codec.LoadThumbnail(&device, image, 64, nullptr));
    EXPECT_EQ(codec.errorText, QStringLiteral("Bad File Format"));
    SharedPtr<DataChannel> mask;
    // Here false means that there is no mask, and the pointer has to stay empty.
    EXPECT_FALSE(codec.LoadMask(&device, mask));
    EXPECT_FALSE(mask);
}
