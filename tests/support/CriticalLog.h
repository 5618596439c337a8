#pragma once
// Collects the critical lines the program logs while a test runs.

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace TestSupport {

/// Captures every critical line logged, from any thread, while it lives;
/// other message types pass to the handler that was installed before.
/// Instances nest: the innermost one collects.
class CriticalLog {
public:
    CriticalLog();
    ~CriticalLog();
    CriticalLog(const CriticalLog&) = delete;
    CriticalLog& operator=(const CriticalLog&) = delete;

    /// The lines so far, each as logged (trailing newline included).
    QStringList lines() const;
    /// How many lines equal `line`.
    int count(const QString& line) const;
    bool contains(const QString& line) const { return count(line) > 0; }
    bool containsPrefix(const QString& prefix) const;
    /// All lines joined by '|', for failure messages.
    QString joined() const;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
    CriticalLog* m_outer = nullptr;
};

} // namespace TestSupport
