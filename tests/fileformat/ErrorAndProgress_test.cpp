/*
 * Checks how a codec's failure reaches its caller. ProgressHelper turns a cancel request into a
 * thrown FileFormatError, and GuardedCodecCall turns what its body throws into a false return, an
 * error text and, if asked, a critical log line. The tests call these pieces directly with made-up
 * bodies and progress data, so no image file is read, and each test builds its own objects.
 */
#include "fileformat/CodecGuard.h"
#include "fileformat/FileFormatError.h"
#include "fileformat/ProgressHelper.h"

#include "tests/support/CriticalLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

using namespace Tavil::Document::FileFormat;
using Tavil::DataStorage::ProgressData;

TEST(FileFormatError, EightBitTextIsReadAsLatin1)
{
    // The byte E9 is é in Latin-1, and C3 A9 is the same letter in UTF-8. Taken as UTF-8, a lone
    // E9 is an incomplete sequence and would not give this text.
    const FileFormatError error("Bogus marker \xe9");
    EXPECT_EQ(error.Message(), QString::fromUtf8("Bogus marker \xc3\xa9"));
}

TEST(ProgressHelper, NullProgressCountsNothingAndNeverCancels)
{
    ProgressHelper helper(nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_NO_THROW(helper.NextStep());
}

TEST(ProgressHelper, CountsEachStepUntilCancelled)
{
    ProgressData progress;
    progress.total = 10;
    ProgressHelper helper(&progress);
    helper.NextStep();
    helper.NextStep();
    EXPECT_EQ(progress.current.load(), 2);
    progress.cancel();
    try {
        helper.NextStep();
        FAIL() << "no cancel";
    } catch (const FileFormatError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Canceled by user"));
    }
    EXPECT_EQ(progress.current.load(), 2); // the cancelled step is not counted
}

TEST(ProgressHelper, CancelBeforeTheFirstStepThrowsAtOnce)
{
    ProgressData progress;
    progress.total = 4;
    progress.cancel();
    ProgressHelper helper(&progress);
    EXPECT_THROW(helper.NextStep(), FileFormatError);
    EXPECT_EQ(progress.current.load(), 0);
    EXPECT_EQ(progress.doneFraction(), 0.0);
}

TEST(CodecGuard, EveryFailureBecomesFalseWithTextAndLogLine)
{
    struct Case {
        const char* name;
        std::function<bool()> body;
        const char* text;
    };
    // Only the FileFormatError passes its own text on; the logic_error's "no tile memory" is
    // replaced by the general text. The thrown 7 has no std::exception base, so it needs a
    // catch-all handler.
    const Case cases[] = {
        {"file-layer error", [] () -> bool { throw FileFormatError(QStringLiteral("Read error!")); }, "Read error!"},
        {"out of memory", [] () -> bool { throw std::bad_alloc(); }, "Unknown exception"},
        {"tile storage exhausted", [] () -> bool { throw std::logic_error("no tile memory"); }, "Unknown exception"},
        {"foreign value", [] () -> bool { throw 7; }, "Unknown exception"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new log for each case, so the one expected line cannot be mixed with lines of the case
        // before.
        TestSupport::CriticalLog log;
        QString errorText;
        EXPECT_FALSE(GuardedCodecCall(errorText, "FakeCodec::LoadPlane", GuardLog::Critical, c.body));
        EXPECT_EQ(errorText, QString::fromLatin1(c.text));
        EXPECT_EQ(log.lines(),
                  QStringList{QStringLiteral("FakeCodec::LoadPlane() : exception caught %1\n").arg(QString::fromLatin1(c.text))})
            << qPrintable(log.joined());
    }
}

TEST(CodecGuard, SuccessPassesThroughAndSilentFailuresLogNothing)
{
    TestSupport::CriticalLog log;
    // The old text tells an untouched string from a cleared one: success must leave it as it was.
    QString errorText = QStringLiteral("old");
    EXPECT_TRUE(GuardedCodecCall(errorText, "FakeCodec::CanLoadFile", GuardLog::Silent, [] { return true; }));
    EXPECT_EQ(errorText, QStringLiteral("old"));
    EXPECT_FALSE(GuardedCodecCall(errorText, "FakeCodec::CanLoadFile", GuardLog::Silent,
                                  [] () -> bool { throw FileFormatError(QStringLiteral("Seek error!")); }));
    EXPECT_EQ(errorText, QStringLiteral("Seek error!"));
    EXPECT_TRUE(log.lines().isEmpty()) << qPrintable(log.joined());
}
