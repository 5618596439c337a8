#pragma once
// Runs another program from a test without QProcess.
//
// QProcess starts its child with a vfork-like clone: until it execs, the
// child runs in the test's memory, and ThreadSanitizer's hooks called there
// write into the runtime's records of the calling thread. The test then
// reports races that never happened. posix_spawn is known to the runtime.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/types.h>

namespace TestSupport {

class ChildProcess {
public:
    ChildProcess() = default;
    /// A child still running is killed and reaped.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    /// Starts `program` (searched on PATH) with its standard output and error
    /// kept in files. False if it could not be started; a process starts once.
    bool start(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

    pid_t processId() const { return m_pid; }
    bool running();
    /// Waits until the child ends; false if it still runs after `milliseconds`.
    bool waitForExit(int milliseconds);
    /// Exited by itself (not by a signal) with this code.
    bool exitedNormally() const { return m_exited; }
    int exitCode() const { return m_exitCode; }

    QByteArray standardOutput() const;
    QByteArray standardError() const;

private:
    bool reap(bool block);

    QTemporaryDir m_outputs;
    pid_t m_pid = -1;
    bool m_ended = false;
    bool m_exited = false;
    int m_exitCode = -1;
};

/// Runs a tool to its end (at most 60 s). True if it exited normally with
/// code 0; its standard output goes to `output` when given.
bool runTool(const QString& program, const QStringList& arguments, QString* output = nullptr);

} // namespace TestSupport
