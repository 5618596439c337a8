/*
 * Stores byte payloads as chains of fixed-size blocks in one file. The table m_next links blocks
 * by number and holds both the chains and the free list. Saving takes blocks off the free list,
 * links them and writes them in order; restoring follows the same links, and dropping puts the
 * blocks back on the free list. The table records no payload sizes, so callers must pass the same
 * size again to restore or drop a chain. One recursive mutex guards table and file, which lets
 * public methods call each other while holding it.
 */
#include "core/SwapFile.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

namespace Tavil::DataStorage {

namespace {

// Transfers use the raw descriptor and bypass the device object, so it must not keep a buffer that
// could disagree with the file.
constexpr QIODevice::OpenMode kOpenMode = QIODevice::ReadWrite | QIODevice::Unbuffered;

// `done` counts the bytes moved even when the transfer fails; `error` is set only when it stopped
// early.
struct IoResult {
    qint64 done = 0;
    QString error;
};

/// Moves `count` bytes at `offset` with positional I/O, which needs neither
/// a seek nor a seekable device, resuming after partial transfers.
template <typename Call>
IoResult transfer(int fd, void* buffer, qint64 count, qint64 offset, Call call)
{
    IoResult result;
    auto* bytes = static_cast<char*>(buffer);
    // If a 4096-byte request moves 1000 bytes at first, the next call asks for 3096 bytes at
    // offset + 1000.
    while (result.done < count) {
        const ssize_t n = call(fd, bytes + result.done, static_cast<size_t>(count - result.done),
                               static_cast<off_t>(offset + result.done));
        if (n > 0) {
            result.done += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // A result of 0 makes no progress, so it must end the loop too, or the loop would spin
            // at the end of the file.
            result.error = n < 0 ? qt_error_string(errno) : QStringLiteral("unexpected end of file");
            break;
        }
    }
    return result;
}

void logIoError(const char* operation, const char* verb, qint64 count, qint64 offset, const QString& error)
{
    // The multi-argument arg() fills all places in one pass, so a percent sign inside the error
    // text is not taken for a placeholder.
    const QString line = QStringLiteral("SwapFile::%1, error %2 %3 bytes at offset %4: error = %5\n")
                             .arg(QLatin1String(operation), QLatin1String(verb), QString::number(count),
                                  QString::number(offset), error);
    qCritical("%s", line.toUtf8().constData());
}

} // namespace

SwapFile::SwapFile(const QString& directory)
{
    // mkostemps creates the file with O_CREAT | O_EXCL and mode 0600 under a
    // name nobody can predict, so another user cannot plant a file or a link
    // for us to write tile data into. The name holds nothing but random
    // characters: a thread id is an address, which no one else should read.
    const QString pattern = directory + QDir::separator() + QStringLiteral("Tavil-XXXXXX.swap");
    // mkostemps overwrites the X characters in place, so this buffer holds the real name
    // afterwards.
    QByteArray path = QFile::encodeName(pattern);
    constexpr int kSuffixLength = 5; // ".swap"
    const int fd = ::mkostemps(path.data(), kSuffixLength, O_CLOEXEC);

    auto file = std::make_unique<QFile>();
    if (fd >= 0) {
        m_createdPath = QFile::decodeName(path);
        // The device owns the descriptor only after a successful open; until then it must be
        // closed here.
        if (!file->open(fd, kOpenMode, QFileDevice::AutoCloseHandle))
            ::close(fd);
    }
    // On failure this is still a device, just not an open one: its handle is -1, so transfers fail
    // with an error instead of dereferencing null.
    m_file = std::move(file);
}

// `device` must not be null. m_createdPath stays empty, which keeps the destructor from removing
// the caller's file.
SwapFile::SwapFile(std::unique_ptr<QFileDevice> device) : m_file(std::move(device))
{
    if (!m_file->isOpen())
        m_file->open(kOpenMode);
}

SwapFile::~SwapFile()
{
    m_file->close();
    if (!m_createdPath.isEmpty())
        QFile::remove(m_createdPath);
}

SwapFile& SwapFile::process()
{
    // Unlinks the file at exit but leaves the object usable: later releases
    // only touch the table, later writes go to the unlinked file.
    struct RemoveAtExit {
        SwapFile* file;
        ~RemoveAtExit()
        {
            std::lock_guard guard(file->m_mutex);
            if (!file->m_createdPath.isEmpty())
                QFile::remove(std::exchange(file->m_createdPath, QString()));
        }
    };
    static SwapFile* const file = new SwapFile(QDir::tempPath());
    static const RemoveAtExit remover{file};
    return *file;
}

bool SwapFile::isOpen() const
{
    std::lock_guard guard(m_mutex);
    return m_file->isOpen();
}

QString SwapFile::fileName() const
{
    std::lock_guard guard(m_mutex);
    // A QFile opened from a descriptor knows no name, so the created path is kept separately.
    return m_createdPath.isEmpty() ? m_file->fileName() : m_createdPath;
}

int SwapFile::saveToSwap(const void* data, unsigned size)
{
    if (size == 0)
        return 0;
    // Held across building and writing so that no release by another thread
    // interleaves with the new chain.
    std::lock_guard guard(m_mutex);
    const int chain = allocateBlocks(size);
    if (saveToSwap(chain, data, size))
        return chain;
    dropFromSwap(chain, size);
    return 0;
}

bool SwapFile::saveToSwap(int chain, const void* data, unsigned size)
{
    std::lock_guard guard(m_mutex);
    const auto* bytes = static_cast<const char*>(data);
    bool ok = true;
    int block = chain;
    // The count is fixed before the loop because `size` shrinks inside it. 5000 bytes take two
    // blocks: 4096 bytes, then 904.
    for (unsigned i = 0, n = blocksFor(size); i < n; ++i) {
        if (!isBlock(block))
            return false; // chain shorter than the payload: nothing sane to write to
        // The write stands left of `&&`, so it still runs after an earlier block failed.
        ok = saveBlock(block, bytes, size) && ok;
        bytes += kBlockSize;
        // Taking the minimum keeps the unsigned size from wrapping below zero at the last block.
        size -= std::min(size, kBlockSize);
        block = m_next[block];
    }
    return ok;
}

// On failure the destination may be partly overwritten.
bool SwapFile::restoreFromSwap(int chain, void* destination, unsigned size)
{
    std::lock_guard guard(m_mutex);
    auto* bytes = static_cast<char*>(destination);
    bool ok = true;
    int block = chain;
    for (unsigned i = 0, n = blocksFor(size); i < n; ++i) {
        if (!isBlock(block))
            return false;
        ok = loadBlock(block, bytes, size) && ok;
        bytes += kBlockSize;
        size -= std::min(size, kBlockSize);
        block = m_next[block];
    }
    return ok;
}

bool SwapFile::dropFromSwap(int chain, unsigned size)
{
    std::lock_guard guard(m_mutex);
    std::vector<int> blocks;
    blocks.reserve(blocksFor(size));
    // The walk must finish before any link is rewritten. Chain 0 is not a block, so it collects
    // nothing.
    for (int block = chain; blocks.size() < blocksFor(size) && isBlock(block); block = m_next[block])
        blocks.push_back(block);
    if (blocks.empty())
        return true;
    // Sorted, so that the free list hands out low blocks first and the file
    // stays as short as the load allows.
    std::sort(blocks.begin(), blocks.end());
    // Chain 5, 3, 9 with free head 12 becomes 3, 5, 9, 12, and the new head is 3.
    for (std::size_t i = 0; i + 1 < blocks.size(); ++i)
        m_next[blocks[i]] = blocks[i + 1];
    m_next[blocks.back()] = m_freeHead;
    m_freeHead = blocks.front();
    return true;
}

int SwapFile::allocateBlocks(unsigned size)
{
    const unsigned count = blocksFor(size);
    if (count == 0)
        return 0;
    std::lock_guard guard(m_mutex);
    const int first = addBlock(0);
    int previous = first;
    for (unsigned i = 1; i < count; ++i)
        previous = addBlock(previous);
    return first;
}

int SwapFile::nextBlock(int block) const
{
    std::lock_guard guard(m_mutex);
    return block >= 0 && static_cast<std::size_t>(block) < m_next.size() ? m_next[block] : -1;
}

int SwapFile::chainLength(int chain) const
{
    std::lock_guard guard(m_mutex);
    int length = 0;
    for (int block = chain; isBlock(block); block = m_next[block])
        ++length;
    return length;
}

int SwapFile::freeHead() const
{
    std::lock_guard guard(m_mutex);
    return m_freeHead;
}

int SwapFile::tableSize() const
{
    std::lock_guard guard(m_mutex);
    return static_cast<int>(m_next.size());
}

bool SwapFile::isBlock(int block) const
{
    // Block 0 is excluded because 0 means "no chain" as a return value and "no predecessor" in
    // addBlock.
    return block > 0 && static_cast<std::size_t>(block) < m_next.size();
}

int SwapFile::addBlock(int previous)
{
    const int block = allocBlock();
    if (previous != 0)
        m_next[previous] = block;
    // The entry still points to the next free block; without this the chain would run on into the
    // free list.
    m_next[block] = -1;
    return block;
}

int SwapFile::allocBlock()
{
    constexpr unsigned kGrowth = 16;
    if (m_freeHead <= 0)
        reserveBlocks(kGrowth);
    const int block = m_freeHead;
    m_freeHead = m_next[block];
    return block;
}

// Grows only the table, not the file; `count` must be at least 1. With one entry and an empty free
// list, 16 new blocks are linked 1 to 2 and so on up to 16, which ends in -1, and the head becomes
// 1.
void SwapFile::reserveBlocks(unsigned count)
{
    const int old = static_cast<int>(m_next.size());
    for (unsigned i = 1; i < count; ++i)
        m_next.push_back(old + static_cast<int>(i));
    m_next.push_back(m_freeHead);
    m_freeHead = old;
}

bool SwapFile::loadBlock(int block, void* buffer, unsigned remaining)
{
    // Widening comes before multiplying: block 1048576 lies at 4 GiB, which would wrap to 0 in 32
    // bits.
    const qint64 offset = qint64(block) * kBlockSize;
    const qint64 count = std::min(remaining, kBlockSize);
    const IoResult result = transfer(m_file->handle(), buffer, count, offset, ::pread);
    if (result.done == count)
        return true;
    logIoError("loadBlock", "loading", count, offset, result.error);
    return false;
}

bool SwapFile::saveBlock(int block, const void* buffer, unsigned remaining)
{
    const qint64 offset = qint64(block) * kBlockSize;
    const qint64 count = std::min(remaining, kBlockSize);
    // The cast only fits the signature shared with reading; pwrite does not modify the buffer.
    const IoResult result = transfer(m_file->handle(), const_cast<void*>(buffer), count, offset,
                                     [](int fd, void* data, size_t n, off_t at) { return ::pwrite(fd, data, n, at); });
    if (result.done == count)
        return true;
    logIoError("saveBlock", "saving", count, offset, result.error);
    return false;
}

} // namespace Tavil::DataStorage
