/*
 * Exercises a swap file that stores payloads as chains of 4096-byte blocks. Block n lies at offset
 * n * 4096, and a table links the blocks of each chain as well as the free ones; entry 0 is no
 * block, so a chain number of 0 means that nothing was stored. Saving or allocating takes blocks
 * from the front of the free list, restoring follows the chain, and dropping puts its blocks back
 * at the front. A caller must pass the payload size again on restore and drop. The tests cover the
 * file's name and lifetime, the order of the free list, failing devices and use from several
 * threads.
 */
#include "core/SwapFile.h"

#include "TileStorageTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/stat.h>

#include <atomic>
#include <memory>
#include <optional>
#include <random>
#include <thread>
#include <vector>

namespace {

using Tavil::DataStorage::SwapFile;
using TestSupport::CriticalLog;
using TileTest::fillPattern;
using TileTest::hasPattern;

std::vector<std::uint8_t> pattern(std::size_t bytes, std::uint32_t id)
{
    std::vector<std::uint8_t> data(bytes);
    fillPattern(data.data(), bytes, id);
    return data;
}

// Reads through a handle of its own, so it sees what has reached the file and not what another
// QFile may still buffer.
QByteArray fileBytes(const QString& path, qint64 offset, qint64 count)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset))
        return {};
    return file.read(count);
}

/// Every block of the table is back on the free list.
void expectAllBlocksFree(const SwapFile& swap)
{
    // Entry 0 is not a block, so a table of 17 entries has a free list of 16 when nothing is held.
    // A table that never grew has one entry and a free list of length 0.
    EXPECT_EQ(swap.chainLength(swap.freeHead()), swap.tableSize() - 1);
}

class SwapFileTest : public ::testing::Test {
protected:
    // The folder is declared first, so it exists before the swap file is created in it and is
    // removed after the swap file is gone.
    QTemporaryDir folder;
    SwapFile swap{folder.path()};
};

TEST_F(SwapFileTest, CreatesANewPrivateFileWithAnUnpredictableName)
{
    ASSERT_TRUE(swap.isOpen());
    const QFileInfo info(swap.fileName());
    EXPECT_EQ(info.absolutePath(), QDir(folder.path()).absolutePath());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Tavil-[A-Za-z0-9]{6}\\.swap$"))
                    .match(info.fileName())
                    .hasMatch())
        << info.fileName().toStdString();

    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(swap.fileName()).constData(), &status), 0);
    // The mask keeps the nine permission bits; 0600 is read and write for the owner and nothing
    // for group or others.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST(SwapFileName, FilesOfOneProcessAndOfTwoThreadsNeverShareANameOrShowAThreadId)
{
    QTemporaryDir folder;
    constexpr int kPerThread = 20;
    struct Made {
        QStringList names;
        QString threadId;
    };
    auto make = [&](Made& made) {
        made.threadId = QString::number(static_cast<qulonglong>(pthread_self()), 16);
        // Keeping the files open until the function returns makes the 20 names of a thread exist
        // side by side. A file destroyed inside the loop would free its name for the next one.
        std::vector<std::unique_ptr<SwapFile>> files;
        for (int i = 0; i < kPerThread; ++i) {
            files.push_back(std::make_unique<SwapFile>(folder.path()));
            made.names << QFileInfo(files.back()->fileName()).fileName();
        }
    };
    Made first, second;
    // Each thread fills its own Made, so no lock is needed; the names are read after both joins.
    std::thread a([&] { make(first); }), b([&] { make(second); });
    a.join();
    b.join();

    QStringList all = first.names + second.names;
    all.removeDuplicates();
    // A name used twice would be merged by removeDuplicates() and leave fewer than 40.
    EXPECT_EQ(all.size(), 2 * kPerThread) << all.join(u' ').toStdString();
    for (const Made* made : {&first, &second})
        for (const QString& name : made->names) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_FALSE(name.contains(made->threadId, Qt::CaseInsensitive));
            EXPECT_FALSE(name.contains(first.threadId, Qt::CaseInsensitive));
            EXPECT_FALSE(name.contains(second.threadId, Qt::CaseInsensitive));
        }
}

TEST_F(SwapFileTest, DestructionRemovesTheFile)
{
    QString path;
    {
        SwapFile local(folder.path());
        path = local.fileName();
        EXPECT_TRUE(QFile::exists(path));
    }
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(SwapFileTest, FirstChainStartsAtBlockOneAndTheTableGrowsBySixteen)
{
    const auto data = pattern(4096, 1);
    EXPECT_EQ(swap.saveToSwap(data.data(), 4096), 1);
    // The table starts with entry 0 alone. The first request adds blocks 1 to 16; block 1 is taken
    // and block 2 becomes the free head.
    EXPECT_EQ(swap.tableSize(), 17);
    EXPECT_EQ(swap.nextBlock(1), -1);
    EXPECT_EQ(swap.freeHead(), 2);
    // Block 1 lies at offset 4096; the first 4096 bytes are never written.
    EXPECT_EQ(QFileInfo(swap.fileName()).size(), 8192);
    const QByteArray written = fileBytes(swap.fileName(), 4096, 4096);
    EXPECT_TRUE(hasPattern(written.constData(), 4096, 1));
}

TEST_F(SwapFileTest, LargestPayloadTakesEightConsecutiveBlocks)
{
    const auto data = pattern(32768, 2);
    // 32768 / 4096 = 8, so the chain runs from block 1 to block 8, and -1 marks its end.
    const int chain = swap.saveToSwap(data.data(), 32768);
    EXPECT_EQ(chain, 1);
    for (int block = 1; block < 8; ++block)
        EXPECT_EQ(swap.nextBlock(block), block + 1) << "block " << block;
    EXPECT_EQ(swap.nextBlock(8), -1);
    EXPECT_EQ(swap.chainLength(chain), 8);
}

TEST_F(SwapFileTest, PartialLastBlockGetsOnlyTheRemainingBytes)
{
    const auto data = pattern(5000, 3);
    const int chain = swap.saveToSwap(data.data(), 5000);
    EXPECT_EQ(swap.chainLength(chain), 2);
    // 4096 bytes into block 1, 904 into block 2.
    EXPECT_EQ(QFileInfo(swap.fileName()).size(), 2 * 4096 + 904);
    std::vector<std::uint8_t> back(5000);
    ASSERT_TRUE(swap.restoreFromSwap(chain, back.data(), 5000));
    EXPECT_EQ(back, data);
}

TEST_F(SwapFileTest, ReleasedBlocksAreLinkedInAscendingOrderBeforeTheOldFreeHead)
{
    // Nine single-block chains take blocks 1 to 9; releasing 9, 3 and 5 one
    // by one leaves them at the front of the free list as 5 → 3 → 9, so the
    // next three-block chain is exactly 5 → 3 → 9.
    std::vector<int> chains;
    const auto data = pattern(4096, 4);
    for (int i = 0; i < 9; ++i)
        chains.push_back(swap.saveToSwap(data.data(), 4096));
    ASSERT_EQ(chains.back(), 9);
    for (int block : {9, 3, 5})
        swap.dropFromSwap(block, 4096);
    // Allocation takes blocks from the front of the free list in list order, not by number, which
    // gives the unsorted chain the release below needs.
    const int chain = swap.allocateBlocks(3 * 4096);
    ASSERT_EQ(chain, 5);
    ASSERT_EQ(swap.nextBlock(5), 3);
    ASSERT_EQ(swap.nextBlock(3), 9);
    const int oldHead = swap.freeHead();
    ASSERT_EQ(oldHead, 10);

    // Releasing a whole chain sorts its blocks before linking them: 5 → 3 → 9 goes back as 3 → 5 →
    // 9 and then 10, the old head.
    EXPECT_TRUE(swap.dropFromSwap(chain, 3 * 4096));
    EXPECT_EQ(swap.freeHead(), 3);
    EXPECT_EQ(swap.nextBlock(3), 5);
    EXPECT_EQ(swap.nextBlock(5), 9);
    EXPECT_EQ(swap.nextBlock(9), oldHead);
}

TEST_F(SwapFileTest, ZeroSizeWritesAndReleasesNothing)
{
    const auto data = pattern(16, 5);
    EXPECT_EQ(swap.saveToSwap(data.data(), 0), 0);
    EXPECT_EQ(swap.allocateBlocks(0), 0);
    // A size of 0 returns before the table grows, so just entry 0 is there.
    EXPECT_EQ(swap.tableSize(), 1);
    const int chain = swap.saveToSwap(data.data(), 16);
    const int head = swap.freeHead();
    // Chain 0 with a real size and a real chain with size 0 both count as successful releases that
    // change nothing. The second one leaves the chain held, as its length of 1 shows.
    EXPECT_TRUE(swap.dropFromSwap(0, 4096));
    EXPECT_TRUE(swap.dropFromSwap(chain, 0));
    EXPECT_EQ(swap.freeHead(), head);
    EXPECT_EQ(swap.chainLength(chain), 1);
}

TEST_F(SwapFileTest, ChainsAreWrittenReadOverwrittenReleasedAndReused)
{
    // Sizes on both sides of a block boundary: they need 1, 1, 2, 2, 2, 4, 8 and 3 blocks. These
    // 23 blocks exceed the first sixteen, so the table has to grow again while chains are held.
    const unsigned sizes[] = {1, 4096, 4097, 5000, 8192, 16384, 32768, 12000};
    std::vector<int> chains;
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        const auto data = pattern(sizes[i], static_cast<std::uint32_t>(i));
        chains.push_back(swap.saveToSwap(data.data(), sizes[i]));
        ASSERT_GT(chains.back(), 0);
    }
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        SCOPED_TRACE(testing::Message() << "payload of " << sizes[i] << " bytes");
        std::vector<std::uint8_t> back(sizes[i]);
        ASSERT_TRUE(swap.restoreFromSwap(chains[i], back.data(), sizes[i]));
        EXPECT_TRUE(hasPattern(back.data(), sizes[i], static_cast<std::uint32_t>(i)));
    }

    // Overwriting one chain leaves its neighbours alone.
    const auto update = pattern(32768, 100);
    // Given an existing chain, saveToSwap() writes over its blocks and returns success or failure
    // instead of a chain number. The size has to match what the chain was made for.
    ASSERT_TRUE(swap.saveToSwap(chains[6], update.data(), 32768));
    std::vector<std::uint8_t> back(32768);
    ASSERT_TRUE(swap.restoreFromSwap(chains[6], back.data(), 32768));
    EXPECT_EQ(back, update);
    back.resize(16384);
    ASSERT_TRUE(swap.restoreFromSwap(chains[5], back.data(), 16384));
    EXPECT_TRUE(hasPattern(back.data(), 16384, 5));

    // Released blocks are reused lowest first, without growing the table.
    const int tableBefore = swap.tableSize();
    // The order of these two releases matters. Chain 2 holds blocks 3 and 4 and chain 1 holds
    // block 2, so the free list begins 2 → 3 → 4 and the new chain starts at 2. Released the other
    // way round, the list would begin 3 → 4 → 2 and the new chain would start at 3.
    swap.dropFromSwap(chains[2], sizes[2]);
    swap.dropFromSwap(chains[1], sizes[1]);
    const auto reused = pattern(3 * 4096, 200);
    const int chain = swap.saveToSwap(reused.data(), 3 * 4096);
    EXPECT_EQ(chain, std::min(chains[1], chains[2]));
    EXPECT_EQ(swap.tableSize(), tableBefore);
    back.resize(3 * 4096);
    ASSERT_TRUE(swap.restoreFromSwap(chain, back.data(), 3 * 4096));
    EXPECT_EQ(back, reused);

    swap.dropFromSwap(chain, 3 * 4096);
    // Chains 1 and 2 are left out because they were released above; their blocks went back with
    // the reused chain.
    for (std::size_t i : {0, 3, 4, 5, 6, 7})
        swap.dropFromSwap(chains[i], sizes[i]);
    expectAllBlocksFree(swap);
}

TEST(SwapFileFailure, FullDiskFailsTheWriteWithACriticalLineAndLosesNoBlock)
{
    auto device = std::make_unique<QFile>(QStringLiteral("/dev/full"));
    // Every write to this device fails for lack of space. Without Unbuffered, QFile could accept
    // the bytes and fail at a later flush, after the block had been counted as saved.
    if (!device->open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        GTEST_SKIP() << "/dev/full is not available";
    SwapFile swap(std::move(device));
    CriticalLog log;

    const auto data = pattern(8192, 6);
    EXPECT_EQ(swap.saveToSwap(data.data(), 8192), 0);
    // Every block was attempted and reported; the chain went back.
    EXPECT_EQ(log.count(QStringLiteral("SwapFile::saveBlock, error saving 4096 bytes at offset 4096: "
                                       "error = No space left on device\n")),
              1)
        << log.lines().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(log.count(QStringLiteral("SwapFile::saveBlock, error saving 4096 bytes at offset 8192: "
                                       "error = No space left on device\n")),
              1);
    expectAllBlocksFree(swap);

    // For a chain the caller already holds, a failed write is reported as false, not as chain 0.
    const int chain = swap.allocateBlocks(4096);
    EXPECT_FALSE(swap.saveToSwap(chain, data.data(), 4096));
}

TEST(SwapFileFailure, FileThatCouldNotBeCreatedFailsEveryWrite)
{
    QTemporaryDir folder;
    // The subfolder does not exist, so no file can be created in it. The constructor still
    // completes, and the failure shows in isOpen() and in each later read or write.
    SwapFile swap(folder.path() + QStringLiteral("/missing"));
    EXPECT_FALSE(swap.isOpen());
    CriticalLog log;
    const auto data = pattern(4096, 7);
    EXPECT_EQ(swap.saveToSwap(data.data(), 4096), 0);
    EXPECT_TRUE(log.containsPrefix(QStringLiteral("SwapFile::saveBlock, error saving 4096 bytes at offset 4096: error = ")));
    std::vector<std::uint8_t> back(4096);
    EXPECT_FALSE(swap.restoreFromSwap(swap.allocateBlocks(4096), back.data(), 4096));
}

TEST_F(SwapFileTest, ShortReadIsReportedWithACriticalLine)
{
    // Blocks that were never written lie beyond the end of the file.
    const int chain = swap.allocateBlocks(5000);
    CriticalLog log;
    std::vector<std::uint8_t> back(5000);
    EXPECT_FALSE(swap.restoreFromSwap(chain, back.data(), 5000));
    // The 5000 bytes split into 4096 from block 1 and 904 from block 2. Both lines are expected,
    // so the first failed block must not end the loop over the chain.
    EXPECT_TRUE(log.containsPrefix(QStringLiteral("SwapFile::loadBlock, error loading 4096 bytes at offset 4096: error = ")));
    EXPECT_TRUE(log.containsPrefix(QStringLiteral("SwapFile::loadBlock, error loading 904 bytes at offset 8192: error = ")));
}

TEST_F(SwapFileTest, ChainsFromSeveralThreadsStayIntact)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 300;
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // A fixed seed per thread repeats the same sizes and victims on each run; just the
            // interleaving of the threads varies.
            std::mt19937 random(1234u + static_cast<unsigned>(t));
            std::vector<std::pair<int, unsigned>> held; // chain, size
            std::vector<std::uint8_t> buffer;
            for (int round = 0; round < kRounds; ++round) {
                // The shift of 0 to 3 gives 4096, 8192, 16384 or 32768 bytes, which is 1, 2, 4 or
                // 8 blocks.
                const unsigned size = 4096u << (random() % 4);
                // Unique over all threads: round 5 of thread 2 gets 2 * 300 + 5 = 605. A block
                // shared by two chains by mistake therefore shows up as a wrong pattern.
                const auto id = static_cast<std::uint32_t>(t * kRounds + round);
                buffer.resize(size);
                fillPattern(buffer.data(), size, id);
                const int chain = swap.saveToSwap(buffer.data(), size);
                // Clearing the buffer keeps a restore that reads nothing from passing on the bytes
                // left over from the save.
                std::fill(buffer.begin(), buffer.end(), 0);
                if (!swap.restoreFromSwap(chain, buffer.data(), size) || !hasPattern(buffer.data(), size, id))
                    ++mismatches;
                held.emplace_back(chain, size);
                // Holding up to eight chains and releasing a random one scatters the free blocks,
                // so later chains are pieced together from blocks that other threads gave back.
                if (held.size() > 8) {
                    const std::size_t victim = random() % held.size();
                    swap.dropFromSwap(held[victim].first, held[victim].second);
                    held.erase(held.begin() + static_cast<std::ptrdiff_t>(victim));
                }
            }
            for (auto [chain, size] : held)
                swap.dropFromSwap(chain, size);
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches.load(), 0);
    expectAllBlocksFree(swap);
}

TEST(ProcessSwapFileDeathTest, IsRemovedFromTheTemporaryFolderAtExit)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child runs this test again from the start: it finds the folder in
    // the environment instead of making one of its own.
    const char* kFolderVariable = "LUMBRA_TEST_SWAP_FOLDER";
    // Stays empty in the child, so the folder belongs to the parent alone and is still there for
    // the check after the child has ended.
    std::optional<QTemporaryDir> parentFolder;
    if (qEnvironmentVariableIsEmpty(kFolderVariable)) {
        parentFolder.emplace();
        qputenv(kFolderVariable, QFile::encodeName(parentFolder->path()));
    }
    const QString folder = QFile::decodeName(qgetenv(kFolderVariable));

    // The child points TMPDIR at the folder before it asks for the process-wide file. It leaves
    // through std::exit, which runs static destructors and exit handlers, where _exit would skip
    // them. Code 0 requires that the file existed in the folder, so the empty folder checked below
    // cannot come from a file that was never made.
    EXPECT_EXIT(
        {
            qputenv("TMPDIR", QFile::encodeName(folder));
            const QString path = SwapFile::process().fileName();
            const bool inFolder = QFileInfo(path).absolutePath() == QDir(folder).absolutePath();
            std::exit(inFolder && QFile::exists(path) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    qunsetenv(kFolderVariable);
    EXPECT_TRUE(QDir(folder).isEmpty(QDir::Files | QDir::Hidden | QDir::System));
}

} // namespace
