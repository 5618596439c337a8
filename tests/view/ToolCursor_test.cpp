// The cursor modes as the hand and the preview-rectangle tool answer them:
// a hidden cursor is blank, a shown one is the tool's own, and a show the
// window's counters forbid leaves the viewport's cursor alone.

#include "WindowTestSupport.h"

#include "view/MoveTool.h"
#include "view/PreviewRectTool.h"

#include <functional>

using namespace Tavil;
using namespace ViewTest;
using DataView::CursorHide;
using DataView::CursorRefresh;
using DataView::CursorShow;

namespace {

// Untouched means that the viewport still has the shape set just before the update.
enum class Expect { Blank, Own, Untouched };

// Bitmap cursors all report the one shape Qt::BitmapCursor, so for them the pictures are compared
// too; for a standard shape the shape alone decides.
bool sameCursor(const QCursor& a, const QCursor& b)
{
    if (a.shape() != b.shape())
        return false;
    return a.shape() != Qt::BitmapCursor || a.pixmap().toImage() == b.pixmap().toImage();
}

} // namespace

class ToolCursorTest : public WindowTest {
protected:
    void TearDown() override
    {
        // A failed assertion can leave the case with space still held, so the key is released here
        // while the window and its tool still exist.
        if (window->IsLocalToolActive())
            key(QEvent::KeyRelease, Qt::Key_Space);
        // The window lets go of the tool before the preview is destroyed, so it never holds a
        // pointer to a dead one.
        window->SetTool(nullptr);
        preview.reset();
        WindowTest::TearDown();
    }

    std::unique_ptr<DataView::PreviewRectTool> preview;
};

TEST_F(ToolCursorTest, HiddenIsBlankShownIsTheToolsOwnAndAForbiddenShowChangesNothing)
{
    const QCursor untouched(Qt::CrossCursor);
    struct Tool {
        const char* name;
        /// Makes the tool the one that gets the input; its shown cursor.
        std::function<DataView::AbstractTool*(QCursor& shown)> install;
    };
    const Tool tools[] = {
        {"hand",
         [&](QCursor& shown) -> DataView::AbstractTool* {
             window->SetTool(&tool);
             // The hand is the window's local tool and gets the input only while space is down, so
             // its cursor is read after the key press.
             key(QEvent::KeyPress, Qt::Key_Space);
             shown = window->LocalTool()->HandOpen();
             return window->LocalTool();
         }},
        {"preview rectangle",
         [&](QCursor& shown) -> DataView::AbstractTool* {
             preview = std::make_unique<DataView::PreviewRectTool>();
             window->SetTool(preview.get());
             preview->setEffectRect(IRect(100, 100, 300, 250));
             preview->setEnabled(true);
             shown = QCursor(Qt::ArrowCursor);
             return preview.get();
         }},
    };
    // With the counter hiding the cursor only CursorShow is refused; CursorRefresh still brings
    // the tool's own cursor and CursorHide still blanks it.
    const struct {
        DataView::eCursorUpdateMode mode;
        bool counterHides;
        Expect expected;
    } cases[] = {
        {CursorShow, false, Expect::Own},
        {CursorRefresh, false, Expect::Own},
        {CursorHide, false, Expect::Blank},
        {CursorShow, true, Expect::Untouched},
        {CursorRefresh, true, Expect::Own},
        {CursorHide, true, Expect::Blank},
    };
    for (const Tool& t : tools) {
        SCOPED_TRACE(t.name);
        QCursor shown;
        DataView::AbstractTool* installed = t.install(shown);
        ASSERT_TRUE(installed->IsToolCursorVisible());
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << (c.counterHides ? ", hidden by the counter" : ""));
            // This hide is undone at the end of the same round, so the next case starts from a
            // balanced counter.
            if (c.counterHides)
                window->SetToolCursorVisible(false, false);
            // The cross is neither blank nor a tool's cursor here, and setting it anew wipes the
            // result of the case before.
            view()->setCursor(untouched);
            installed->UpdateCursor(c.mode);
            const QCursor now = view()->cursor();
            switch (c.expected) {
            case Expect::Blank: EXPECT_EQ(now.shape(), Qt::BlankCursor); break;
            case Expect::Own: EXPECT_TRUE(sameCursor(now, shown)); break;
            case Expect::Untouched: EXPECT_EQ(now.shape(), untouched.shape()); break;
            }
            if (c.counterHides)
                window->SetToolCursorVisible(true, false);
        }
        // The hand has to give the input back before the next tool is installed.
        if (window->IsLocalToolActive())
            key(QEvent::KeyRelease, Qt::Key_Space);
    }
}
