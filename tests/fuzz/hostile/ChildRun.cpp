/*
 * Runs a program in a forked child, gathers its standard output and error output through two
 * pipes, and kills it when it runs too long or holds too much memory. The loop in run() does all
 * of this on the calling thread: it waits briefly for output, empties the pipes, tries to reap the
 * child, and only then measures it and judges the limits. A kill does not end the loop, which goes
 * on until the child is reaped. The Result filled on the way is what describe() turns into a
 * message.
 */
#include "tests/fuzz/hostile/ChildRun.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ChildRun {

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

/// VmRSS of a running process in kB; 0 when it cannot be read.
quint64 residentKb(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toULongLong();
    // A child that has exited but is not yet reaped has no VmRSS line and ends here; run() keeps a
    // maximum, so the 0 does no harm.
    return 0;
}

/// Reads what the pipe holds now; false at its end.
bool drain(int fd, QByteArray& into)
{
    char buffer[4096];
    // Reads until the pipe is empty, so the descriptor must be non-blocking: otherwise the last
    // read would wait for a silent child.
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            // Keep the head and the tail of a flood of output.
            if (into.size() < (1 << 20))
                into.append(buffer, n);
            // Reading goes on when nothing more is stored, or a talkative child would block on a
            // full pipe.
            continue;
        }
        if (n == 0)
            return false;
        // An empty or interrupted pipe is still open and is tried again later; another error
        // counts as its end.
        return errno == EINTR || errno == EAGAIN;
    }
}

} // namespace

Limits hostileFileLimits()
{
    Limits limits;
    if (kSanitized)
        limits.residentBytes = 2048ull << 20;
    else
        limits.addressSpaceBytes = 512ull << 20;
    return limits;
}

QString Result::describe() const
{
    // The time-out and memory cases come before the signal, because both end in SIGKILL and would
    // otherwise read as "killed by signal 9".
    QString text;
    if (!started)
        text = QStringLiteral("did not start");
    else if (timedOut)
        text = QStringLiteral("hung: killed at the time-out");
    else if (overMemory)
        text = QStringLiteral("killed at %1 MB resident").arg(peakResidentKb / 1024);
    else if (signal)
        text = QStringLiteral("killed by signal %1").arg(signal);
    else
        text = QStringLiteral("exit status %1").arg(exitStatus);
    text += QStringLiteral(" after %1 s, peak %2 MB").arg(seconds, 0, 'f', 1).arg(peakResidentKb / 1024);
    const QByteArray tail = err.right(2000);
    if (!tail.isEmpty())
        text += QStringLiteral("\n--- its error output (tail) ---\n") + QString::fromLocal8Bit(tail);
    return text;
}

Result run(const QString& program, const QStringList& arguments, const Limits& limits)
{
    Result result;
    // Everything the child needs is made before the fork: after it, only
    // calls that are safe in a copy of a threaded process are made.
    std::vector<QByteArray> storage;
    storage.push_back(QFile::encodeName(program));
    for (const QString& argument : arguments)
        storage.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    // The pointers lead into the arrays in storage, which must neither grow nor change until execv
    // has used them.
    for (QByteArray& item : storage)
        argv.push_back(item.data());
    argv.push_back(nullptr);

    int outPipe[2];
    int errPipe[2];
    // The pipe ends close themselves at exec, while the copies made by dup2 lose the flag and stay
    // open as the child's streams.
    if (pipe2(outPipe, O_CLOEXEC) != 0)
        return result;
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        return result;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        // Set between fork and exec, the limit binds the child alone and carries over into the new
        // program.
        if (limits.addressSpaceBytes) {
            const rlimit space{limits.addressSpaceBytes, limits.addressSpaceBytes};
            setrlimit(RLIMIT_AS, &space);
        }
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        execv(argv[0], argv.data());
        // Reached only when execv fails, so a missing program shows as started with exit status
        // 127. _exit skips the exit handlers and stream buffers copied from the parent.
        _exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    if (pid < 0) {
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        return result;
    }
    result.started = true;
    fcntl(outPipe[0], F_SETFL, O_NONBLOCK);
    fcntl(errPipe[0], F_SETFL, O_NONBLOCK);

    bool outOpen = true;
    bool errOpen = true;
    int status = 0;
    rusage usage{};
    bool reaped = false;
    while (!reaped) {
        // poll ignores a negative descriptor. A closed pipe left in the set would report its
        // hang-up at once and make the loop spin.
        pollfd fds[2] = {{outOpen ? outPipe[0] : -1, POLLIN, 0}, {errOpen ? errPipe[0] : -1, POLLIN, 0}};
        poll(fds, 2, 50);
        if (outOpen)
            outOpen = drain(outPipe[0], result.out);
        if (errOpen)
            errOpen = drain(errPipe[0], result.err);
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) {
            reaped = true;
            break;
        }
        const quint64 resident = residentKb(pid);
        result.peakResidentKb = std::max(result.peakResidentKb, resident);
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The count is in kB and the limit in bytes: 2048 MB is passed at 2097153 kB. The flags
        // keep a kill from being repeated for the same cause while the child is not yet reaped.
        if (limits.residentBytes && resident * 1024 > limits.residentBytes && !result.overMemory) {
            result.overMemory = true;
            kill(pid, SIGKILL);
        } else if (elapsed > limits.timeoutSeconds && !result.timedOut && !result.overMemory) {
            result.timedOut = true;
            kill(pid, SIGKILL);
        }
    }
    // The rest of the output: with the child gone, each pipe reads to its end.
    while (outOpen)
        outOpen = drain(outPipe[0], result.out);
    while (errOpen)
        errOpen = drain(errPipe[0], result.err);
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The kernel's own peak, in kB on Linux, also covers short spikes between two samples.
    result.peakResidentKb = std::max<quint64>(result.peakResidentKb, quint64(usage.ru_maxrss));
    if (WIFEXITED(status)) {
        // A child that exits by itself just after a limit was judged still counts as killed, so
        // clean() is false whatever its status.
        result.exited = !result.timedOut && !result.overMemory;
        result.exitStatus = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    return result;
}

} // namespace ChildRun
