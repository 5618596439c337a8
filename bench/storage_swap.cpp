// An image twice the size of tile memory: written through setData (tiles are
// evicted to the swap file as memory runs out) and read back through getData
// (every tile comes back from the swap file). Printed as ratios to writing
// the same bytes to a file, measured in the same run.

#include "BenchTiming.h"

#include "core/DataChannel.h"
#include "core/InterleavedAccess.h"
#include "core/SwapFile.h"
#include "core/TileDataAllocator.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <vector>

namespace {

using namespace Tavil::DataStorage;
using Tavil::Detail::RectT;
using Tavil::Detail::SizeT;

constexpr unsigned kLimitChunks = 64; // 64 MiB of tile memory
constexpr int kWidth = 16384;
constexpr int kHeight = 8192; // 128 MiB of 8-bit samples: twice the limit

} // namespace

int main()
{
    QTemporaryDir folder;
    const std::size_t bytes = std::size_t(kWidth) * kHeight;
    std::vector<unsigned char> pixels(bytes);
    for (std::size_t i = 0; i < bytes; ++i)
        pixels[i] = static_cast<unsigned char>(i * 2654435761u >> 9);

    const double fileWrite = Bench::bestMilliseconds(3, [&] {
        QFile file(folder.filePath(QStringLiteral("baseline.raw")));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        for (int y = 0; y < kHeight; ++y)
            file.write(reinterpret_cast<const char*>(pixels.data()) + std::size_t(y) * kWidth, kWidth);
        file.close();
    });

    SwapFile swap(folder.path());
    const TileDataAllocator::ScopedOverride limit(kLimitChunks, &swap);
    const RectT<int> rect(0, 0, kWidth, kHeight);
    std::vector<unsigned char> back(bytes);
    double write = 1e300;
    double read = 1e300;
    bool intact = true;
    for (int run = 0; run < 3; ++run) {
        DataChannel channel(SizeT<int>(kWidth, kHeight), Type_8bit);
        write = std::min(write, Bench::bestMilliseconds(1, [&] { setData(channel, rect, pixels.data(), kWidth); }));
        read = std::min(read, Bench::bestMilliseconds(1, [&] { getData(channel, rect, back.data(), kWidth); }));
        intact = intact && std::memcmp(back.data(), pixels.data(), bytes) == 0;
    }

    std::printf("%d x %d 8-bit (%.0f MiB) through %u MiB of tile memory%s\n", kWidth, kHeight,
                static_cast<double>(bytes) / (1 << 20), kLimitChunks, intact ? "" : "  (DATA CORRUPTED)");
    Bench::report("  setData, evicting", write, "file write", fileWrite);
    Bench::report("  getData, reading back", read, "file write", fileWrite);
    Bench::report("  both", write + read, "file write", fileWrite);
    return intact ? 0 : 1;
}
