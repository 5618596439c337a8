/*
 * Moves bytes between the caller and a byte array at the device's current position, and counts
 * them against one budget per direction. QIODevice's public read and write calls arrive in
 * readData and writeData; a transfer that would cross its budget is cut short, and the next one
 * gets -1. The budgets count bytes moved, not positions, so seeking back does not restore them.
 */
#pragma once
// A random-access device over bytes held in memory that fails on purpose:
// reads after `readLimit` bytes, writes after `writeLimit` bytes, and every
// seek when asked to. Stands in for truncated files and full disks.

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <limits>

class FailingDevice : public QIODevice {
public:
    static constexpr qint64 kNoLimit = std::numeric_limits<qint64>::max();

    explicit FailingDevice(QByteArray data, qint64 readLimit = kNoLimit, qint64 writeLimit = kNoLimit)
        : m_data(std::move(data)), m_readLimit(readLimit), m_writeLimit(writeLimit)
    {
        open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    }

    void failSeeks(bool fail) { m_seeksFail = fail; }
    const QByteArray& bytes() const { return m_data; }

    bool seek(qint64 position) override
    {
        // A position equal to the size is accepted, so that a write can append.
        if (m_seeksFail || position < 0 || position > m_data.size())
            return false;
        return QIODevice::seek(position);
    }
    qint64 size() const override { return m_data.size(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // Tested before the end of data: a spent budget gives -1, plain end of data gives 0.
        if (m_read >= m_readLimit)
            return -1;
        // With 10 bytes held, a limit of 6 and 4 already read in order, a request for 5 yields 2.
        const qint64 count = std::min({maxSize, m_readLimit - m_read, qint64(m_data.size()) - pos()});
        if (count <= 0)
            return 0;
        std::memcpy(data, m_data.constData() + pos(), size_t(count));
        m_read += count;
        return count;
    }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (m_written >= m_writeLimit)
            return -1;
        const qint64 count = std::min(size, m_writeLimit - m_written);
        const qint64 at = pos();
        if (at + count > m_data.size())
            m_data.resize(at + count);
        std::memcpy(m_data.data() + at, data, size_t(count));
        m_written += count;
        return count;
    }

private:
    QByteArray m_data;
    qint64 m_readLimit;
    qint64 m_writeLimit;
    qint64 m_read = 0;
    qint64 m_written = 0;
    bool m_seeksFail = false;
};
