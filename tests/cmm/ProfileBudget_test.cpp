// Tag tables whose entries point again and again at one body: the load
// costs no more than the profile's bytes justify.

#include "cmm/Lut.h"
#include "cmm/Profile.h"
#include "cmm/ToneCurve.h"

#include "tests/support/CriticalLog.h"
#include "tests/support/HostileInputs.h"
#include "IccBytes.h"
#include "ProfileTestUtil.h"

#include <gtest/gtest.h>

using namespace Tavil::CMM;
using TestSupport::Hostile::sharedBodyProfile;

namespace {

/// A lut16 of 3 inputs and outputs on a 17-point grid: about 30 KB.
QByteArray lut16Body()
{
    IccBytes b;
    b.base("mft2").u8(3).u8(3).u8(17).u8(0);
    for (int i = 0; i < 9; ++i)
        b.s15(i % 4 == 0 ? 1.0 : 0.0);
    b.u16(2).u16(2);
    for (int c = 0; c < 3; ++c)
        b.u16(0).u16(0xFFFF);
    for (int i = 0; i < 17 * 17 * 17 * 3; ++i)
        b.u16(uint16_t(i * 7));
    for (int c = 0; c < 3; ++c)
        b.u16(0).u16(0xFFFF);
    return b;
}

/// Points the last of `entries` table entries at `body`, appended.
QByteArray withLastEntryAt(QByteArray profile, uint32_t entries, const QByteArray& body)
{
    const int entry = 132 + 12 * int(entries - 1);
    putU32(profile, entry + 4, uint32_t(profile.size()));
    putU32(profile, entry + 8, uint32_t(body.size()));
    profile.append(body);
    putU32(profile, 0, uint32_t(profile.size()));
    return profile;
}

TEST(ProfileBudget, PrivateTagsSharingOneBodyAreRefused)
{
    // 5,000 entries × a 30 KB body: 150 MB of copies from a 90 KB profile.
    const QByteArray bytes = sharedBodyProfile(5000, 0, QByteArray(30000, 'x'));
    TestSupport::CriticalLog log;
    cProfile profile;
    EXPECT_FALSE(loadBytes(profile, bytes));
    EXPECT_TRUE(log.containsPrefix("Tags of 'MemoryBlock' profile name ")) << log.joined().toStdString();
    EXPECT_TRUE(log.contains("Corrupted 'MemoryBlock' profile structure\n")) << log.joined().toStdString();
}

TEST(ProfileBudget, SoundProfilesSharingBodiesStillLoad)
{
    // Ten LUT tags on one body, as some printer profiles have them, and three
    // curves on one: far below the limit.
    const uint32_t lutTags[] = {icSig("A2B0"), icSig("A2B1"), icSig("A2B2"), icSig("B2A0"), icSig("B2A1"),
                                icSig("B2A2"), icSig("gamt"), icSig("pre0"), icSig("pre1"), icSig("pre2")};
    QByteArray bytes = sharedBodyProfile(10, icSig("A2B0"), lut16Body());
    for (int i = 0; i < 10; ++i)
        putU32(bytes, 132 + 12 * i, lutTags[i]);
    TestSupport::CriticalLog log;
    cProfile profile;
    ASSERT_TRUE(loadBytes(profile, bytes)) << log.joined().toStdString();
    for (uint32_t sig : lutTags)
        EXPECT_TRUE(profile.ExistTag(icTagSignature(sig)));
}

TEST(ProfileBudget, ARepeatedSignatureIsReadOnceFromItsLastEntry)
{
    // Every repeat but the last points at a damaged curve: only the entry
    // that takes effect is read, so thousands of repeats of a LUT or a
    // parametric curve cost one read.
    const QByteArray damaged = IccBytes().base("para").u16(7).u16(0);
    const QByteArray gamma = IccBytes().base("curv").u32(1).u16(0x0233).u16(0);
    for (uint32_t entries : {2u, 5000u}) {
        SCOPED_TRACE(entries);
        const QByteArray bytes = withLastEntryAt(sharedBodyProfile(entries, icSig("rTRC"), damaged), entries, gamma);
        TestSupport::CriticalLog log;
        cProfile profile;
        ASSERT_TRUE(loadBytes(profile, bytes)) << log.joined().toStdString();
        const cGammaTable* red = nullptr;
        ASSERT_TRUE(profile.GetTag(icSigRedTRCTag, red));
        EXPECT_NEAR(red->Params().params[0], 0x0233 / 256.0, 1e-6);
    }
}

} // namespace

