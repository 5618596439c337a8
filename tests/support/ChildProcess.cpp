/*
 * Spawns a program with posix_spawnp, sends its two output streams to files in a temporary
 * directory and learns of its end by polling waitpid. start() records the pid; running() and
 * waitForExit() go through reap(), which stores the exit status. exitedNormally() and exitCode()
 * therefore hold the result only after one of those calls has seen the child end.
 */
#include "tests/support/ChildProcess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

namespace TestSupport {

namespace {

/// NUL-terminated copies of a list of strings, and the pointer array exec wants.
class ArgumentVector {
public:
    explicit ArgumentVector(const QStringList& strings)
    {
        for (const QString& s : strings)
            m_storage.push_back(s.toLocal8Bit());
        // The pointers lead into the buffers of m_storage, so they are valid only while this
        // object lives and m_storage stays unchanged.
        for (QByteArray& s : m_storage)
            m_pointers.push_back(s.data());
        m_pointers.push_back(nullptr);
    }
    char* const* data() { return m_pointers.data(); }

private:
    std::vector<QByteArray> m_storage;
    std::vector<char*> m_pointers;
};

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

ChildProcess::~ChildProcess()
{
    // running() reaps a child that has just ended, so the kill goes only to a pid that has not
    // been reaped and cannot have been reused.
    if (running()) {
        ::kill(m_pid, SIGKILL);
        reap(true);
    }
}

bool ChildProcess::start(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    // m_pid stays set after the child ends, which refuses a second start; a failed spawn leaves it
    // at -1, so another try is allowed.
    if (m_pid > 0 || !m_outputs.isValid())
        return false;
    ArgumentVector argv(QStringList{program} + arguments);
    QStringList pairs;
    for (const QString& name : environment.keys())
        pairs.append(name + QLatin1Char('=') + environment.value(name));
    ArgumentVector envp(pairs);

    const QByteArray out = QFile::encodeName(m_outputs.filePath(QStringLiteral("stdout")));
    const QByteArray err = QFile::encodeName(m_outputs.filePath(QStringLiteral("stderr")));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv.data()[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return false;
    m_pid = pid;
    return true;
}

bool ChildProcess::reap(bool block)
{
    int status = 0;
    pid_t done;
    do
        done = ::waitpid(m_pid, &status, block ? 0 : WNOHANG);
    while (done < 0 && errno == EINTR);
    // With WNOHANG, waitpid returns 0 while the child still runs, which ends here as false.
    if (done != m_pid)
        return false;
    m_exited = WIFEXITED(status);
    // A child killed by a signal has no exit code and keeps -1.
    m_exitCode = m_exited ? WEXITSTATUS(status) : -1;
    m_ended = true;
    return true;
}

bool ChildProcess::running()
{
    return m_pid > 0 && !m_ended && !reap(false);
}

bool ChildProcess::waitForExit(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (running()) {
        // The child is polled before the clock is read, so a limit of 0 still makes one check.
        if (clock.elapsed() >= milliseconds)
            return false;
        QThread::msleep(10);
    }
    return true;
}

QByteArray ChildProcess::standardOutput() const
{
    return readAll(m_outputs.filePath(QStringLiteral("stdout")));
}

QByteArray ChildProcess::standardError() const
{
    return readAll(m_outputs.filePath(QStringLiteral("stderr")));
}

bool runTool(const QString& program, const QStringList& arguments, QString* output)
{
    ChildProcess tool;
    // On a timeout the destructor of tool kills the child.
    if (!tool.start(program, arguments) || !tool.waitForExit(60000))
        return false;
    if (!tool.exitedNormally() || tool.exitCode() != 0)
        return false;
    if (output)
        *output = QString::fromUtf8(tool.standardOutput());
    return true;
}

} // namespace TestSupport
