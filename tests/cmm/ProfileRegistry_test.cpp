// The profile registry: built-in names, screen fallback, file paths loaded
// once, registration with its change signal, clean-up.

#include "cmm/ProfileRegistry.h"
#include "cmm/ToneCurve.h"

#include "tests/support/CriticalLog.h"
#include "ProfileTestUtil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace Tavil;
using namespace Tavil::DataStorage;
using Tavil::CMM::cProfile;

namespace {

// A null profile and a missing description tag both give an empty string, so a comparison with a
// real description fails instead of reading through a null pointer.
QString description(const cProfile::ptr_t& profile)
{
    const QString* text = nullptr;
    return profile && profile->GetTag(icSigProfileDescriptionTag, text) ? *text : QString();
}

/// Every ProfileChanged of one registry, in order.
class ChangeLog {
public:
    // The connection captures this and has no context object, so the log must keep its address and
    // no ProfileChanged may be emitted once it is gone. The lambda runs inside the emitting call,
    // so an entry is there as soon as Register returns.
    explicit ChangeLog(cManagerCMM_Profile& registry)
    {
        QObject::connect(&registry, &cManagerCMM_Profile::ProfileChanged,
                         [this](const cProfile::ptr_t& now, const cProfile::ptr_t& before) {
                             changes.emplace_back(now, before);
                         });
    }
    // Each pair is (new, replaced). Either side can be null: the first after Unregister, the
    // second when the name held a null profile.
    std::vector<std::pair<cProfile::ptr_t, cProfile::ptr_t>> changes;
};

/// A registry of its own with sRGB and the monitor fallback, as the
/// process-wide one has them when no display publishes a profile.
class RegistryTest : public ::testing::Test {
protected:
    // The empty array stands for a display without a profile, so "*SCREEN0" becomes the very
    // object srgb. RegisterScreensProfile can reach that object only through the registry, hence
    // "*sRGB" goes in first.
    void SetUp() override
    {
        registry.Register("*sRGB", srgb);
        RegisterScreensProfile(registry, QByteArray());
    }

    // Uses EXPECT_TRUE because ASSERT_TRUE needs a function that returns void. The file goes away
    // with the temporary folder.
    QString writeProfile(const QString& name, const cProfile::ptr_t& profile)
    {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(profile->Save(path));
        return path;
    }

    cManagerCMM_Profile registry;
    // Kept by the fixture too, so tests can check for this very object and not just for equal
    // content.
    cProfile::ptr_t srgb = cProfile::Create_sRGB();
    QTemporaryDir folder;
};

} // namespace

TEST(ProcessRegistry, RegistersTheBuiltInProfilesByName)
{
    cManagerCMM_Profile* registry = ManagerCMM_Profile();
    // Two calls give one process-wide object. The ProcessRegistry tests only read from it, so they
    // leave nothing behind for each other.
    ASSERT_EQ(registry, ManagerCMM_Profile());

    struct Case {
        const char* name;
        icColorSpaceSignature space;
        icProfileClassSignature deviceClass;
        const char* description;
    };
    const Case cases[] = {
        {"*sRGB", icSigRgbData, icSigDisplayClass, "sRGB IEC61966-2.1"},
        {"*XYZ", icSigXYZData, icSigAbstractClass, "XYZ identity"},
        {"*CMYK", icSigCmykData, icSigOutputClass,
         "Lumbra coated offset CMYK, built from the FOGRA39 data, 330% ink"},
        {"*Lab", icSigLabData, icSigAbstractClass, "Lab D50 identity"},
        {"*LabD65", icSigLabData, icSigAbstractClass, "Lab D65 (daylight) identity"},
        {"*Gray22", icSigGrayData, icSigDisplayClass, "Gray D50 virtual profile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const cProfile::ptr_t profile = registry->Get(QString::fromLatin1(c.name));
        ASSERT_TRUE(profile);
        EXPECT_EQ(profile->GetColorSpace(), c.space);
        EXPECT_EQ(profile->GetDeviceClass(), c.deviceClass);
        EXPECT_EQ(description(profile), QString::fromLatin1(c.description));
        // Shared: the same object on every request.
        EXPECT_EQ(registry->Get(QString::fromLatin1(c.name)), profile);
    }
    // What the monitor profile holds depends on the display of the machine, so only its presence
    // is checked.
    EXPECT_TRUE(registry->Get(QStringLiteral("*SCREEN0")));
}

TEST(ProcessRegistry, GrayIsAPowerLawOfTwo)
{
    const cProfile::ptr_t gray = ManagerCMM_Profile()->Get(QStringLiteral("*Gray22"));
    ASSERT_TRUE(gray);
    const CMM::cGammaTable* curve = nullptr;
    ASSERT_TRUE(gray->GetTag(icSigGrayTRCTag, curve));
    EXPECT_EQ(curve->Size(), 256);
    // 0x8000 / 65535 is about 0.5, and its square is 0.25. An exponent of 2.2 would give about
    // 0.218, far outside the tolerance, whatever the name "*Gray22" suggests.
    EXPECT_NEAR(curve->Eval016(0x8000) / 65535.0, 0.25, 0.001);
}

TEST(ProcessRegistry, DefaultProfilesFollowTheColourSpace)
{
    cManagerCMM_Profile* registry = ManagerCMM_Profile();
    struct Case {
        ColorSpace space;
        const char* name;
    };
    // An empty name means no default: ColorSpace_None and the value 6 give an empty name and a
    // null profile. Indexed shares the profile of RGB.
    const Case cases[] = {{ColorSpace_None, ""},        {ColorSpace_Gray, "*Gray22"}, {ColorSpace_RGB, "*sRGB"},
                          {ColorSpace_CMYK, "*CMYK"},   {ColorSpace_Lab, "*Lab"},     {ColorSpace_Indexed, "*sRGB"},
                          {ColorSpace(6), ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.space);
        EXPECT_EQ(registry->ProfileName(c.space), QString::fromLatin1(c.name));
        // *c.name is the first character, so an empty name skips the lookup and expects null.
        const cProfile::ptr_t expected = *c.name ? registry->Get(QString::fromLatin1(c.name)) : nullptr;
        EXPECT_EQ(registry->GetDefault(c.space), expected);
        // The comparison above would also pass if both sides were null; this line makes sure that
        // a named space really has a profile.
        EXPECT_EQ(bool(registry->GetDefault(c.space)), *c.name != '\0');
    }
}

TEST_F(RegistryTest, EmptyNameGivesNullWithoutDiagnostic)
{
    // An empty name is a normal request for no profile, unlike an unknown "*" name, which is
    // reported.
    TestSupport::CriticalLog capture;
    EXPECT_FALSE(registry.Get(QString()));
    EXPECT_TRUE(capture.lines().isEmpty());
}

TEST_F(RegistryTest, ScreensWithoutProfileShowInTheColoursOfScreenZero)
{
    const cProfile::ptr_t screen0 = registry.Get(QStringLiteral("*SCREEN0"));
    ASSERT_EQ(screen0, srgb);
    TestSupport::CriticalLog capture;
    // "*SCREEN" without a number takes the same fallback as a numbered screen that was never
    // registered.
    for (const char* name : {"*SCREEN3", "*SCREEN12", "*SCREEN"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(registry.Get(QString::fromLatin1(name)), screen0);
    }
    EXPECT_TRUE(capture.lines().isEmpty()) << capture.joined().toStdString();

    // Only the exact spelling counts as a screen.
    EXPECT_FALSE(registry.Get(QStringLiteral("*screen1")));
    // The lower-case name gets no fallback. It is looked up as an ordinary constant, and the
    // message repeats it as it was asked for.
    EXPECT_TRUE(capture.contains(QStringLiteral("Constant profile *screen1 not found\n")));
}

TEST_F(RegistryTest, UnknownConstantNameIsReportedAndNotTakenForAFile)
{
    // Nothing is registered here, not even "*SCREEN0", so the screen fallback has nothing to fall
    // back on.
    cManagerCMM_Profile empty;
    TestSupport::CriticalLog capture;
    EXPECT_FALSE(empty.Get(QStringLiteral("*SCREEN0")));
    EXPECT_FALSE(empty.Get(QStringLiteral("*SCREEN4")));
    // Both lines name "*SCREEN0", although the second request was for "*SCREEN4": the fallback
    // asks for screen zero, and that lookup is the one that fails.
    EXPECT_EQ(capture.lines(), QStringList({QStringLiteral("Constant profile *SCREEN0 not found\n"),
                                               QStringLiteral("Constant profile *SCREEN0 not found\n")}));

    // A "*" name is never taken for a file, whatever exists on disk.
    EXPECT_FALSE(registry.Get(QStringLiteral("*") + folder.path()));
    // The folder does exist, so the message shows that the star alone decides how the name is
    // looked up.
    EXPECT_TRUE(capture.contains(QStringLiteral("Constant profile *%1 not found\n").arg(folder.path())));
}

TEST_F(RegistryTest, MonitorProfileFromDisplayDataOrSRGB)
{
    // Created after SetUp, so the registrations made there are not in the log.
    ChangeLog log(registry);

    // What the display publishes becomes "*SCREEN0".
    const cProfile::ptr_t gray = cProfile::CreateGray(nullptr, nullptr);
    // A gray profile stands in for the display's data because its colour space tells it apart from
    // the sRGB fallback.
    const QByteArray published = savedBytes(*gray);
    RegisterScreensProfile(registry, published);
    const cProfile::ptr_t monitor = registry.Get(QStringLiteral("*SCREEN0"));
    ASSERT_TRUE(monitor);
    EXPECT_EQ(monitor->GetColorSpace(), icSigGrayData);
    ASSERT_EQ(log.changes.size(), 1u);
    EXPECT_EQ(log.changes[0].first, monitor);
    EXPECT_EQ(log.changes[0].second, srgb);

    // Each reading is a fresh object, so it always counts as a change.
    RegisterScreensProfile(registry, published);
    EXPECT_EQ(log.changes.size(), 2u);
    // The variable monitor still holds the previous object, so the new one cannot have the same
    // address by chance.
    EXPECT_NE(registry.Get(QStringLiteral("*SCREEN0")), monitor);

    // Unreadable data falls back to sRGB; falling back again changes nothing.
    {
        TestSupport::CriticalLog capture;
        RegisterScreensProfile(registry, QByteArray("not a profile"));
        EXPECT_FALSE(capture.lines().isEmpty());
    }
    EXPECT_EQ(registry.Get(QStringLiteral("*SCREEN0")), srgb);
    // The third change is from the second gray object back to srgb. The next call puts srgb over
    // srgb, and the count stays at three.
    EXPECT_EQ(log.changes.size(), 3u);
    RegisterScreensProfile(registry, QByteArray());
    EXPECT_EQ(log.changes.size(), 3u);
}

TEST_F(RegistryTest, RegisterSignalsOnlyWhenAnotherObjectReplacesAName)
{
    ChangeLog log(registry);
    // Has the same content as srgb but is another object: the signal depends on identity, not on
    // equal content.
    const cProfile::ptr_t replacement = cProfile::Create_sRGB();

    // A name used for the first time replaces nothing and gives no signal.
    registry.Register("*Mine", replacement);
    EXPECT_TRUE(log.changes.empty());
    EXPECT_EQ(registry.Get(QStringLiteral("*Mine")), replacement);

    registry.Register("*sRGB", srgb);
    EXPECT_TRUE(log.changes.empty());

    registry.Register("*sRGB", replacement);
    ASSERT_EQ(log.changes.size(), 1u);
    EXPECT_EQ(log.changes[0].first, replacement);
    EXPECT_EQ(log.changes[0].second, srgb);
    EXPECT_EQ(registry.Get(QStringLiteral("*sRGB")), replacement);

    // A null registration is a name with a null profile, without a diagnostic.
    TestSupport::CriticalLog capture;
    registry.Register("*Nothing", nullptr);
    EXPECT_FALSE(registry.Get(QStringLiteral("*Nothing")));
    EXPECT_TRUE(capture.lines().isEmpty());
    registry.Register("*Nothing", replacement);
    // "*Nothing" was already registered, though with null, so this counts as a replacement, unlike
    // the first use of "*Mine".
    ASSERT_EQ(log.changes.size(), 2u);
    EXPECT_EQ(log.changes[1].second, nullptr);
}

TEST_F(RegistryTest, UnregisterRemovesTheNameAndSignalsNull)
{
    ChangeLog log(registry);
    // Removing an unknown name does nothing and gives no signal.
    registry.Unregister("*NeverRegistered");
    EXPECT_TRUE(log.changes.empty());

    registry.Unregister("*sRGB");
    ASSERT_EQ(log.changes.size(), 1u);
    EXPECT_EQ(log.changes[0].first, nullptr);
    EXPECT_EQ(log.changes[0].second, srgb);
    TestSupport::CriticalLog capture;
    EXPECT_FALSE(registry.Get(QStringLiteral("*sRGB")));
    EXPECT_TRUE(capture.contains(QStringLiteral("Constant profile *sRGB not found\n")));
}

TEST_F(RegistryTest, FileIsLoadedOnceAndSharedUntilNobodyHoldsIt)
{
    const QString path = writeProfile(QStringLiteral("gray.icc"), cProfile::CreateGray(nullptr, nullptr));
    cProfile::ptr_t first = registry.Get(path);
    ASSERT_TRUE(first);
    EXPECT_EQ(registry.Get(path), first);

    // Held outside: the clean-up keeps it.
    registry.Cleanup();
    EXPECT_EQ(registry.Get(path), first);

    // Mark the shared object, drop it: the next request reads the file anew.
    first->SetModel(0x1234);
    // Must come before Cleanup: while first holds the profile, the registry keeps its entry and
    // would return the marked object again.
    first = nullptr;
    registry.Cleanup();
    const cProfile::ptr_t second = registry.Get(path);
    ASSERT_TRUE(second);
    // The mark was set in memory only, so a model of 0 proves a new read. Comparing addresses
    // would not, since a new object may land where the old one was.
    EXPECT_EQ(second->GetModel(), 0u);
}

TEST_F(RegistryTest, CleanupKeepsNamedProfilesHeldByTheRegistryAlone)
{
    // The temporary pointer is gone after this line, so the registry is the only holder. A file
    // profile in that state would be dropped, but a named one has no file to be read from again.
    registry.Register("*Private", cProfile::CreateXYZ());
    registry.Cleanup();
    EXPECT_TRUE(registry.Get(QStringLiteral("*Private")));
    EXPECT_EQ(registry.Get(QStringLiteral("*sRGB")), srgb);
}

TEST_F(RegistryTest, TwoSpellingsOfOnePathAreTwoProfiles)
{
    const QString path = writeProfile(QStringLiteral("gray.icc"), cProfile::CreateGray(nullptr, nullptr));
    // Names the same file, but the registry compares path strings as given and does not normalise
    // them, so it loads the file a second time.
    const QString other = folder.path() + QStringLiteral("/./gray.icc");
    const cProfile::ptr_t a = registry.Get(path);
    const cProfile::ptr_t b = registry.Get(other);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
}

TEST_F(RegistryTest, FailedLoadAddsNothingAndIsTriedAgain)
{
    const QString path = folder.filePath(QStringLiteral("later.icc"));
    {
        TestSupport::CriticalLog capture;
        EXPECT_FALSE(registry.Get(path));
        EXPECT_FALSE(capture.lines().isEmpty());
    }
    writeProfile(QStringLiteral("later.icc"), srgb);
    // The failure was not remembered: the same path loads as soon as a file exists there.
    const cProfile::ptr_t loaded = registry.Get(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetColorSpace(), icSigRgbData);
}

TEST_F(RegistryTest, WidgetOnNoScreenUsesThePrimaryScreensName)
{
    // The cast picks the overload for widgets.
    EXPECT_EQ(registry.ProfileName(static_cast<const QWidget*>(nullptr)), QStringLiteral("*SCREEN0"));
    EXPECT_EQ(registry.Get(static_cast<const QWidget*>(nullptr)), srgb);
}

TEST_F(RegistryTest, WorkingPathIsKept)
{
    registry.SetWorkingPath(QStringLiteral("/tmp/profiles"));
    EXPECT_EQ(registry.WorkingPath(), QStringLiteral("/tmp/profiles"));
}
