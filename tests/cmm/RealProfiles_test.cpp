// Every profile the system's colour packages install loads, saves and
// reloads to the same tags.

#include "cmm/Profile.h"

#include "ProfileCompare.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>

#include "tests/support/CriticalLog.h"

#include <gtest/gtest.h>

using namespace Tavil::CMM;

namespace {

// Searched with its subfolders by the sweeping tests; the tests of single profiles append a path
// such as "/colord/sRGB.icc" to it.
const char* const ProfileFolder = "/usr/share/color/icc";

// Gives an empty list when the folder is absent or holds no match, which the round-trip test turns
// into a skip.
QStringList installedProfiles()
{
    QStringList paths;
    QDirIterator it(QString::fromLatin1(ProfileFolder), {"*.icc", "*.icm", "*.ICC", "*.ICM"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    // Directory iteration has no promised order; sorting makes failures come out in the same
    // sequence on each run.
    paths.sort();
    return paths;
}

/// Named-colour profiles of colord whose 'B2A0' is damaged: its M curves run
/// into its matrix, which in turn overlaps its B curves. They are refused.
bool isKnownDamaged(const QString& path)
{
    return path.endsWith("colord/Crayons.icc") || path.endsWith("colord/x11-colors.icc");
}

// A failed save comes back as an empty array, without a test failure of its own, so the callers
// have to judge the bytes.
QByteArray saved(const cProfile& profile)
{
    QBuffer buffer;
    if (!profile.Save(buffer))
        return {};
    return buffer.data();
}

} // namespace

TEST(RealProfiles, EveryInstalledProfileLoadsSavesAndReloadsToTheSameTags)
{
    const QStringList paths = installedProfiles();
    // The profiles come from optional packages, so a machine without them skips the test.
    if (paths.isEmpty())
        GTEST_SKIP() << "no ICC profiles under " << ProfileFolder
                     << " (install icc-profiles-free, colord-data and libgs-common)";
    int roundTrips = 0;
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        // Left to the next test, which expects the loader to refuse these files.
        if (isKnownDamaged(path))
            continue;
        const cProfile::ptr_t original(new cProfile);
        // ADD_FAILURE with continue, where ASSERT would end the test, so that one bad file does
        // not hide the results of those after it.
        if (!original->Load(path)) {
            ADD_FAILURE() << "does not load";
            continue;
        }
        // Two profiles without tags would compare as equal, so the comparison below means
        // something only if tags were read.
        EXPECT_GT(original->TagCount(), 0u);

        const QByteArray bytes = saved(*original);
        // Tag data is padded to multiples of four, the last element included.
        EXPECT_EQ(bytes.size() % 4, 0);
        const cProfile::ptr_t reloaded(new cProfile);
        if (!reloaded->Load(reinterpret_cast<const unsigned char*>(bytes.constData()),
                            static_cast<unsigned long>(bytes.size()))) {
            ADD_FAILURE() << "saved profile does not reload";
            continue;
        }
        // Counts the profiles that got as far as the comparison, whether or not the checks below
        // succeed.
        ++roundTrips;
        // An empty text means that no difference was found.
        EXPECT_EQ(ProfileCompare::differences(*original, *reloaded), "");
        EXPECT_EQ(reloaded->GetColorSpace(), original->GetColorSpace());
        EXPECT_EQ(reloaded->GetPCS(), original->GetPCS());
        EXPECT_EQ(reloaded->GetDeviceClass(), original->GetDeviceClass());
        EXPECT_EQ(reloaded->GetFormatVersion(), original->GetFormatVersion());
        // Compared without a tolerance: the white point must come through its fixed-point form
        // unchanged.
        EXPECT_EQ(reloaded->GetMediaWhitePoint(), original->GetMediaWhitePoint());
        // Writing is deterministic: the reloaded profile writes the same bytes.
        EXPECT_EQ(saved(*reloaded), bytes);
    }
    // Guards against a run in which files were found but each was left out or failed to load.
    EXPECT_GT(roundTrips, 0);
}

// Where neither damaged file is installed the loop checks nothing and the test passes.
TEST(RealProfiles, DamagedNamedColourProfilesAreRefusedWithADiagnostic)
{
    for (const QString& path : installedProfiles()) {
        if (!isKnownDamaged(path))
            continue;
        SCOPED_TRACE(path.toStdString());
        // Must exist before Load to catch its message; a new log per file keeps one file's message
        // from answering for the other.
        TestSupport::CriticalLog log;
        cProfile profile;
        EXPECT_FALSE(profile.Load(path));
        EXPECT_TRUE(log.contains("Bad tag signature 10000 found\n")) << log.joined().toStdString();
    }
}

TEST(RealProfiles, SRGBColorantsAreThePublishedD50Primaries)
{
    const QString path = QString::fromLatin1(ProfileFolder) + "/colord/sRGB.icc";
    if (!QFile::exists(path))
        GTEST_SKIP() << path.toStdString() << " is not installed";
    cProfile profile;
    ASSERT_TRUE(profile.Load(path));
    EXPECT_TRUE(profile.IsVersion4());
    mat33real_t m;
    ASSERT_TRUE(profile.MatrixRGB2XYZ(m));
    // Rows are X, Y and Z, columns red, green and blue. Each row sums to the D50 white: 0.4360747
    // + 0.3850649 + 0.1430804 = 0.96422 for X, likewise 1.0 for Y and 0.82521 for Z.
    const mat33real_t published{{0.4360747f, 0.3850649f, 0.1430804f},
                                {0.2225045f, 0.7168786f, 0.0606169f},
                                {0.0139322f, 0.0971045f, 0.7141733f}};
    EXPECT_TRUE(m.IsEqual(published, 2e-3f));
    // Version 4 stores the white adapted to D50; the profile keeps it media-relative (D65).
    EXPECT_NEAR(profile.GetMediaWhitePoint().X, 0.9505f, 2e-3f);
    EXPECT_NEAR(profile.GetMediaWhitePoint().Z, 1.089f, 2e-3f);
    const cGammaTable* trc = nullptr;
    ASSERT_TRUE(profile.GetTag(icSigRedTRCTag, trc));
    EXPECT_EQ(trc->Type(), 4); // ICC function type 3
    // 0x8000 is an input of 0.5, which sRGB decodes to 0.21404, or about 14027 of 65535.
    EXPECT_NEAR(trc->Eval016(0x8000), 0.21404 * 65535, 4);
}

// The profile ID is the MD5 of the whole file with three header fields set to zero, so the test
// blanks the same fields and hashes again.
TEST(RealProfiles, SavedVersion4ProfileCarriesTheMD5OfItsBytes)
{
    const QString path = QString::fromLatin1(ProfileFolder) + "/colord/AdobeRGB1998.icc";
    if (!QFile::exists(path))
        GTEST_SKIP() << path.toStdString() << " is not installed";
    cProfile profile;
    ASSERT_TRUE(profile.Load(path));
    QByteArray bytes = saved(profile);
    // The header takes 128 bytes; the fixed offsets used below all lie within it.
    ASSERT_GE(bytes.size(), 128);
    // Taken before the ID field is blanked, or the comparison would be with zeros.
    const QByteArray stored = bytes.mid(84, 16);
    // The blanked fields are the flags at 44, the rendering intent at 64 and the ID itself at 84.
    std::fill(bytes.begin() + 44, bytes.begin() + 48, '\0');
    std::fill(bytes.begin() + 64, bytes.begin() + 68, '\0');
    std::fill(bytes.begin() + 84, bytes.begin() + 100, '\0');
    EXPECT_EQ(stored, QCryptographicHash::hash(bytes, QCryptographicHash::Md5));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(profile.GetProfileID().data()), 16), stored);
}

TEST(RealProfiles, MultiLocalizedTextsReadAsTheFilesHoldThem)
{
    // colord's texts carry many languages, US English first; the search
    // stops at that record while the table goes on.
    struct Case {
        const char* file;
        icTagSignature tag;
        const char* text;
    } const cases[] = {
        {"colord/AdobeRGB1998.icc", icSigProfileDescriptionTag, "Compatible with Adobe RGB (1998)"},
        {"colord/WideGamutRGB.icc", icSigProfileDescriptionTag, "Wide Gamut RGB"},
        {"colord/BestRGB.icc", icSigProfileDescriptionTag, "Best RGB"},
        {"colord/sRGB.icc", icSigCopyrightTag, "This profile is free of known copyright restrictions"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = QString::fromLatin1(ProfileFolder) + "/" + c.file;
        // The skip leaves the whole test, so the remaining cases and the product name check do not
        // run either.
        if (!QFile::exists(path))
            GTEST_SKIP() << path.toStdString() << " is not installed";
        cProfile profile;
        ASSERT_TRUE(profile.Load(path));
        const QString* text = nullptr;
        ASSERT_TRUE(profile.GetTag(c.tag, text));
        EXPECT_EQ(text->toStdString(), c.text);
    }
    // No check for the file is needed: the first case has already found it.
    cProfile adobe;
    ASSERT_TRUE(adobe.Load(QString::fromLatin1(ProfileFolder) + "/colord/AdobeRGB1998.icc"));
    EXPECT_EQ(adobe.TakeProductName().toStdString(), "Compatible with Adobe RGB (1998)");
}
