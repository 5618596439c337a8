// Thumbnails of the program's registry in silent mode: a file whose decode
// would exceed the thumbnail pixel budget is given up like an unreadable
// one, before anything is allocated for it, and no box is shown.

#include "FileFormatTestSupport.h"
#include "PngHeaderFixture.h"
#include "RegistryTestSupport.h"

#include "fileformat/FileFormatManager.h"
#include "fileformat/FileFormatTexts.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace FileFormatTest;

namespace {

TEST(ThumbnailCap, DecodesAboveTheBudgetAreRefusedBySizeCheck)
{
    BoxRecorder boxes;
    QTemporaryDir dir;
    FileFormatManager registry;
    registry.SetSilentMode(true);
    // PNG thumbnails decode at most 8 times reduced: 8192 × 8192 after
    // reduction is exactly the budget.
    struct Case {
        const char* name;
        quint32 width, height;
        bool tooLarge;
    };
    const Case cases[] = {
        {"a declared 100000 x 100000", 100000, 100000, true},
        {"one reduced pixel row above the budget", 65536, 65544, true},
        {"exactly the budget", 65536, 65536, false},
        {"a panorama well inside it", 400000, 8000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("huge.png"));
        ASSERT_TRUE(writePngHeaderOnly(path, c.width, c.height));
        QImage image;
        EXPECT_FALSE(registry.LoadThumbnail(path, image, 96, nullptr)) << "the pixel data is missing anyway";
        EXPECT_EQ(registry.LastErrorText() == FileFormatText("Image is too large!"), c.tooLarge)
            << qPrintable(registry.LastErrorText());
        EXPECT_TRUE(image.isNull());
    }
    EXPECT_TRUE(boxes.boxes.isEmpty());
}

} // namespace
