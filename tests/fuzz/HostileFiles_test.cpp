// Crafted files that declare far more than they hold, each read on every
// road (load, thumbnail, metadata, image list, document load) in a child
// process with a memory limit. A file must be refused with the registry's
// text or load with what it really holds; a child that was killed, ran out
// of memory or hung fails the case.

#include "tests/fuzz/hostile/ChildRun.h"
#include "tests/fuzz/hostile/HostileFiles.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

enum class Outcome {
    Loads,    ///< every road loads the size the header gives, with what the file holds
    Refused,  ///< every road refuses with a text for the user
};

struct RoadCase {
    const char* id;
    const char* fileName;
    std::function<QByteArray()> make;
    Outcome outcome;
    int width = 0;
    int height = 0;
};

std::ostream& operator<<(std::ostream& out, const RoadCase& c) { return out << c.id; }

/// No crafted file here justifies more in one allocation: planes live in
/// tiles, and rows, strips and segments are buffered as the data fills them.
constexpr quint64 kLargestAllocation = 64ull << 20;

/// The child's report: road name to the rest of its line.
QMap<QString, QString> roadsOf(const QByteArray& out)
{
    QMap<QString, QString> roads;
    for (const QByteArray& line : out.split('\n')) {
        const qsizetype blank = line.indexOf(' ');
        if (blank > 0)
            roads.insert(QString::fromUtf8(line.left(blank)), QString::fromUtf8(line.mid(blank + 1)));
    }
    return roads;
}

QString writeFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

std::function<QByteArray()> overlongChunk(const char* type)
{
    return [type] { return HostileFiles::pngWithOverlongChunk(type); };
}

const RoadCase kRoadCases[] = {
    {"JpegWithExpandingExif", "exif.jpg", HostileFiles::jpegWithExpandingExif, Outcome::Loads, 16, 16},
    {"JpegWithHugeProfileTables", "profile.jpg",
     [] { return HostileFiles::jpegWithProfile(HostileFiles::iccWithHugeTables()); }, Outcome::Loads, 16, 16},
    {"ProgressiveJpegOfEmptyScans", "scans.jpg", HostileFiles::progressiveJpegWithManyScans, Outcome::Refused},
    {"ArithmeticJpegOverFewBytes", "arithmetic.jpg", HostileFiles::arithmeticJpegOverFewBytes, Outcome::Refused},
    {"ProgressiveArithmeticJpegOfEmptyScans", "arithmetic-scans.jpg",
     HostileFiles::progressiveArithmeticJpegOfEmptyScans, Outcome::Refused},
    {"JpegOfOneProfileChunkRepeated", "chunks.jpg", HostileFiles::jpegWithRepeatedProfileChunk, Outcome::Loads, 16,
     16},
    {"TiffStripPastTheEnd", "past-end.tif", HostileFiles::tiffStripsPastEnd, Outcome::Refused},
    {"TiffHugeOverTinyData", "tiny-data.tif", HostileFiles::tiffHugeOverTinyData, Outcome::Refused},
    {"TiffOneShortDeflateStrip", "short-strip.tif", HostileFiles::tiffOneShortDeflateStrip, Outcome::Loads, 30000,
     30000},
    {"PngOverlongText", "text.png", overlongChunk("tEXt"), Outcome::Refused},
    {"PngOverlongCompressedText", "ztext.png", overlongChunk("zTXt"), Outcome::Refused},
    {"PngOverlongInternationalText", "itext.png", overlongChunk("iTXt"), Outcome::Refused},
    {"PngOverlongSuggestedPalette", "splt.png", overlongChunk("sPLT"), Outcome::Refused},
    {"PngOverlongPixelCalibration", "pcal.png", overlongChunk("pCAL"), Outcome::Refused},
    {"PngOverlongPhysicalScale", "scal.png", overlongChunk("sCAL"), Outcome::Refused},
    {"PngAtThePixelCapWithoutData", "no-idat.png", HostileFiles::pngAtPixelCapWithoutData, Outcome::Refused},
    {"BmpRle8SkippingDeltas", "deltas.bmp", HostileFiles::bmpRle8SkippingDeltas, Outcome::Loads, 30000, 30000},
    {"BmpRle4WideRows", "wide.bmp", HostileFiles::bmpRle4WideRows, Outcome::Loads, HostileFiles::kBmpWideWidth,
     HostileFiles::kBmpWideRows},
};

class HostileFileRoads : public testing::TestWithParam<RoadCase> {};

TEST_P(HostileFileRoads, EndWithinTheLimitsRefusedOrWithWhatTheFileHolds)
{
    const RoadCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = writeFile(dir, c.fileName, c.make());
    const ChildRun::Result child =
        ChildRun::run(QStringLiteral(LUMBRA_READ_ROADS), {path}, ChildRun::hostileFileLimits());
    ASSERT_TRUE(child.clean()) << child.describe().toStdString();
    const QMap<QString, QString> roads = roadsOf(child.out);
    // A reader that asked for what a header declares and coped with the
    // refusal still spent what the file does not justify (counted only
    // where the road reader can replace malloc, not under the sanitizers).
    if (roads.contains(QStringLiteral("allocations"))) {
        EXPECT_EQ(roads.value(QStringLiteral("allocations")).toStdString(), "failed 0")
            << "a reader asked for more memory than the limit allows";
    }
    // Nor does a buffer sized by a declared width or count, within the limit.
    if (roads.contains(QStringLiteral("largest"))) {
        const quint64 largest = roads.value(QStringLiteral("largest")).section(QLatin1Char(' '), 1, 1).toULongLong();
        EXPECT_LE(largest, kLargestAllocation) << "bytes in one allocation";
    }
    const QString size = QStringLiteral("ok %1x%2").arg(c.width).arg(c.height);
    for (const char* road : {"load", "thumbnail", "document"}) {
        SCOPED_TRACE(road);
        const bool thumbnail = std::string(road) == "thumbnail";
        const QString line = roads.value(QString::fromLatin1(road));
        // A thumbnail has its own size; the load and the document the file's.
        const bool loaded = line.startsWith(thumbnail ? QStringLiteral("ok ") : size);
        // Refused, and with a text the user can read.
        const bool refused = line.startsWith(QStringLiteral("refused ")) && line.size() > 8;
        switch (c.outcome) {
        case Outcome::Loads: EXPECT_TRUE(loaded) << line.toStdString(); break;
        case Outcome::Refused: EXPECT_TRUE(refused) << line.toStdString(); break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Crafted, HostileFileRoads, testing::ValuesIn(kRoadCases),
                         [](const testing::TestParamInfo<RoadCase>& info) { return std::string(info.param.id); });

/// The texture library and the colour engine are read by their own
/// targets: each must end by itself, whatever the file declares.
TEST(HostileFiles, TheTextureLibraryAndProfileReadersEndWithinTheirLimits)
{
    const struct {
        const char* name;
        const char* program;
        const char* fileName;
        std::function<QByteArray()> make;
    } cases[] = {
        {"ZIP member that says it inflates to 500 MB", LUMBRA_FUZZ_ZIP, "huge-member.zip",
         HostileFiles::zipWithHugeMember},
        {"ZIP whose directory is far larger than the file", LUMBRA_FUZZ_ZIP, "huge-directory.zip",
         HostileFiles::zipWithOversizedDirectory},
        {"ICC profile with huge declared tables", LUMBRA_FUZZ_ICC, "huge-tables.icc",
         HostileFiles::iccWithHugeTables},
        {"ICC profile whose 5,000 tags share one body", LUMBRA_FUZZ_ICC, "shared-bodies.icc",
         HostileFiles::iccWithSharedTagBodies},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeFile(dir, c.fileName, c.make());
        const ChildRun::Result child =
            ChildRun::run(QString::fromLocal8Bit(c.program), {path}, ChildRun::hostileFileLimits());
        EXPECT_TRUE(child.clean()) << child.describe().toStdString();
    }
}

} // namespace
