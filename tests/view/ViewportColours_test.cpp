/*
 * Shows a 16-bit RGB image in a real viewport and changes the colour conversion beneath it in two
 * ways: through the default rendering intent and through the monitor profile. After each change it
 * looks at the transform or profile in use and then grabs a frame, which is what redoes the
 * display. The transform and profile managers are reached through global functions, so the test
 * puts back each setting it changes.
 */
#include "ViewTestSupport.h"

#include "cmm/ProfileRegistry.h"
#include "cmm/ToneCurve.h"
#include "cmm/XFormCache.h"
#include "core/DataPyramid.h"
#include "core/InterleavedAccess.h"
#include "view/DisplayCache.h"
#include "view/FastViewport.h"
#include "view/VirtualImage.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Tavil;
using namespace Tavil::GPU;
using namespace Tavil::DataStorage;
using Tavil::Detail::SizeT;

namespace {

// Builds an RGB profile with fixed primaries and one curve for all three channels, so two of these
// profiles differ only by their gamma.
CMM::cProfile::ptr_t rgbProfile(float gamma)
{
    const CMM::sCIExyYTriple primaries = {{0.64f, 0.33f, 1}, {0.21f, 0.71f, 1}, {0.15f, 0.06f, 1}};
    const CMM::cGammaTable curves[3] = {CMM::cGammaTable(1024, gamma), CMM::cGammaTable(1024, gamma),
                                        CMM::cGammaTable(1024, gamma)};
    return CMM::cProfile::CreateRGB(&primaries, curves);
}

} // namespace

class ViewportColoursTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ViewTest::app(); }
};

// The view follows a new monitor profile and a transform replaced under a
// changed default: both redraw every source from a redone display source.
TEST_F(ViewportColoursTest, ViewFollowsTheMonitorProfileAndReplacedTransforms)
{
    DataPyramid photo(ChannelSet::standardChannels(ColorSpace_RGB, false), Type_16bit, SizeT<int>(120, 90),
                      rgbProfile(1.8f));
    std::vector<quint16> samples(120 * 90 * 3);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<quint16>(i * 977u);
    // The row length is in bytes: 120 pixels of three 16-bit samples.
    setData(photo, photo.rect(), samples.data(), 120 * 6, photo.pixelFormat(Filter_Color | Filter_Extra));
    photo.NotifyChanges();

    FastViewport view;
    view.resize(160, 120);
    view.Connect(&photo, DataView::DrawEffect_MainPlane, 1.0f);
    ASSERT_TRUE(ViewTest::showAndWait(view));
    const QImage first = view.GrabFrameGPU();
    // The cache entry is read after the first frame, and the pointer keeps it alive while its
    // transform is exchanged below.
    const SmartPtr<sCacheEntry> entry = view.Sources().front()->textureGrid.cache();
    ASSERT_TRUE(entry);
    ASSERT_EQ(entry->mode, 1);

    // A transform replaced under a changed default intent.
    cManagerCMM_XForm* transforms = ManagerCMM_XForm();
    const icRenderingIntent saved = transforms->GetDefaultIntent();
    const CMM::cXForm* before = entry->xform.get();
    // Emitted in this thread, so the view hears it at once.
    transforms->SetDefaultIntent(saved == icSaturation ? icPerceptual : icSaturation);
    EXPECT_NE(entry->xform.get(), before);
    EXPECT_TRUE(view.FullRepaintPending());
    view.GrabFrameGPU();
    EXPECT_FALSE(view.FullRepaintPending());
    transforms->SetDefaultIntent(saved);
    QCoreApplication::processEvents();

    // A new monitor profile: the display source converts into it.
    cManagerCMM_Profile* registry = ManagerCMM_Profile();
    const QString name = registry->ProfileName(&view);
    const CMM::cProfile::ptr_t oldMonitor = registry->Get(name);
    ASSERT_EQ(view.MonitorProfile().get(), oldMonitor.get());
    const CMM::cProfile::ptr_t newMonitor = rgbProfile(1.0f);
    // Registering under the view's own profile name replaces the monitor profile, and the view
    // answers with the new one before any frame is drawn.
    registry->Register(name.toLatin1().constData(), newMonitor);
    EXPECT_EQ(view.MonitorProfile().get(), newMonitor.get());
    const QImage changed = view.GrabFrameGPU();
    const SmartPtr<sCacheEntry> after = view.Sources().front()->textureGrid.cache();
    ASSERT_TRUE(after && after->xform);
    EXPECT_NE(changed, first) << "a linear monitor shows other texels";

    registry->Register(name.toLatin1().constData(), oldMonitor);
    EXPECT_EQ(view.MonitorProfile().get(), oldMonitor.get());
    // With the old profile back the frame must equal the first exactly, so nothing of the linear
    // monitor may linger in the display cache.
    EXPECT_EQ(view.GrabFrameGPU(), first);
    view.DisconnectAll();
}
