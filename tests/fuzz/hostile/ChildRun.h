#pragma once
// Runs a reader program in a child process (fork, then exec at once: the
// test process has threads) with a memory limit and a time-out, and tells
// how it ended. The time-out only catches hangs; nothing here measures speed.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ChildRun {

struct Limits {
    /// Address-space limit of the child (RLIMIT_AS); 0 for none.
    quint64 addressSpaceBytes = 0;
    /// The child is killed once its resident memory passes this; 0 for none.
    quint64 residentBytes = 0;
    int timeoutSeconds = 60;
};

/// 512 MB of address space in a plain build. Under the sanitizers the
/// shadow memory alone reserves terabytes of address space: there the
/// resident memory is watched instead, with room for their overhead.
Limits hostileFileLimits();

struct Result {
    bool started = false;
    bool exited = false;     ///< ended by itself (exit status valid)
    int exitStatus = -1;
    int signal = 0;          ///< the signal that ended it, 0 if none
    bool timedOut = false;   ///< killed at the time-out
    bool overMemory = false; ///< killed for its resident memory
    quint64 peakResidentKb = 0;
    double seconds = 0;
    QByteArray out;
    QByteArray err;

    /// Ended by itself with status 0.
    bool clean() const { return exited && exitStatus == 0; }
    /// How it ended, with the tail of its error output, for failure messages.
    QString describe() const;
};

Result run(const QString& program, const QStringList& arguments, const Limits& limits);

} // namespace ChildRun
