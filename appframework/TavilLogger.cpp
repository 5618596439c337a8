/*
 * Writes toolkit messages to the log file and standard error. A message comes in through
 * qtMessageAdapter to tavilMessageOutput, typeText turns it into the text to write or into an
 * empty string that drops it, and writeLine adds the heading and writes. A fatal message aborts
 * only after that, so its line is already out. The mask is shared by all threads and therefore
 * atomic; the lock covers only the writing.
 */
#include "appframework/TavilLogger.h"

#include "appframework/AppVars.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

// These follow the toolkit's message type numbers, which are not in order of severity: info comes
// after fatal, so test for equality, never with less-than.
constexpr int kDebug = 0;
constexpr int kWarning = 1;
constexpr int kCritical = 2;
constexpr int kFatal = 3;
constexpr int kInfo = 4;

std::atomic<int> g_mask{int(TavilLogger::LogDebug | TavilLogger::LogCritical | TavilLogger::LogWarning)};

// Recursive: building the line must not deadlock should it raise a message itself.
std::recursive_mutex& writeLock()
{
    static std::recursive_mutex lock;
    return lock;
}

bool isConnectFailure(const QString& message)
{
    // Qt 4 reported "Object::connect", Qt 6 reports "QObject::connect".
    return message.startsWith(QLatin1String("Object::connect"))
        || message.startsWith(QLatin1String("QObject::connect"));
}

QString typeText(int type, bool fatal, const QString& message)
{
    // Checked before the mask, so clearing LogCritical cannot silence a message that is about to
    // abort the program.
    if (fatal)
        return QStringLiteral(" F: ") + message;
    switch (type) {
    case kDebug:
    case kWarning:
    case kInfo:
        return {};
    case kCritical:
        if (TavilLogger::getMask().testFlag(TavilLogger::LogCritical))
            return QStringLiteral(" C: ") + message;
        return {};
    default:
        return QStringLiteral("U[") + QString::number(type) + QStringLiteral("] :") + message;
    }
}

void writeLine(const QString& text)
{
    QString buildRev = Tavil::AppVars::applicationBuildRev();
    buildRev.remove(QStringLiteral("version "));
    const QString line = Tavil::AppVars::applicationName() + QLatin1Char(' ') + buildRev + QLatin1Char(' ')
        + QDateTime::currentDateTime().toString(Qt::ISODate) + text;
    const QByteArray bytes = line.toUtf8();

    std::lock_guard<std::recursive_mutex> guard(writeLock());
    // Opened and closed for each line; if opening fails, the line still goes to standard error.
    QFile file(QDir::homePath() + QStringLiteral("/TAVIL.log"));
    if (file.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Text)) {
        file.write(bytes);
        file.write("\n", 1);
    }
    // Plain bytes, never a format: percent signs stay as they are.
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
    file.close();
}

void qtMessageAdapter(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // The temporary UTF-8 bytes live until the call returns, so the handler must not keep the
    // pointer.
    TavilLogger::tavilMessageOutput(int(type), message.toUtf8().constData());
}

} // namespace

void TavilLogger::tavilMessageOutput(int type, const char* message)
{
    const QString text = QString::fromUtf8(message);
    const bool fatal = type == kFatal || isConnectFailure(text);
    const QString written = typeText(type, fatal, text);
    if (!written.isEmpty())
        writeLine(written);
    if (fatal)
        std::abort();
}

void TavilLogger::install()
{
    qInstallMessageHandler(qtMessageAdapter);
}

TavilLogger::Options TavilLogger::getMask()
{
    return Options::fromInt(g_mask.load());
}

void TavilLogger::setMask(Options mask)
{
    g_mask.store(mask.toInt());
}
