/*
 * Feeds message types and texts to the logger and compares what reaches standard error with what
 * reaches the log file. A TestHome supplies the folder for the log and a StderrCapture collects
 * the printed text, so both must exist before the message is sent. The option mask and Qt's
 * message handler are process-wide, hence tests that change them in this process save and restore
 * them. Fatal messages end the process and therefore run inside EXPECT_DEATH, in a child process;
 * its log file remains readable for the parent.
 */
#include "appframework/TavilLogger.h"

#include "StderrCapture.h"
#include "TestHome.h"

#include <QFile>
#include <QObject>
#include <QRegularExpression>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Name, build text without "version ", local ISO date and time.
const QString kPrefix = QStringLiteral(R"(Lumbra 8\.6\.1529\.4374 \d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2})");

// The pattern is anchored at both ends, so one stray character or second line fails the match. The
// expected text is escaped because it holds characters such as "[" and "%s"; the date is checked
// for its form, not its value.
bool matchesLine(const QByteArray& actual, const QString& typeAndMessage)
{
    const QRegularExpression re(QRegularExpression::anchoredPattern(kPrefix + QRegularExpression::escape(typeAndMessage)));
    return re.match(QString::fromUtf8(actual)).hasMatch();
}

struct LineCase
{
    // A plain int, since the cases include numbers outside Qt's message types.
    int type;
    const char* message;
    const char* written; // type text and message as they follow the date
};

TEST(TavilLogger, WritesOneLineToFileAndStandardError)
{
    // Unknown types are written with their number, and percent signs in a message are not taken as
    // format codes. The split literal keeps the "e" from being read as a further digit of the hex
    // escape before it.
    const LineCase cases[] = {
        {2, "x\n", " C: x\n"},
        {5, "m", "U[5] :m"},
        {-1, "neg", "U[-1] :neg"},
        {2, "100% done, %s and %d stay", " C: 100% done, %s and %d stay"},
        {2, "Gr\xC3\xBC\xC3\x9F" "e", " C: Gr\xC3\xBC\xC3\x9F" "e"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.message);
        TestHome home;
        StderrCapture err;
        TavilLogger::tavilMessageOutput(c.type, c.message);
        const QByteArray printed = err.text();
        const QString written = QString::fromUtf8(c.written);
        EXPECT_TRUE(matchesLine(printed, written)) << printed.constData();
        // The file gets one line end more than standard error, even if the message brings its own:
        // "x\n" ends in two. Equality also means that both outputs carry the same time.
        EXPECT_EQ(home.log(), printed + "\n");
    }
}

TEST(TavilLogger, AppendsToAnExistingLog)
{
    TestHome home;
    StderrCapture err;
    TavilLogger::tavilMessageOutput(2, "first");
    TavilLogger::tavilMessageOutput(2, "second");
    const QList<QByteArray> lines = home.log().split('\n');
    // Two lines ending in a line feed split into three pieces, the last one empty.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(matchesLine(lines[0], QStringLiteral(" C: first")));
    EXPECT_TRUE(matchesLine(lines[1], QStringLiteral(" C: second")));
    EXPECT_TRUE(lines[2].isEmpty());
}

TEST(TavilLogger, DebugInfoAndWarningWriteNothing)
{
    // Qt's numbers for debug, warning and info. The log file must not even be created for them.
    for (int type : {0, 1, 4}) {
        SCOPED_TRACE(type);
        TestHome home;
        StderrCapture err;
        TavilLogger::tavilMessageOutput(type, "quiet");
        EXPECT_TRUE(err.text().isEmpty());
        EXPECT_FALSE(QFile::exists(home.logPath()));
    }
}

TEST(TavilLogger, MaskWithoutCriticalSilencesCriticalOnly)
{
    const TavilLogger::Options saved = TavilLogger::getMask();
    EXPECT_EQ(saved.toInt(), 7);
    TestHome home;
    StderrCapture err;
    // Critical is left out of the mask. Type 7 has no bit of its own among these options and is
    // still written.
    TavilLogger::setMask(TavilLogger::LogDebug | TavilLogger::LogWarning);
    TavilLogger::tavilMessageOutput(2, "hidden");
    TavilLogger::tavilMessageOutput(7, "other");
    TavilLogger::setMask(saved);
    EXPECT_TRUE(matchesLine(err.text(), QStringLiteral("U[7] :other")));
    EXPECT_TRUE(home.log().endsWith("U[7] :other\n"));
}

TEST(TavilLogger, InstalledHandlerPassesToolkitMessages)
{
    TestHome home;
    StderrCapture err;
    // Passing null returns the handler in place and sets the default one, so the old handler can
    // be put back at the end.
    const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    TavilLogger::install();
    qInfo("info %d", 1);
    qDebug("debug");
    qWarning("warning");
    qCritical("critical \xC3\xA9 %s", "arg");
    qInstallMessageHandler(previous);
    // Since the match covers the whole captured text, it also shows that the other three calls
    // printed nothing.
    EXPECT_TRUE(matchesLine(err.text(), QString::fromUtf8(" C: critical \xC3\xA9 arg")));
}

TEST(TavilLogger, UnwritableFolderStillReachesStandardError)
{
    TestHome home;
    // Set after TestHome, so the log path now lies in a folder that does not exist. The logger
    // must neither create it nor lose the message.
    qputenv("HOME", (home.path() + QStringLiteral("/missing/folder")).toUtf8());
    StderrCapture err;
    TavilLogger::tavilMessageOutput(2, "kept");
    EXPECT_TRUE(matchesLine(err.text(), QStringLiteral(" C: kept")));
    EXPECT_FALSE(QFile::exists(home.path() + QStringLiteral("/missing")));
}

TEST(TavilLoggerDeathTest, FatalLinesAreOnDiskBeforeTheAbort)
{
    struct FatalCase
    {
        int type;
        const char* message;
    };
    // Besides type 3, messages about a failed connect are raised to fatal whatever their type: the
    // debug, warning and critical cases all end as " F: ".
    const FatalCase cases[] = {
        {3, "broken invariant"},
        {1, "Object::connect: No such signal"},
        {0, "QObject::connect: No such slot"},
        {2, "QObject::connect: Cannot queue arguments"},
    };
    for (const FatalCase& c : cases) {
        SCOPED_TRACE(c.message);
        TestHome home;
        // The empty pattern accepts any output; what counts is the file the child leaves behind,
        // which must be complete before it aborts.
        EXPECT_DEATH(TavilLogger::tavilMessageOutput(c.type, c.message), "");
        const QByteArray log = home.log();
        // Drops the final line feed, which the anchored pattern would reject.
        EXPECT_TRUE(matchesLine(log.chopped(1), QStringLiteral(" F: ") + QString::fromUtf8(c.message))) << log.constData();
    }
}

TEST(TavilLoggerDeathTest, FatalAbortsWithoutCriticalMaskOrLogFolder)
{
    TestHome home;
    const TavilLogger::Options saved = TavilLogger::getMask();
    // Neither this mask nor, further down, a missing folder may keep a fatal message from being
    // printed and ending the process.
    TavilLogger::setMask(TavilLogger::LogDebug);
    EXPECT_DEATH(TavilLogger::tavilMessageOutput(3, "masked"), " F: masked");
    TavilLogger::setMask(saved);
    EXPECT_TRUE(home.log().endsWith(" F: masked\n"));

    qputenv("HOME", (home.path() + QStringLiteral("/missing")).toUtf8());
    EXPECT_DEATH(TavilLogger::tavilMessageOutput(3, "no folder"), " F: no folder");
}

TEST(TavilLoggerDeathTest, ToolkitFatalsAndFailedConnectionsEndTheProgram)
{
    TestHome home;
    // The SIGNAL and SLOT macros are resolved at run time, so the wrong name compiles and Qt
    // reports it as a message, which the installed handler turns into a fatal one.
    EXPECT_DEATH(
        {
            TavilLogger::install();
            QObject object;
            QObject::connect(&object, SIGNAL(noSuchSignal()), &object, SLOT(deleteLater()));
        },
        " F: QObject::connect: No such signal");
    EXPECT_TRUE(home.log().contains(" F: QObject::connect: No such signal")) << home.log().constData();

    EXPECT_DEATH(
        {
            TavilLogger::install();
            qFatal("invariant %d broken", 7);
        },
        " F: invariant 7 broken");
}

TEST(TavilLogger, LinesOfTwoThreadsNeverInterleave)
{
    TestHome home;
    StderrCapture err;
    constexpr int kLines = 200;
    const QByteArray longText(300, 'a');
    // A message is a tag, 300 letters and a number, long enough for a mix-up of two threads to
    // show. The temporary byte array lives until the call returns.
    auto writer = [&](char tag) {
        for (int i = 0; i < kLines; ++i)
            TavilLogger::tavilMessageOutput(2, (QByteArray(1, tag) + longText + QByteArray::number(i)).constData());
    };
    std::thread first(writer, 'P');
    std::thread second(writer, 'Q');
    first.join();
    second.join();

    const QList<QByteArray> lines = home.log().split('\n');
    // 2 × 200 lines and the empty piece after the last line feed: 401. A lost or split line
    // changes this number.
    ASSERT_EQ(lines.size(), 2 * kLines + 1);
    const QRegularExpression whole(QRegularExpression::anchoredPattern(kPrefix + QStringLiteral(" C: [PQ]a{300}\\d+")));
    int count[2] = {0, 0};
    for (int i = 0; i < 2 * kLines; ++i) {
        ASSERT_TRUE(whole.match(QString::fromUtf8(lines[i])).hasMatch()) << i << ": " << lines[i].constData();
        // Counts per thread, so that lines lost by one cannot be made up by the other.
        ++count[lines[i].contains(" C: P") ? 0 : 1];
    }
    EXPECT_EQ(count[0], kLines);
    EXPECT_EQ(count[1], kLines);
}

} // namespace
