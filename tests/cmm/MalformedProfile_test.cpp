// Damaged profiles fail to load with a diagnostic and nothing worse: no
// crash, no hang, no allocation sized by a corrupt field.

#include "cmm/Profile.h"
#include "cmm/ToneCurve.h"

#include <QBuffer>

#include "tests/support/CriticalLog.h"
#include "IccBytes.h"
#include "ProfileSamples.h"
#include "ProfileTestUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace Tavil::CMM;

namespace {

// The smallest sample here: 128 header bytes, a four-byte tag count, one 12-byte table entry at
// 132 and a 20-byte white point at 144, so 164 bytes in all. The byte offsets patched in the cases
// below rest on this layout.
QByteArray wtptOnly()
{
    return buildProfile({{icSig("wtpt"), xyzElement(0.9642, 1.0, 0.8249)}});
}

// Puts the tag under test second, behind a good white point. With two table entries the bodies
// begin at 132 + 24 = 156, and the tested one at 156 + 20 = 176. The array reference takes exactly
// four characters and the terminator, so a signature of another length does not compile.
QByteArray withTag(const char (&sig)[5], const QByteArray& body, const HeaderFields& h = {})
{
    return buildProfile({{icSig("wtpt"), xyzElement(0.9642, 1.0, 0.8249)}, {icSig(sig), body}}, h);
}

/// lut16 header: inputs, outputs, grid points, identity matrix.
IccBytes lut16Header(int inputs, int outputs, int grid)
{
    IccBytes b;
    b.base("mft2").u8(uint8_t(inputs)).u8(uint8_t(outputs)).u8(uint8_t(grid)).u8(0);
    // Entries 0, 4 and 8 of the nine are the diagonal.
    for (int i = 0; i < 9; ++i)
        b.s15(i % 4 == 0 ? 1.0 : 0.0);
    return b;
}

/// lutAtoB frame with only a CLUT at offset 32.
IccBytes atobWithClut(const QByteArray& clut, uint32_t clutOffset = 32)
{
    // The fields before the CLUT fill 32 bytes, which is why that is the default offset. It counts
    // from the start of the element, while the diagnostic gives the position in the whole profile:
    // 0x40000000 is reported as 1073742000, the element's own 176 added.
    IccBytes b;
    b.base("mAB ").u8(3).u8(3).u16(0).u32(0).u32(0).u32(0).u32(clutOffset).u32(0).bytes(clut);
    return b;
}

// The bytes come from a function so that each sample is built inside the test, under its own
// trace, and not during static initialisation.
struct Case {
    const char* what;
    std::function<QByteArray()> bytes;
    const char* message; // one of the diagnostics that must appear
};

// Each sample aims at one check, so the rest of it has to stay plausible. The CLUT of unknown
// precision carries 48 bytes, enough for 2 x 2 x 2 points of three 16-bit values, so length is not
// what is wrong with it. A curve of 60000 samples passes the count limit that 70000 breaks and
// fails on its 120000 bytes instead. The text record count is chosen large: 0x10000000 x 12 is
// 3221225472, which still fits 32 unsigned bits but not 31.
const Case cases[] = {
    {"truncated header", [] { return wtptOnly().left(60); }, "Corrupted profile header\n"},
    {"truncated header names the source", [] { return wtptOnly().left(60); }, "Invalid 'MemoryBlock' profile header\n"},
    {"magic is not acsp",
     [] {
         QByteArray b = wtptOnly();
         // Only the case of the letters differs, so the comparison has to be exact.
         putU32(b, 36, icSig("ACSP"));
         return b;
     },
     "Corrupted profile header\n"},
    {"size field below 128",
     [] {
         QByteArray b = wtptOnly();
         putU32(b, 0, 127);
         return b;
     },
     "Invalid 'MemoryBlock' profile header\n"},
    {"no tags",
     [] {
         QByteArray b = wtptOnly().left(132);
         // The size field matches the shortened data, which leaves the zero count as the only
         // damage.
         putU32(b, 0, 132);
         putU32(b, 128, 0);
         return b;
     },
     "Corrupted 'MemoryBlock' profile structure\n"},
    {"huge tag count",
     [] {
         QByteArray b = wtptOnly();
         // The size field is raised to its maximum so that it cannot reject the table by itself.
         // In 32 bits, 128 + 12 x 0x7FFFFFFF wraps round to 116 and would look like a table that
         // fits.
         putU32(b, 0, 0xFFFFFFFF);
         putU32(b, 128, 0x7FFFFFFF);
         return b;
     },
     "Corrupted 'MemoryBlock' profile structure\n"},
    {"negative tag count",
     [] {
         QByteArray b = wtptOnly();
         // Negative as a signed number; as an unsigned one, times 12 it wraps to 0 in 32 bits.
         putU32(b, 128, 0x80000000);
         return b;
     },
     "Corrupted 'MemoryBlock' profile structure\n"},
    {"tag table beyond the size field",
     [] {
         QByteArray b = wtptOnly();
         putU32(b, 0, 139); // 128 + 12 x 1 tag = 140
         return b;
     },
     "Corrupted 'MemoryBlock' profile structure\n"},
    {"second tag inside the header",
     [] {
         QByteArray b = withTag("bkpt", xyzElement(0, 0, 0));
         // Offset field of the second table entry: 132 for the table, 12 for the first entry, 4
         // for the signature. An offset of 100 points into the 128-byte header.
         putU32(b, 132 + 12 + 4, 100);
         return b;
     },
     "Invalid icTags2[626B7074], offset: 100, size: 20\n"},
    {"tag of size 0",
     [] {
         QByteArray b = wtptOnly();
         // Size is the third field of an entry, 8 bytes in.
         putU32(b, 132 + 8, 0);
         return b;
     },
     "Invalid icTags1[77747074], offset: 144, size: 0\n"},
    {"tag offset past the end",
     [] {
         QByteArray b = wtptOnly();
         putU32(b, 132 + 4, 0x7FFFFFF0);
         return b;
     },
     "ICC data offset 2147483632 lies beyond the end of the data\n"},
    {"tag size past the end",
     [] {
         QByteArray b = wtptOnly();
         putU32(b, 132 + 8, 0xFFFFFF00);
         return b;
     },
     "Truncated ICC data: 4294967040 bytes needed, 20 left\n"},
    {"tag overlapping the tag table",
     [] {
         QByteArray b = wtptOnly();
         // The body now starts at the table entry itself, so the reader meets the entry's
         // signature, 'wtpt' or 77747074, where an element type belongs. That is the signature the
         // diagnostic names.
         putU32(b, 132 + 4, 132);
         return b;
     },
     "Bad tag signature 77747074 found\n"},
    {"element type 0", [] { return withTag("bkpt", IccBytes().u32(0).u32(0).s15(0).s15(0).s15(0)); }, "Bad icTagBase\n"},
    {"lut16 with a one-point grid", [] { return withTag("A2B0", lut16Header(3, 3, 1).u16(2).u16(2).zeros(64)); },
     "Invalid CLUT structure\n"},
    {"lut16 whose grid cannot be in the file",
     [] { return withTag("A2B0", lut16Header(15, 15, 100).u16(2).u16(2).zeros(256)); }, "Invalid CLUT structure\n"},
    {"lut16 with one-entry curves", [] { return withTag("A2B0", lut16Header(3, 3, 2).u16(1).u16(2).zeros(256)); },
     "Invalid LUT16 curves of 1 and 2 entries\n"},
    {"lut8 without grid points",
     [] {
         IccBytes b;
         // The 36 bytes are the matrix, and the curves are there for three inputs and three
         // outputs, so just the grid count of 0 is bad.
         b.base("mft1").u8(3).u8(3).u8(0).u8(0).zeros(36).zeros(3 * 256 * 2);
         return withTag("A2B0", b);
     },
     "Invalid CLUT structure\n"},
    {"lutAtoB CLUT with one grid point",
     [] { return withTag("A2B0", atobWithClut(IccBytes().u8(1).u8(1).u8(1).zeros(13).u8(2).zeros(3).zeros(6))); },
     "Invalid CLUT structure\n"},
    {"lutAtoB CLUT with differing grid points",
     [] { return withTag("A2B0", atobWithClut(IccBytes().u8(2).u8(2).u8(3).zeros(13).u8(2).zeros(3).zeros(200))); },
     "Invalid CLUT structure\n"},
    {"lutAtoB CLUT of unknown precision",
     [] { return withTag("A2B0", atobWithClut(IccBytes().u8(2).u8(2).u8(2).zeros(13).u8(3).zeros(3).zeros(48))); },
     "Unknow CLUT precission of '3'\n"},
    {"lutAtoB CLUT past the end",
     [] { return withTag("A2B0", atobWithClut(IccBytes().zeros(20), 0x40000000)); },
     "ICC data offset 1073742000 lies beyond the end of the data\n"},
    {"lutAtoB CLUT header cut short", [] { return withTag("A2B0", atobWithClut(IccBytes().u8(2).u8(2).u8(2), 32)); },
     "Invalid CLUT structure\n"},
    {"curve of 70000 samples", [] { return withTag("rTRC", IccBytes().base("curv").u32(70000).zeros(8)); },
     "Too large curve table: 70000 items.\n"},
    {"curve longer than the data", [] { return withTag("rTRC", IccBytes().base("curv").u32(60000).zeros(8)); },
     "Truncated ICC data: 120000 bytes needed, 8 left\n"},
    {"parametric function 5", [] { return withTag("rTRC", IccBytes().base("para").u16(5).u16(0).s15(2.2)); },
     "Unknown parametric curve type '5' found.\n"},
    {"text description longer than its tag",
     [] { return withTag("desc", IccBytes().base("desc").u32(1000).bytes("abc").zeros(5)); },
     "Invalid TextDescriptionType structure\n"},
    {"multi-localised text with huge record count",
     [] { return withTag("desc", IccBytes().base("mluc").u32(0x10000000).u32(12).zeros(12)); },
     "Truncated ICC data: 3221225472 bytes needed, 12 left\n"},
    {"chromaticity with four channels",
     [] { return withTag("chrm", IccBytes().base("chrm").u16(4).u16(0).zeros(24)); }, "Bad channels count 4.\n"},
    {"adaptation matrix of 40 bytes", [] { return withTag("chad", IccBytes().base("sf32").zeros(32)); },
     "Bad array size of 3 entries.\n"},
    {"XYZ tag of another type", [] { return withTag("rXYZ", IccBytes().base("curv").u32(0)); },
     "Bad tag signature 63757276 found\n"},
};

} // namespace

TEST(MalformedProfile, EveryDamageFailsTheLoadWithItsDiagnostic)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bytes = c.bytes();
        // Opened after the sample is built, so it holds what loading writes. The check looks for
        // one line among possibly several, since an outer reader may add its own.
        TestSupport::CriticalLog log;
        const cProfile::ptr_t profile(new cProfile);
        EXPECT_FALSE(profile->Load(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                   static_cast<unsigned long>(bytes.size())));
        EXPECT_TRUE(log.contains(QString::fromLatin1(c.message))) << log.joined().toStdString();
    }
}

// Compares the complete list, so an extra line or a changed order fails here, though the table
// test above would accept both.
TEST(MalformedProfile, BadMagicWritesBothHeaderDiagnosticsInOrder)
{
    QByteArray b = wtptOnly();
    putU32(b, 36, 0);
    TestSupport::CriticalLog log;
    cProfile profile;
    EXPECT_FALSE(profile.Load(reinterpret_cast<const unsigned char*>(b.constData()), static_cast<unsigned long>(b.size())));
    EXPECT_EQ(log.lines(), QStringList({"Corrupted profile header\n", "Invalid 'MemoryBlock' profile header\n"}));
}

TEST(MalformedProfile, EveryTruncationOfAValidProfileFailsCleanly)
{
    const float g = 2.2f;
    cProfile source;
    source.SetTag(icSigMediaWhitePointTag, D50XYZ());
    source.SetTag(icSigProfileDescriptionTag, QStringLiteral("truncated"));
    source.SetTag(icSigRedTRCTag, cGammaTable(300, -1, &g));
    QBuffer buffer;
    ASSERT_TRUE(source.Save(buffer));
    const QByteArray full = buffer.data();
    // Starts at 0, so empty input is covered, and stops short of the full size. The step of 7
    // shares no factor with the 4-byte fields, so cuts fall inside fields as well as between them.
    for (int length = 0; length < full.size(); length += 7) {
        SCOPED_TRACE(length);
        TestSupport::CriticalLog log;
        cProfile profile;
        // Only the length shrinks; the buffer behind it stays whole. A reader that ignored the
        // length would load the profile and fail this expectation.
        EXPECT_FALSE(profile.Load(reinterpret_cast<const unsigned char*>(full.constData()),
                                  static_cast<unsigned long>(length)));
        EXPECT_FALSE(log.lines().isEmpty());
    }
    // Shows that the cuts caused the failures above, and not something in the sample.
    cProfile whole;
    EXPECT_TRUE(whole.Load(reinterpret_cast<const unsigned char*>(full.constData()), static_cast<unsigned long>(full.size())));
}

TEST(MalformedProfile, TagsSharingOneBodyAreNotDamage)
{
    // Real profiles point their three TRCs at one curve.
    QByteArray b = buildProfile({{icSig("rTRC"), IccBytes().base("curv").u32(1).u16(0x0233).u16(0)},
                                 {icSig("gTRC"), QByteArray(4, 'x')},
                                 {icSig("wtpt"), xyzElement(0.9642, 1.0, 0.8249)}});
    // Copies offset and size of the first entry over the second, which leaves the four 'x' bytes
    // unused. Were they still read as the green curve, the load would not give two equal curves.
    putU32(b, 132 + 12 + 4, getU32(b, 132 + 4));
    putU32(b, 132 + 12 + 8, getU32(b, 132 + 8));
    cProfile profile;
    ASSERT_TRUE(profile.Load(reinterpret_cast<const unsigned char*>(b.constData()), static_cast<unsigned long>(b.size())));
    const cGammaTable *red = nullptr, *green = nullptr;
    ASSERT_TRUE(profile.GetTag(icSigRedTRCTag, red));
    ASSERT_TRUE(profile.GetTag(icSigGreenTRCTag, green));
    EXPECT_EQ(*red, *green);
}

TEST(MalformedProfile, FailedLoadKeepsTheTagsReadBeforeTheDamage)
{
    // The white point stands first in the table and is read before function type 7 stops the load.
    // Nothing is rolled back, so a caller has to go by the result of Load and not by which tags
    // exist.
    QByteArray b = withTag("rTRC", IccBytes().base("para").u16(7).u16(0));
    cProfile profile;
    TestSupport::CriticalLog log;
    EXPECT_FALSE(profile.Load(reinterpret_cast<const unsigned char*>(b.constData()), static_cast<unsigned long>(b.size())));
    EXPECT_TRUE(profile.ExistTag(icSigMediaWhitePointTag));
    EXPECT_FALSE(profile.ExistTag(icSigRedTRCTag));
}

TEST(MalformedProfile, RandomlyDamagedProfilesEitherLoadOrSayWhyNot)
{
    // Fixed seeds: each run damages the same bytes. Every tag type of both
    // versions is in the sample, so every reader meets corrupt fields.
    for (uint32_t version : {ProfileSamples::Version2, ProfileSamples::Version4}) {
        const QByteArray intact = savedBytes(ProfileSamples::profileWithEveryTagType(version));
        ASSERT_FALSE(intact.isEmpty());
        // The version doubles as the seed, so the two samples are damaged in different places. The
        // generator's raw output is used because the standard fixes it, which it does not do for
        // the distributions.
        std::mt19937 random(version);
        for (int round = 0; round < 400; ++round) {
            QByteArray damaged = intact;
            // One to eight writes. Two may hit the same byte, or one may write the value already
            // there, so a round can leave the profile loadable.
            const int hits = 1 + int(random() % 8);
            for (int h = 0; h < hits; ++h) {
                // Mostly the header, table and element headers, where sizes live.
                const int span = (random() % 2) ? std::min<int>(int(damaged.size()), 600) : int(damaged.size());
                damaged[int(random() % uint32_t(span))] = char(random());
            }
            // A quarter of the rounds also lose their end; the new length runs from 0 to one below
            // the full size.
            if (random() % 4 == 0)
                damaged.truncate(int(random() % uint32_t(damaged.size())));
            SCOPED_TRACE(round);
            TestSupport::CriticalLog log;
            cProfile profile;
            // A successful load is accepted without looking at the tags. What is required is that
            // a failure leaves at least one diagnostic, and that no round crashes or hangs.
            if (!loadBytes(profile, damaged)) {
                EXPECT_FALSE(log.lines().isEmpty());
            }
        }
    }
}
