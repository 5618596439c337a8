// Hostile files: each crafted file of the fuzz tests read on each road, and
// on all five in one process, by the road reader in a child process with
// no memory limit (a 4 GB resident guard and a 60 s time-out only). Prints
// the file size, the seconds and the peak resident memory of every class
// and road, and the seconds as a ratio to the same road over a plain
// 16 x 16 JPEG measured in this run (the cost of starting the reader).

#include "tests/fuzz/hostile/ChildRun.h"
#include "tests/fuzz/hostile/HostileFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <map>
#include <string>

#ifdef LUMBRA_READ_ROADS

namespace {

// One row of the table in main(). The bytes come from a function and not from a stored array, so
// each file is built only when its turn comes and is freed before the next one is made.
struct Class {
    const char* name;
    const char* fileName;
    std::function<QByteArray()> make;
    const char* program; // null: the road reader
};

// These strings are at once the argument for the road reader, the keys of the baseline map and the
// text of the "road" column. "all" is the exception: measure() never passes it on.
const char* const kRoads[] = {"load", "thumbnail", "metadata", "imagelist", "document", "all"};

// Runs the program on one file under the shared limits. A null road and "all" both give an
// argument list of the path alone; every other road is added as a second argument.
ChildRun::Result measure(const QString& program, const QString& path, const char* road)
{
    ChildRun::Limits limits;
    // 4096 shifted by 20 is 4,294,967,296 bytes. The ull suffix matters: the value is 2^32 and
    // would not fit a 32-bit int.
    limits.residentBytes = 4096ull << 20;
    limits.timeoutSeconds = 60;
    QStringList arguments{path};
    // "all": every road in one process, as the fuzz target reads a file.
    if (road && std::string(road) != "all")
        arguments << QString::fromLatin1(road);
    return ChildRun::run(program, arguments, limits);
}

// Reduces a run to one line for the last column, since a report of several lines would break the
// table.
QString outcome(const ChildRun::Result& child)
{
    if (!child.clean())
        return child.describe().section(QLatin1Char('\n'), 0, 0);
    // A clean run is described by the first line it printed, or by "ended" if it printed nothing.
    const QString line = QString::fromUtf8(child.out).section(QLatin1Char('\n'), 0, 0);
    return line.isEmpty() ? QStringLiteral("ended") : line;
}

} // namespace

int main()
{
    using namespace HostileFiles;
    // Makers without parameters stand here by name; those that need an argument are wrapped in a
    // lambda to fit the same signature.
    const Class classes[] = {
        {"JPEG, EXIF of 43 M values", "exif.jpg", jpegWithExpandingExif, nullptr},
        {"JPEG, progressive empty scans", "scans.jpg", progressiveJpegWithManyScans, nullptr},
        {"JPEG, arithmetic over 2 bytes", "arithmetic.jpg", arithmeticJpegOverFewBytes, nullptr},
        {"JPEG, arithmetic empty scans", "arithmetic-scans.jpg", progressiveArithmeticJpegOfEmptyScans, nullptr},
        {"JPEG, one ICC chunk 230000x", "chunks.jpg", jpegWithRepeatedProfileChunk, nullptr},
        {"JPEG, profile with huge tables", "profile.jpg", [] { return jpegWithProfile(iccWithHugeTables()); }, nullptr},
        {"TIFF, strip past the end", "past-end.tif", tiffStripsPastEnd, nullptr},
        {"TIFF, 30000^2 over 4x4 pixels", "tiny.tif", tiffHugeOverTinyData, nullptr},
        {"TIFF, one short Deflate strip", "short.tif", tiffOneShortDeflateStrip, nullptr},
        {"PNG, overlong tEXt", "text.png", [] { return pngWithOverlongChunk("tEXt"); }, nullptr},
        {"PNG, overlong zTXt", "ztext.png", [] { return pngWithOverlongChunk("zTXt"); }, nullptr},
        {"PNG, overlong iTXt", "itext.png", [] { return pngWithOverlongChunk("iTXt"); }, nullptr},
        {"PNG, overlong sPLT", "splt.png", [] { return pngWithOverlongChunk("sPLT"); }, nullptr},
        {"PNG, overlong pCAL", "pcal.png", [] { return pngWithOverlongChunk("pCAL"); }, nullptr},
        {"PNG, overlong sCAL", "scal.png", [] { return pngWithOverlongChunk("sCAL"); }, nullptr},
        {"PNG, pixel cap, no IDAT", "no-idat.png", pngAtPixelCapWithoutData, nullptr},
        {"BMP, RLE8 skipping deltas", "deltas.bmp", bmpRle8SkippingDeltas, nullptr},
        {"BMP, RLE4 1048576 wide rows", "wide.bmp", bmpRle4WideRows, nullptr},
        {"ZIP, member of 500 MB", "member.zip", zipWithHugeMember, LUMBRA_FUZZ_ZIP},
        {"ZIP, oversized directory", "directory.zip", zipWithOversizedDirectory, LUMBRA_FUZZ_ZIP},
        {"ICC, huge declared tables", "tables.icc", iccWithHugeTables, LUMBRA_FUZZ_ICC},
        {"ICC, 5000 tags on one body", "shared.icc", iccWithSharedTagBodies, LUMBRA_FUZZ_ICC},
    };
    QTemporaryDir dir;
    // The QFile is local to the lambda, so it is flushed and closed before the path is returned
    // and a child process opens it.
    const auto write = [&dir](const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    };
    const QString roadReader = QStringLiteral(LUMBRA_READ_ROADS);

    // The key is std::string, so a road is found by its text; with const char* the lookup would
    // compare addresses.
    std::map<std::string, double> baseline;
    const QString plain = write("plain.jpg", plainJpeg());
    std::printf("%-32s %9s %-10s %8s %8s %7s  %s\n", "class", "bytes", "road", "seconds", "peak MB", "ratio",
                "outcome");
    // Every road has to be measured before the classes are: operator[] would add a missing road as
    // 0.0, and the ratio would then divide by zero.
    for (const char* road : kRoads) {
        const ChildRun::Result child = measure(roadReader, plain, road);
        baseline[road] = child.seconds;
        std::printf("%-32s %9lld %-10s %8.2f %8.0f %7.1f  %s\n", "baseline: plain 16x16 JPEG",
                    static_cast<long long>(QFile(plain).size()), road, child.seconds, child.peakResidentKb / 1024.0,
                    1.0, qPrintable(outcome(child)));
    }
    for (const Class& c : classes) {
        const QByteArray bytes = c.make();
        const QString path = write(c.fileName, bytes);
        // A row with its own program runs once, without a road. Its seconds are set against the
        // "load" baseline, so 3.0 s over a baseline of 0.5 s prints 6.0, though the two figures
        // come from different programs.
        if (c.program) {
            const ChildRun::Result child = measure(QString::fromLocal8Bit(c.program), path, nullptr);
            std::printf("%-32s %9lld %-10s %8.2f %8.0f %7.1f  %s\n", c.name, static_cast<long long>(bytes.size()),
                        "reader", child.seconds, child.peakResidentKb / 1024.0, child.seconds / baseline["load"],
                        qPrintable(outcome(child)));
            continue;
        }
        for (const char* road : kRoads) {
            const ChildRun::Result child = measure(roadReader, path, road);
            std::printf("%-32s %9lld %-10s %8.2f %8.0f %7.1f  %s\n", c.name, static_cast<long long>(bytes.size()),
                        road, child.seconds, child.peakResidentKb / 1024.0, child.seconds / baseline[road],
                        qPrintable(outcome(child)));
            // A single run can last up to the 60 s time-out, and output to a pipe is buffered;
            // flushing shows each row as soon as it is measured.
            std::fflush(stdout);
        }
    }
    return 0;
}

#else

// Takes the place of the benchmark when LUMBRA_READ_ROADS is not defined. It returns 0, so a
// script running all benchmarks does not stop here.
int main()
{
    std::puts("bench_hostile_files needs the fuzz targets: configure with the tests on");
    return 0;
}

#endif
