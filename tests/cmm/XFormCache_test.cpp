// The transform cache: one object per request, defaults, rebuilds after a
// named profile changes, clean-up, and use from several threads.

#include "cmm/ProfileRegistry.h"
#include "cmm/XFormCache.h"

#include "tests/support/CriticalLog.h"
#include "ProfileTestUtil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <set>
#include <thread>
#include <utility>
#include <vector>

using namespace Tavil;
using namespace Tavil::DataStorage;
using Tavil::CMM::cProfile;
using Tavil::CMM::cXForm;
using Tavil::CMM::XFormFlags;

namespace {

// Pixel-format codes: colour space << 16 | colours << 3 | bytes per sample.
constexpr uint32_t RGB8 = 0x60019;
// The low byte packs colours and bytes: three colours of two bytes give 3 << 3 | 2 = 0x1A here,
// and four colours of two bytes give 4 << 3 | 2 = 0x22 in the CMYK code below.
constexpr uint32_t RGB16 = 0x6001A;
constexpr uint32_t CMYK16 = 0x80022;
constexpr uint32_t Lab16 = 0x4001A;

// Stands for "use the cache's current default" and is passed for both the rendering and the
// proofing intent. The cache keeps it apart from the intent it resolves to, so entries that took
// the default can be found again when the default changes.
constexpr icRenderingIntent Default = cManagerCMM_XForm::DefaultIntent;

using XFormChange = std::pair<cXForm::ptr_t, cXForm::ptr_t>;

/// A registry and a cache of their own, with a display profile, a press
/// profile and the Lab identity under names.
class CacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registry.Register("*SCREEN0", screen);
        registry.Register("*CMYK", cmyk);
        registry.Register("*Lab", lab);
        // With no context object the connection is direct: the lambda runs in the thread that
        // emits, before the emitting call returns. That lets tests read `changes` straight after
        // Register() or a SetDefault call.
        QObject::connect(&cache, &cManagerCMM_XForm::XFormChanged,
                         [this](const cXForm::ptr_t& now, const cXForm::ptr_t& before) {
                             changes.emplace_back(now, before);
                         });
    }

    // Looks "*SCREEN0" up in the registry on each call instead of using the `screen` member, so a
    // request made after the name is registered again asks for the new profile.
    cXForm::ptr_t toScreen(const cProfile::ptr_t& input, uint32_t code, icRenderingIntent intent = Default,
                           XFormFlags flags = cManagerCMM_XForm::DefaultFlags())
    {
        return cache.Get(input, code, registry.Get(QStringLiteral("*SCREEN0")), RGB8, nullptr, intent, Default,
                         flags);
    }

    // Must be declared before `cache`, which is constructed with a pointer to it. Members are
    // destroyed in reverse order, so the registry also outlives the cache.
    cManagerCMM_Profile registry;
    cManagerCMM_XForm cache{&registry};
    // Keeps the first display profile alive after "*SCREEN0" has been replaced. Tests that pass
    // `screen` directly ask for this object, whatever the name refers to by then.
    cProfile::ptr_t screen = cProfile::Create_sRGB();
    cProfile::ptr_t cmyk = cProfile::Create_CMYK();
    cProfile::ptr_t lab = cProfile::CreateLab();
    // Pairs of new and previous transform, in the order the signals came. The list owns what it
    // stores, so a rebuilt transform counts as held until the list is cleared.
    std::vector<XFormChange> changes;
};

} // namespace

TEST_F(CacheTest, SameRequestGivesTheSameTransform)
{
    const cXForm::ptr_t first = toScreen(cmyk, CMYK16);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->IsValid());
    EXPECT_EQ(toScreen(cmyk, CMYK16), first);
    EXPECT_EQ(cache.Count(), 1u);

    // Any part of the request that differs makes another entry.
    EXPECT_NE(toScreen(lab, Lab16), first);
    // Same profiles and input format as the first request; just the output sample size differs,
    // two bytes instead of one.
    EXPECT_NE(cache.Get(cmyk, CMYK16, screen, RGB16, nullptr, Default, Default, cManagerCMM_XForm::DefaultFlags()),
              first);
    // An intent given as the default's value is not the default itself.
    EXPECT_EQ(cache.GetDefaultIntent(), icPerceptual);
    EXPECT_NE(toScreen(cmyk, CMYK16, icPerceptual), first);
    // The four are CMYK to RGB8, Lab to RGB8, CMYK to RGB16 and CMYK to RGB8 with an explicit
    // intent. Three of them were let go at once but remain, because their profiles are still held
    // by the registry and the fixture.
    EXPECT_EQ(cache.Count(), 4u);
}

TEST_F(CacheTest, ProofingIntentWithoutProofProfileCountsAsTheDefault)
{
    const cXForm::ptr_t defaulted =
        cache.Get(cmyk, CMYK16, screen, RGB8, nullptr, icRelativeColorimetric, Default, XFormFlags());
    // Differs from the request above just in the proofing intent. With a null proof profile that
    // intent has nothing to act on, so it must not split the entry in two.
    const cXForm::ptr_t given =
        cache.Get(cmyk, CMYK16, screen, RGB8, nullptr, icRelativeColorimetric, icSaturation, XFormFlags());
    ASSERT_TRUE(defaulted);
    EXPECT_EQ(given, defaulted);
    EXPECT_EQ(cache.Count(), 1u);
}

TEST_F(CacheTest, ProfilesCompareAsObjectsNotByContent)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("display.icc"));
    ASSERT_TRUE(screen->Save(path));
    // Two objects loaded from the same file have equal content but different addresses. Both stay
    // in scope until the count is taken, so neither entry can be dropped for want of a holder.
    cProfile::ptr_t once(new cProfile), twice(new cProfile);
    ASSERT_TRUE(once->Load(path) && twice->Load(path));
    EXPECT_NE(toScreen(once, RGB8), toScreen(twice, RGB8));
    EXPECT_EQ(cache.Count(), 2u);
}

TEST_F(CacheTest, InvalidTransformIsNeitherCachedNorReturned)
{
    // Has to exist before the request, since the message is logged while the transform is being
    // built.
    TestSupport::CriticalLog capture;
    // An RGB profile fed CMYK pixels.
    EXPECT_FALSE(toScreen(screen, CMYK16));
    EXPECT_TRUE(capture.contains(QStringLiteral("Input profile is operating on wrong colorspace\n")))
        << capture.joined().toStdString();
    EXPECT_EQ(cache.Count(), 0u);
}

TEST_F(CacheTest, ReplacedNamedProfileRebuildsTheTransformsThatUsedIt)
{
    const cXForm::ptr_t before = toScreen(cmyk, CMYK16);
    // Uses neither the name about to be replaced nor its profile, so it shows that a rebuild is
    // limited to the affected entries.
    const cXForm::ptr_t unrelated = cache.Get(cmyk, CMYK16, lab, Lab16, nullptr, Default, Default, XFormFlags());
    ASSERT_TRUE(before && unrelated);

    // A receiver that keeps what it is handed keeps the rebuilt entry alive.
    std::vector<cXForm::ptr_t> kept;
    QObject::connect(&cache, &cManagerCMM_XForm::XFormChanged,
                     [&kept](const cXForm::ptr_t& now, const cXForm::ptr_t&) { kept.push_back(now); });

    // The same kind of profile as before but a new object. Since profiles are compared as objects,
    // this counts as a replacement although the content is equal.
    const cProfile::ptr_t newScreen = cProfile::Create_sRGB();
    registry.Register("*SCREEN0", newScreen);

    // One change, not two: the CMYK to Lab entry gives no signal.
    ASSERT_EQ(changes.size(), 1u);
    const cXForm::ptr_t rebuilt = changes[0].first;
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(changes[0].second, before);
    EXPECT_NE(rebuilt, before);
    EXPECT_TRUE(rebuilt->IsValid());
    // The rebuilt entry answers requests for the new profile; the entry of
    // an unrelated transform stays as it was.
    EXPECT_EQ(toScreen(cmyk, CMYK16), rebuilt);
    EXPECT_EQ(cache.Get(cmyk, CMYK16, lab, Lab16, nullptr, Default, Default, XFormFlags()), unrelated);
    // The holder of the previous transform can still run it.
    EXPECT_TRUE(before->IsValid());
}

TEST_F(CacheTest, ProfileReplacementDropsRebuiltTransformsNobodyHolds)
{
    // A cache of its own, without the fixture's receiver that keeps every
    // rebuilt transform.
    cManagerCMM_XForm quiet(&registry);
    // Fetches the profile by name inside the lambda, so the second call below asks for the
    // replacement and not for the profile used the first time.
    const auto get = [&] {
        return quiet.Get(cmyk, CMYK16, registry.Get(QStringLiteral("*SCREEN0")), RGB8, nullptr, Default, Default,
                         XFormFlags());
    };
    const cXForm::ptr_t before = get();
    ASSERT_TRUE(before);
    registry.Register("*SCREEN0", cProfile::Create_sRGB());
    // Zero even though `before` is still held: the replaced entry leaves the cache, and its
    // rebuilt successor has no holder once the signal has been delivered.
    EXPECT_EQ(quiet.Count(), 0u);

    // The next request with the new profile builds afresh.
    const cXForm::ptr_t after = get();
    ASSERT_TRUE(after);
    EXPECT_NE(after, before);
    EXPECT_EQ(quiet.Count(), 1u);
}

TEST_F(CacheTest, ReplacementOfAnotherKindNullsAndRemovesTheEntries)
{
    const cXForm::ptr_t before = toScreen(cmyk, CMYK16);
    ASSERT_TRUE(before);
    // The entry was requested with RGB8 output pixels, which a gray profile cannot supply. No
    // transform can be rebuilt, so receivers are handed null together with the previous one.
    registry.Register("*SCREEN0", cProfile::CreateGray(nullptr, nullptr));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].first, nullptr);
    EXPECT_EQ(changes[0].second, before);
    EXPECT_EQ(cache.Count(), 0u);
}

TEST_F(CacheTest, RemovedNameDropsEveryEntry)
{
    const cXForm::ptr_t a = toScreen(cmyk, CMYK16);
    const cXForm::ptr_t b = cache.Get(cmyk, CMYK16, lab, Lab16, nullptr, Default, Default, XFormFlags());
    ASSERT_TRUE(a && b);
    // Just `b` uses the Lab profile, yet `a` is dropped as well: removing a name clears the whole
    // cache, unlike replacing a profile. Each dropped entry is announced with null as its
    // successor.
    registry.Unregister("*Lab");
    ASSERT_EQ(changes.size(), 2u);
    for (const XFormChange& change : changes)
        EXPECT_EQ(change.first, nullptr);
    EXPECT_EQ(cache.Count(), 0u);
}

TEST_F(CacheTest, CleanupDropsOnlyTransformsNobodyElseHolds)
{
    const cXForm::ptr_t held = toScreen(cmyk, CMYK16);
    // The result is discarded, which leaves the cache as the sole holder. The entry survives until
    // Cleanup() because its profiles are still held elsewhere.
    toScreen(lab, Lab16);
    ASSERT_EQ(cache.Count(), 2u);
    cache.Cleanup();
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_EQ(toScreen(cmyk, CMYK16), held);
}

TEST_F(CacheTest, EntriesOfProfilesNobodyHoldsGoWhenTheNextEntryIsMade)
{
    // As every opened file does: a new profile object, a transform, both let go.
    const auto fileProfile = [] { return cProfile::Create_sRGB(); };
    struct Case {
        const char* what;
        bool keepProfile, keepTransform;
        // Includes the entry made by the second request: 1 means the first entry was dropped, 2
        // means it was kept.
        size_t countAfter;
    };
    const Case cases[] = {
        {"profile and transform let go", false, false, 1},
        {"the profile still held", true, false, 2},
        {"the transform still held", false, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh cache per case, so that counts start from zero and no entry carries over from
        // the previous row.
        cManagerCMM_XForm own(&registry);
        cProfile::ptr_t first = fileProfile();
        cXForm::ptr_t transform = own.Get(first, RGB8, screen, RGB8, nullptr, Default, Default, XFormFlags());
        ASSERT_TRUE(transform);
        // Letting go does not change the cache by itself; the abandoned entry is looked for when
        // the next request adds one. Either the profile or the transform still being held is
        // enough to keep it.
        if (!c.keepProfile)
            first = nullptr;
        if (!c.keepTransform)
            transform = nullptr;
        const cProfile::ptr_t next = fileProfile();
        ASSERT_TRUE(own.Get(next, RGB8, screen, RGB8, nullptr, Default, Default, XFormFlags()));
        EXPECT_EQ(own.Count(), c.countAfter);
        if (transform) {
            EXPECT_TRUE(transform->IsValid());
        }
    }
    // The named profiles stay, with nobody holding their transforms.
    toScreen(cmyk, CMYK16);
    // This entry's profile is a temporary. When the next line makes its own entry, this one has no
    // holder left and goes, while the CMYK entry stays because its profiles are registered: 1 + 1
    // = 2.
    toScreen(fileProfile(), RGB8);
    toScreen(fileProfile(), RGB8);
    EXPECT_EQ(cache.Count(), 2u) << "the CMYK entry and the last file's";
}

TEST_F(CacheTest, NewDefaultIntentReplacesOnlyTransformsThatTookTheDefault)
{
    const cXForm::ptr_t defaulted = toScreen(cmyk, CMYK16);
    const cXForm::ptr_t explicitIntent = toScreen(cmyk, CMYK16, icPerceptual);
    ASSERT_TRUE(defaulted && explicitIntent);

    // Perceptual is already the default, so setting it again must neither rebuild anything nor
    // send a signal.
    cache.SetDefaultIntent(icPerceptual);
    EXPECT_TRUE(changes.empty());

    cache.SetDefaultIntent(icRelativeColorimetric);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].second, defaulted);
    const cXForm::ptr_t replacement = changes[0].first;
    ASSERT_TRUE(replacement);
    EXPECT_EQ(replacement->GetIntent(), icRelativeColorimetric);
    // Whoever holds the previous transform may be running it: it stays as
    // it was built.
    EXPECT_EQ(defaulted->GetIntent(), icPerceptual);
    EXPECT_EQ(toScreen(cmyk, CMYK16), replacement);
    // The explicit request had the same effective intent as the old default, but it was stored as
    // given and so does not follow the new default.
    EXPECT_EQ(toScreen(cmyk, CMYK16, icPerceptual), explicitIntent);
}

TEST_F(CacheTest, NewDefaultFlagsReplaceTransformsThatTookTheDefault)
{
    const cXForm::ptr_t defaulted = toScreen(cmyk, CMYK16);
    ASSERT_TRUE(defaulted);
    // toScreen() passes DefaultFlags(), a marker distinct from an empty XFormFlags(). An entry
    // requested with that marker is rebuilt when the default flags change.
    cache.SetDefaultFlags(CMM::XForm_NoPrecalculation);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].first->GetFlags(), XFormFlags(CMM::XForm_NoPrecalculation));
    EXPECT_EQ(defaulted->GetFlags(), XFormFlags());
}

TEST_F(CacheTest, NewDefaultProofingIntentLeavesTransformsWithoutProofAlone)
{
    const cXForm::ptr_t plain = toScreen(cmyk, CMYK16);
    // Soft proofing against the CMYK profile with the proofing intent left at the default, so this
    // entry depends on the default proofing intent.
    const cXForm::ptr_t proofed = cache.Get(screen, RGB8, screen, RGB8, cmyk, Default, Default,
                                            XFormFlags(CMM::XForm_SoftProofing));
    ASSERT_TRUE(plain && proofed);
    EXPECT_EQ(cache.GetDefaultProofingIntent(), icAbsoluteColorimetric);
    cache.SetDefaultProofingIntent(icRelativeColorimetric);
    // `plain` also passed Default as its proofing intent, but without a proof profile the value
    // has no effect, so it is neither rebuilt nor announced.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].second, proofed);
    EXPECT_EQ(changes[0].first->GetProofingIntent(), icRelativeColorimetric);
    EXPECT_EQ(toScreen(cmyk, CMYK16), plain);
}

TEST_F(CacheTest, TwoThreadsGettingTransformsAtOnceShareOneObjectPerRequest)
{
    struct Request {
        cProfile::ptr_t input;
        uint32_t inputCode;
        cProfile::ptr_t output;
        uint32_t outputCode;
    };
    const std::vector<Request> requests = {
        {cmyk, CMYK16, screen, RGB8}, {screen, RGB8, cmyk, CMYK16}, {screen, RGB8, lab, Lab16},
        {lab, Lab16, screen, RGB16},  {cmyk, CMYK16, lab, Lab16},   {screen, RGB16, cmyk, CMYK16},
    };
    constexpr int Rounds = 20;
    // One list per thread, so the threads can append without a lock; the main thread reads the
    // lists after both joins.
    std::vector<cXForm::ptr_t> seen[2];
    const auto work = [&](int thread) {
        for (int round = 0; round < Rounds; ++round) {
            for (size_t i = 0; i < requests.size(); ++i) {
                // The two threads walk the requests in opposite orders.
                const Request& r = requests[thread == 0 ? i : requests.size() - 1 - i];
                seen[thread].push_back(cache.Get(r.input, r.inputCode, r.output, r.outputCode, nullptr, Default,
                                                 Default, cManagerCMM_XForm::DefaultFlags()));
            }
        }
    };
    std::thread a(work, 0), b(work, 1);
    a.join();
    b.join();

    EXPECT_EQ(cache.Count(), requests.size());
    std::set<const cXForm*> distinct;
    for (int thread = 0; thread < 2; ++thread)
        for (const cXForm::ptr_t& xform : seen[thread]) {
            ASSERT_TRUE(xform);
            distinct.insert(xform.get());
        }
    // The set takes in the results of both threads over 20 rounds, 2 * 20 * 6 = 240 pointers,
    // which must come down to 6 objects. The loop below then ties the first round's results to
    // their requests, for example result 0 of one thread to result 5 of the other.
    EXPECT_EQ(distinct.size(), requests.size());
    // Request i of thread 0 is request n - 1 - i of thread 1.
    for (size_t i = 0; i < requests.size(); ++i)
        EXPECT_EQ(seen[0][i], seen[1][requests.size() - 1 - i]) << "request " << i;
}

TEST_F(CacheTest, RegistrationsAndRequestsFromSeveralThreadsLeaveNoStaleEntry)
{
    constexpr int Registrations = 10;
    std::atomic<bool> done{false};
    // Atomic because both request threads may count a failure at the same time.
    std::atomic<int> invalid{0};
    const auto request = [&] {
        while (!done) {
            const cXForm::ptr_t xform = toScreen(cmyk, CMYK16);
            if (!xform || !xform->IsValid())
                ++invalid;
        }
    };
    std::thread a(request), b(request);
    for (int i = 0; i < Registrations; ++i)
        registry.Register("*SCREEN0", cProfile::Create_sRGB());
    // Set after the last registration, so the threads keep requesting throughout the replacements
    // and then leave their loops; the joins would otherwise never return.
    done = true;
    a.join();
    b.join();

    EXPECT_EQ(invalid, 0);
    // Nobody holds a transform any more (the receiver's list let go): the
    // cache can be emptied, and what it builds next uses the profile
    // registered last.
    changes.clear();
    cache.Cleanup();
    EXPECT_EQ(cache.Count(), 0u);
    const cXForm::ptr_t current = toScreen(cmyk, CMYK16);
    // Exactly one change, with `current` as the previous transform, shows that the entry was filed
    // under the profile registered last. An entry for an older profile would not be rebuilt by
    // this call.
    registry.Register("*SCREEN0", cProfile::Create_sRGB());
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].second, current);
}

TEST_F(CacheTest, ChangeSlotsMayWaitForAnotherThreadThatUsesTheCache)
{
    // Slots that hand work to another thread and wait for it: neither the
    // registry nor the cache may hold their shared lock while a signal is
    // delivered. A wait that times out means the helper was locked out.
    std::vector<std::thread> helpers;
    std::vector<std::future_status> waits;
    // Runs `work` on a new thread and blocks the calling slot for at most ten seconds. The thread
    // is joined later, not here, since a join on a locked-out helper would hang inside the slot.
    // The future of a packaged task does not block when destroyed, so a timeout is just recorded.
    const auto waitFor = [&](std::function<void()> work) {
        std::packaged_task<void()> task(std::move(work));
        std::future<void> done = task.get_future();
        helpers.emplace_back(std::move(task));
        waits.push_back(done.wait_for(std::chrono::seconds(10)));
    };
    std::atomic<int> built{0};
    QObject::connect(&registry, &cManagerCMM_Profile::ProfileChanged, [&] {
        waitFor([&] { built += bool(toScreen(cmyk, CMYK16)); });
    });
    // Count() is enough to make the helper enter the cache while the slot is still waiting.
    QObject::connect(&cache, &cManagerCMM_XForm::XFormChanged, [&] { waitFor([&] { cache.Count(); }); });

    const cXForm::ptr_t held = toScreen(cmyk, CMYK16);
    registry.Register("*SCREEN0", cProfile::Create_sRGB());
    for (std::thread& helper : helpers)
        helper.join();
    // One wait from the profile signal and one from the transform signal. The latter needs `held`
    // to have been cached before the registration, as otherwise there is nothing to replace.
    ASSERT_EQ(waits.size(), 2u);
    for (std::future_status status : waits)
        EXPECT_EQ(status, std::future_status::ready);
    EXPECT_EQ(built, 1);
}

// Runs without the fixture, on the process-wide cache and registry; the named profiles are there
// without the test registering them.
TEST(ProcessCache, ConvertsWithTheRegistrysBuiltInProfiles)
{
    cManagerCMM_XForm* cache = ManagerCMM_XForm();
    ASSERT_EQ(cache, ManagerCMM_XForm());
    cManagerCMM_Profile* registry = ManagerCMM_Profile();
    const cProfile::ptr_t srgb = registry->Get(QStringLiteral("*sRGB"));
    const cProfile::ptr_t cmyk = registry->Get(QStringLiteral("*CMYK"));
    const cXForm::ptr_t toPress = cache->Get(srgb, RGB16, cmyk, CMYK16, nullptr, Default, Default,
                                             cManagerCMM_XForm::DefaultFlags());
    ASSERT_TRUE(toPress);
    EXPECT_EQ(cache->Get(srgb, RGB16, cmyk, CMYK16, nullptr, Default, Default, cManagerCMM_XForm::DefaultFlags()),
              toPress);

    // Paper white needs no ink; sRGB black prints with black ink.
    uint16_t in[16] = {0xFFFF, 0xFFFF, 0xFFFF};
    uint16_t out[16] = {};
    toPress->Eval(in, out);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(out[i], 0) << "ink " << i;
    const uint16_t black[16] = {0, 0, 0};
    toPress->Eval(black, out);
    // Black is the fourth ink, after cyan, magenta and yellow. The bound is 57344 of 65535, about
    // 87.5 percent coverage.
    EXPECT_GT(out[3], 0xE000);
}
