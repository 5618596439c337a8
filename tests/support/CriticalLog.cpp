/*
 * Installs a Qt message handler while an instance lives and stores critical messages in the
 * innermost instance. One mutex guards the pointer to that instance and the line lists. Instances
 * must be destroyed in reverse order of construction, because each destructor puts back the
 * handler and the instance its constructor found.
 */
#include "tests/support/CriticalLog.h"

#include <mutex>

namespace TestSupport {

namespace {

std::mutex& logMutex()
{
    static std::mutex m;
    return m;
}

CriticalLog*& currentLog()
{
    static CriticalLog* log = nullptr;
    return log;
}

} // namespace

CriticalLog::CriticalLog()
{
    std::lock_guard guard(logMutex());
    m_outer = currentLog();
    currentLog() = this;
    m_previous = qInstallMessageHandler(&CriticalLog::handle);
}

CriticalLog::~CriticalLog()
{
    std::lock_guard guard(logMutex());
    qInstallMessageHandler(m_previous);
    currentLog() = m_outer;
}

// Returns a copy made under the lock. count(), containsPrefix() and joined() search such copies
// and must not hold the mutex themselves, as it is not recursive.
QStringList CriticalLog::lines() const
{
    std::lock_guard guard(logMutex());
    return m_lines;
}

int CriticalLog::count(const QString& line) const
{
    return static_cast<int>(lines().count(line));
}

bool CriticalLog::containsPrefix(const QString& prefix) const
{
    for (const QString& line : lines())
        if (line.startsWith(prefix))
            return true;
    return false;
}

QString CriticalLog::joined() const
{
    return lines().join(QLatin1Char('|'));
}

void CriticalLog::handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    QtMessageHandler previous = nullptr;
    {
        std::lock_guard guard(logMutex());
        CriticalLog* log = currentLog();
        // A captured critical line stops here and does not reach the previous handler.
        if (type == QtCriticalMsg && log) {
            log->m_lines.append(message);
            return;
        }
        previous = log ? log->m_previous : nullptr;
    }
    if (previous)
        previous(type, context, message);
}

} // namespace TestSupport
