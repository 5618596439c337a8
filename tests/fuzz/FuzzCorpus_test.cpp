// Replays the committed corpus (tests/fuzz/corpus/<reader>/: files that once
// crashed, hung or ran out in a reader) through each reader's fuzz target in
// a child process: every file must end by itself, within the limits.

#include "tests/fuzz/hostile/ChildRun.h"

#include <QDir>
#include <QDirIterator>

#include <gtest/gtest.h>

namespace {

TEST(FuzzCorpus, EveryCommittedCaseEndsCleanlyInItsReader)
{
    const struct {
        const char* reader;
        const char* program;
    } targets[] = {
        {"jpeg", LUMBRA_FUZZ_JPEG}, {"png", LUMBRA_FUZZ_PNG}, {"bmp", LUMBRA_FUZZ_BMP},
        {"tiff", LUMBRA_FUZZ_TIFF}, {"exif", LUMBRA_FUZZ_EXIF}, {"icc", LUMBRA_FUZZ_ICC},
        {"zip", LUMBRA_FUZZ_ZIP},
    };
    const QDir corpus(QStringLiteral("tests/fuzz/corpus"));
    ASSERT_TRUE(corpus.exists()) << "run from the source folder";
    for (const auto& target : targets) {
        QDirIterator files(corpus.filePath(QString::fromLatin1(target.reader)), QDir::Files);
        while (files.hasNext()) {
            const QString path = files.next();
            SCOPED_TRACE(path.toStdString());
            const ChildRun::Result child =
                ChildRun::run(QString::fromLocal8Bit(target.program), {path}, ChildRun::hostileFileLimits());
            EXPECT_TRUE(child.clean()) << child.describe().toStdString();
        }
    }
}

/// The runner tells a clean end from every way a reader can fail.
TEST(FuzzCorpus, TheChildRunnerTellsHowAChildEnded)
{
    ChildRun::Limits limits;
    limits.timeoutSeconds = 1;
    const struct {
        const char* name;
        QStringList arguments;
        bool clean;
        int signal;
        bool timedOut;
    } cases[] = {
        {"ends by itself", {"-c", "exit 0"}, true, 0, false},
        {"fails", {"-c", "exit 3"}, false, 0, false},
        {"crashes", {"-c", "kill -SEGV $$"}, false, 11, false},
        {"hangs", {"-c", "exec sleep 30"}, false, 9, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ChildRun::Result child = ChildRun::run(QStringLiteral("/bin/sh"), c.arguments, limits);
        EXPECT_TRUE(child.started);
        EXPECT_EQ(child.clean(), c.clean) << child.describe().toStdString();
        EXPECT_EQ(child.signal, c.signal);
        EXPECT_EQ(child.timedOut, c.timedOut);
    }
}

} // namespace
