#pragma once
// The process swap file: tile payloads that the tile allocator evicts are
// written here as chains of 4096-byte blocks and read back when locked again.

#include <QFileDevice>
#include <QString>

#include <deque>
#include <memory>
#include <mutex>

namespace Tavil::DataStorage {

/// An array of 4096-byte blocks in one file. A payload occupies a chain of
/// blocks named by its first block number; 0 means "no chain". Block b lies
/// at byte b × 4096 of the file, so the first 4096 bytes are never written.
/// The block table lives only in memory; the file means nothing once the
/// object is gone.
///
/// Errors: a short read or write logs a critical line and makes the
/// operation report failure; nothing here throws or ends the program.
///
/// Thread safety: every public operation may be called from any thread; one
/// mutex serialises the table, the free list and the file position. It is
/// the innermost lock of the storage and takes no other lock.
class SwapFile {
public:
    static constexpr unsigned kBlockSize = 4096;

    /// Creates a new file "Tavil-XXXXXX.swap" in `directory` (XXXXXX
    /// random), exclusively and readable by the owner only: an existing file
    /// is never opened. A failure is not reported here; every
    /// later write or read then fails and is logged.
    explicit SwapFile(const QString& directory);

    /// Works on a device that the caller chose (tests use one that fails);
    /// it is opened for reading and writing when it is not open yet, and
    /// nothing is removed from the disk afterwards.
    explicit SwapFile(std::unique_ptr<QFileDevice> device);

    /// Closes the file and, when this object created it, removes it.
    ~SwapFile();

    SwapFile(const SwapFile&) = delete;
    SwapFile& operator=(const SwapFile&) = delete;

    /// The process swap file in the temporary folder, created on first use.
    /// It is never destroyed (tiles may be released by other exit handlers),
    /// but its file is removed from the disk at exit.
    static SwapFile& process();

    bool isOpen() const;
    /// Path of the file on disk; empty when creation failed.
    QString fileName() const;

    /// Writes `size` bytes into a new chain and returns its first block, or
    /// 0 on failure (the chain is released again) and for a size of 0.
    int saveToSwap(const void* data, unsigned size);
    /// Writes `size` bytes over an existing chain of at least that many
    /// blocks. Every block is attempted; true only if all were written.
    bool saveToSwap(int chain, const void* data, unsigned size);
    /// Reads `size` bytes of a chain into `destination`.
    bool restoreFromSwap(int chain, void* destination, unsigned size);
    /// Returns the chain's blocks to the free list, to be reused lowest
    /// first. Chain 0 or size 0 releases nothing. Always true.
    bool dropFromSwap(int chain, unsigned size);

    /// Links (size + 4095) / 4096 free blocks into a chain without writing;
    /// 0 for size 0.
    int allocateBlocks(unsigned size);

    /// The table entry of a block: next block of its chain (−1 after the
    /// last one) or, for a free block, the next free block.
    int nextBlock(int block) const;
    /// Blocks reached from `chain` before an entry of 0 or less.
    int chainLength(int chain) const;
    /// First free block; −1 when the free list is empty.
    int freeHead() const;
    /// Entries of the block table, block 0 included.
    int tableSize() const;

private:
    static unsigned blocksFor(unsigned size) { return (size + kBlockSize - 1) / kBlockSize; }
    bool isBlock(int block) const;
    int addBlock(int previous);
    int allocBlock();
    void reserveBlocks(unsigned count);
    bool loadBlock(int block, void* buffer, unsigned remaining);
    bool saveBlock(int block, const void* buffer, unsigned remaining);

    mutable std::recursive_mutex m_mutex;
    std::deque<int> m_next{0};
    int m_freeHead = -1;
    std::unique_ptr<QFileDevice> m_file;
    QString m_createdPath;
};

} // namespace Tavil::DataStorage
