#pragma once
// Shared pieces of the file-layer tests: an offscreen application object,
// a configurable fake codec, planes with known samples and profiles.

#include "cmm/Profile.h"
#include "cmm/ProfileRegistry.h"
#include "cmm/ToneCurve.h"
#include "core/PixelPlane.h"
#include "fileformat/FileFormatBase.h"
#include "fileformat/FileSaveOptionsBase.h"

#include "tests/support/ChannelFixtures.h"

#include <QApplication>

#include <functional>
#include <optional>

namespace FileFormatTest {

using namespace Tavil;
using namespace Tavil::DataStorage;
using namespace Tavil::Document;
using namespace Tavil::Document::FileFormat;

/// One application object for the whole program, offscreen, never deleted.
inline QApplication* app()
{
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return existing;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "test_fileformat";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
}

/// A codec whose capabilities, stored colour space and type are set by the
/// test; loading and saving run the test's functions.
class FakeCodec : public FileFormatBase {
public:
    explicit FakeCodec(CapsFlags caps = CapSave, const char* filter = "Fake (*.fake)", const char* ext = "fake")
        : caps(caps), filter(filter), ext(ext)
    {
    }

    int Priority() const override { return 0; }
    const char* Extension() const override { return ext; }
    const char* SupportedExtensions() const override { return filter; }
    bool CanLoadFile(QIODevice*) const override { return true; }
    CapsFlags BaseCaps() const override { return caps; }
    ColorSpace TrueColorSpace(ColorSpace space) const override { return storedSpace ? *storedSpace : space; }
    ChannelType TrueChannelType(ChannelType type) const override { return storedType ? *storedType : type; }
    ChannelSet TrueChannelSet(const ChannelSet& set) const override
    {
        return storedSpace ? ChannelSet::standardChannels(*storedSpace, false) : set;
    }
    bool LoadPlane(QIODevice* device, PixelPlane& plane, SmartPtr<CMM::cProfile>& profile,
                   shared_ptr<MetaData>& metadata, QImage* thumbnail, ProgressData* progress) const override
    {
        return load ? load(device, plane, profile, metadata, thumbnail, progress) : false;
    }
    bool LoadMetaInfo(QIODevice*, shared_ptr<MetaData>&) const override { return false; }
    SmartPtr<FileSaveOptionsBase> CreateSaveOptions(ColorSpace, ChannelType, const Detail::SizeT<int>&,
                                                    CapsFlags present, LostFlags lost) const override
    {
        return SmartPtr<FileSaveOptionsBase>(new FileSaveOptionsBase(this, present, lost));
    }
    bool Save(const SmartPtr<FileSaveOptionsBase>& request, ProgressData* progress) const override
    {
        return save ? save(request, progress) : false;
    }

    CapsFlags caps;
    const char* filter;
    const char* ext;
    std::optional<ColorSpace> storedSpace;
    std::optional<ChannelType> storedType;
    std::function<bool(QIODevice*, PixelPlane&, SmartPtr<CMM::cProfile>&, shared_ptr<MetaData>&, QImage*,
                       ProgressData*)>
        load;
    std::function<bool(const SmartPtr<FileSaveOptionsBase>&, ProgressData*)> save;
};

inline SmartPtr<CMM::cProfile> defaultProfile(ColorSpace space)
{
    return ManagerCMM_Profile()->GetDefault(space);
}

/// An RGB profile with linear curves: not the default, and far enough from
/// it that converted samples differ.
inline SmartPtr<CMM::cProfile> linearRgbProfile()
{
    const CMM::sCIExyYTriple primaries{{0.64f, 0.33f, 1.0f}, {0.30f, 0.60f, 1.0f}, {0.15f, 0.06f, 1.0f}};
    const CMM::cGammaTable curves[3] = {CMM::cGammaTable(256, 1.0f), CMM::cGammaTable(256, 1.0f),
                                        CMM::cGammaTable(256, 1.0f)};
    return CMM::cProfile::CreateRGB(&primaries, curves);
}

/// A plane of the standard channels of `space` (with Alpha when asked),
/// every channel painted with value(channel, x, y).
template <class T, class F>
PixelPlane paintedPlane(ColorSpace space, bool alpha, int width, int height, F value,
                        const SmartPtr<CMM::cProfile>& profile = nullptr)
{
    PixelPlane plane(ChannelSet::standardChannels(space, alpha), TestSupport::typeOf<T>(), {width, height}, profile);
    for (Channel id : plane.channelSet(Filter_Color | Filter_Extra))
        TestSupport::paint<T>(plane.channelWriteOnly(id), [&](int x, int y) { return value(id, x, y); });
    return plane;
}

template <class T>
T sampleAt(const PixelPlane& plane, Channel id, int x, int y)
{
    return TestSupport::at<T>(*plane.channel(id), x, y);
}

} // namespace FileFormatTest
