// The print dialog's page view: page layout, positions, hit codes, drags and
// painting.

#include "appframework/TavilPagePreview.h"

#include "AppRun.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Builds the event as Qt would: a move names no causing button but reports the left one as held,
// and a release no longer reports it as held.
void send(QWidget& w, QEvent::Type type, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), w.mapToGlobal(QPointF(at)), button, held, mods);
    QApplication::sendEvent(&w, &event);
}

void drag(QWidget& w, QPoint from, QPoint by)
{
    send(w, QEvent::MouseButtonPress, from);
    send(w, QEvent::MouseMove, from + by);
    send(w, QEvent::MouseButtonRelease, from + by);
}

// A 400 x 400 page at (3, 3) with a red 200 x 100 picture, 100 x 50 pixels
// at (103, 103).
struct View
{
    // Must stay the first member: widgets need the application object to exist, and members are
    // destroyed in reverse order, so it also goes last.
    AppRun run;
    QImage picture{200, 100, QImage::Format_RGB32};
    TavilPagePreview view;
    View()
    {
        picture.fill(Qt::red);
        // The page keeps a 3-pixel border on each side: 406 − 6 = 400.
        view.resize(406, 406);
        view.setMouseTracking(true);
        view.setAspect(1.0);
        view.setImage(picture, 2.0);
        // Scale is the picture's width as a fraction of the page's width: 0.25 × 400 = 100 pixels,
        // and the aspect 2.0 makes it 50 high. The shift is given as top, then left: 3 + 0.25 ×
        // 400 = 103.
        view.setImageScale(0.25);
        view.setImageShift(0.25, 0.25);
        view.show();
    }
};

TEST(TavilPagePreview, PageKeepsItsAspectCentredInTheView)
{
    AppRun run;
    TavilPagePreview view;
    view.resize(206, 306);
    EXPECT_FALSE(view.isViewEnabled());
    view.setAspect(210.0 / 297.0);
    EXPECT_TRUE(view.isViewEnabled());
    // 200 × 300 pixels lie inside the border. The full width gives a height of 200 × 297 / 210 =
    // 282.9, rounded to 283; half of the 17 spare rows, cut to 8, puts the top at 3 + 8 = 11.
    EXPECT_EQ(view.pageRect(), QRect(3, 11, 200, 283));
    // An aspect of zero or less describes no page and switches the view off again.
    view.setAspect(0.0);
    EXPECT_FALSE(view.isViewEnabled());
    view.setAspect(-1.0);
    EXPECT_FALSE(view.isViewEnabled());
}

TEST(TavilPagePreview, ScaleAndShiftPlaceThePicture)
{
    View v;
    EXPECT_EQ(v.view.pageRect(), QRect(3, 3, 400, 400));
    EXPECT_EQ(v.view.imageRect(), QRect(103, 103, 100, 50));
}

TEST(TavilPagePreview, NinePositions)
{
    AppRun run;
    QImage picture(100, 100, QImage::Format_RGB32);
    TavilPagePreview view;
    // An odd page leaves 201 − 100 = 101 free pixels, so the middle falls between two pixels.
    view.resize(207, 207); // a 201-pixel page
    view.setAspect(1.0);
    view.setImage(picture, 1.0);
    view.setImageScale(100.0 / 201.0);
    ASSERT_EQ(view.imageRect().width(), 100);
    const double free = 101.0 / 201.0;
    // Modes 2 to 10 run row by row: mode − 2 divided by 3 gives the row, the remainder the column.
    // Mode 7 is 5 / 3, so row 1 and column 2: middle right.
    const struct
    {
        int mode;
        double top, left;
    } cases[] = {{2, 0, 0},
                 {3, 0, free / 2},
                 {4, 0, free},
                 {5, free / 2, 0},
                 {6, free / 2, free / 2},
                 {7, free / 2, free},
                 {8, free, 0},
                 {9, free, free / 2},
                 {10, free, free}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Starts at −1, which no mode yields, so an output left unset is noticed.
        double top = -1, left = -1;
        view.getModeValues(c.mode, top, left);
        EXPECT_DOUBLE_EQ(top, c.top);
        EXPECT_DOUBLE_EQ(left, c.left);
    }
    double top = 0, left = 0;
    view.getModeValues(6, top, left);
    // The half stays 50.5 and is not rounded to a whole pixel.
    EXPECT_DOUBLE_EQ(left, 50.5 / 201);
}

TEST(TavilPagePreview, HitCodesAroundEveryHandle)
{
    View v; // picture (103, 103) to (202, 152)
    // The codes follow the same grid as the position modes, with 6 for the inside and 0 for a
    // miss. A handle reaches from two pixels before the picture's edge pixel to one after it: 101
    // to 104 around the left edge at 103, 200 to 203 around the right edge at 202.
    const struct
    {
        QPoint p;
        int code;
    } cases[] = {
        {{102, 102}, 2}, {{100, 100}, 0}, {{104, 104}, 2}, {{101, 101}, 2},
        {{203, 102}, 4}, {{200, 101}, 4}, {{102, 153}, 8}, {{203, 153}, 10},
        {{204, 154}, 0}, {{205, 155}, 0}, {{150, 101}, 3}, {{150, 104}, 3},
        {{101, 125}, 5}, {{203, 125}, 7}, {{204, 125}, 0}, {{150, 153}, 9}, {{150, 154}, 0}, {{150, 125}, 6},
        {{105, 105}, 6}, {{205, 125}, 0}, {{150, 155}, 0}, {{20, 20}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(c.p.x()).arg(c.p.y()).toStdString());
        EXPECT_EQ(v.view.calcEnter(c.p), c.code);
    }
    // On the page's edge the picture's handle is hit; outside the page never.
    v.view.setImageShift(0, 0);
    // The picture now starts at (3, 3), so its corner handle would cover (2, 2) as well; the
    // page's bounds take precedence there.
    EXPECT_EQ(v.view.calcEnter({3, 3}), 2);
    EXPECT_EQ(v.view.calcEnter({2, 2}), 0);
    EXPECT_EQ(v.view.calcEnter({2, 20}), 0);
}

TEST(TavilPagePreview, DragsPerHandle)
{
    // Resizing keeps the 2:1 shape and the side opposite the handle. Dragging the top edge up by
    // 10 makes the height 60 and the width 120, with the bottom-right corner in place: 83 + 120 =
    // 203 and 93 + 60 = 153, as before. The right and bottom handles hold the top-left corner, so
    // they do not shift. The width stops at 5, where the height 2.5 becomes 3.
    const struct
    {
        const char* name;
        QPoint press, by;
        QRect after;
        bool shifted, scaled;
    } cases[] = {
        {"move", {150, 125}, {7, -4}, {110, 99, 100, 50}, true, false},
        {"bottom-right", {202, 152}, {10, 2}, {103, 103, 110, 55}, false, true},
        {"top-left far inward", {103, 103}, {300, 300}, {198, 150, 5, 3}, true, true},
        {"top edge", {150, 103}, {0, -10}, {83, 93, 120, 60}, true, true},
        {"top-right", {202, 103}, {10, 0}, {103, 98, 110, 55}, true, true},
        {"bottom-left", {103, 152}, {-10, 0}, {93, 103, 110, 55}, true, true},
        {"left edge", {103, 125}, {-10, 0}, {93, 98, 110, 55}, true, true},
        {"right edge", {202, 125}, {10, 0}, {103, 103, 110, 55}, false, true},
        {"bottom edge", {150, 152}, {0, 5}, {103, 103, 110, 55}, false, true},
        {"far outside the page", {150, 125}, {5000, -7000}, {5103, -6897, 100, 50}, true, false},
        {"bottom-right below the minimum", {202, 152}, {-400, -400}, {103, 103, 5, 3}, false, true},
        {"a miss", {30, 30}, {10, 10}, {103, 103, 100, 50}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh view per case, because a drag starts from wherever the last one left the
        // picture.
        View v;
        QSignalSpy shift(&v.view, &TavilPagePreview::shiftChanged);
        QSignalSpy scale(&v.view, &TavilPagePreview::scaleChanged);
        QSignalSpy value(&v.view, &TavilPagePreview::valueChanged);
        drag(v.view, c.press, c.by);
        EXPECT_EQ(v.view.imageRect(), c.after);
        EXPECT_EQ(shift.count(), c.shifted ? 1 : 0);
        EXPECT_EQ(scale.count(), c.scaled ? 1 : 0);
        // A drag that both moves and scales still sends valueChanged once.
        EXPECT_EQ(value.count(), c.shifted || c.scaled ? 1 : 0);
        if (c.shifted) {
            // The signal passes top before left, as fractions of the page without its border. For
            // "move" these are (99 − 3) / 400 = 0.24 and (110 − 3) / 400 = 0.2675.
            EXPECT_DOUBLE_EQ(shift.at(0).at(0).toDouble(), (c.after.top() - 3) / 400.0);
            EXPECT_DOUBLE_EQ(shift.at(0).at(1).toDouble(), (c.after.left() - 3) / 400.0);
        }
        if (c.scaled) {
            EXPECT_DOUBLE_EQ(scale.at(0).at(0).toDouble(), c.after.width() / 400.0);
        }
    }
}

TEST(TavilPagePreview, DraggingBackToTheStartRestoresThePlace)
{
    View v;
    send(v.view, QEvent::MouseButtonPress, {150, 125});
    send(v.view, QEvent::MouseMove, {170, 135});
    // Returning to the press point must give the exact starting place, so rounding from the moves
    // in between may not add up.
    send(v.view, QEvent::MouseMove, {150, 125});
    send(v.view, QEvent::MouseButtonRelease, {150, 125});
    EXPECT_EQ(v.view.imageRect(), QRect(103, 103, 100, 50));
}

TEST(TavilPagePreview, ControlClickAndLockedViewDoNothing)
{
    View v;
    QSignalSpy value(&v.view, &TavilPagePreview::valueChanged);
    // With Control held the press starts no drag, so the moves after it change nothing.
    send(v.view, QEvent::MouseButtonPress, {150, 125}, Qt::ControlModifier);
    send(v.view, QEvent::MouseMove, {170, 125});
    send(v.view, QEvent::MouseButtonRelease, {170, 125});
    // Hides the handles and locks the picture against the mouse.
    v.view.showBound(false);
    drag(v.view, {150, 125}, {20, 20});
    EXPECT_EQ(value.count(), 0);
    EXPECT_EQ(v.view.imageRect(), QRect(103, 103, 100, 50));
}

TEST(TavilPagePreview, HoverCursorNamesTheHandle)
{
    View v;
    const struct
    {
        QPoint p;
        Qt::CursorShape shape;
    } cases[] = {{{102, 102}, Qt::SizeFDiagCursor}, {{150, 102}, Qt::SizeVerCursor},
                 {{203, 102}, Qt::SizeBDiagCursor}, {{102, 125}, Qt::SizeHorCursor},
                 {{150, 125}, Qt::SizeAllCursor},   {{30, 30}, Qt::ArrowCursor}};
    for (const auto& c : cases) {
        // These moves report the left button as held, but no press came before, so the view treats
        // them as hovering.
        send(v.view, QEvent::MouseMove, c.p);
        EXPECT_EQ(v.view.cursor().shape(), c.shape) << c.p.x() << "," << c.p.y();
    }
}

TEST(TavilPagePreview, PaintsPagePictureOutlineAndHandles)
{
    View v;
    v.view.setImageShift(0.25, -0.1); // partly off the page's left edge
    // the left edge truncates toward zero: int(3 - 40 + 0.5) = -36, so the
    // picture spans (-36, 103) to (63, 152), cut at the page's left edge
    QImage shot = v.view.grab().toImage();
    EXPECT_EQ(shot.pixelColor(1, 1), QColor(Qt::darkGray));
    EXPECT_EQ(shot.pixelColor(300, 300), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(30, 125), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(1, 125), QColor(Qt::darkGray)); // cut at the page
    // The outline lies one pixel outside the page, which starts at 3.
    EXPECT_EQ(shot.pixelColor(2, 300), QColor(Qt::black)); // page outline
    // The top-right handle covers x 61 to 64 and y 101 to 104, so (61, 101) is its corner and (62,
    // 102) its first inner pixel.
    EXPECT_EQ(shot.pixelColor(62, 102), QColor(Qt::white)); // top-right handle's inside
    EXPECT_EQ(shot.pixelColor(61, 101), QColor(Qt::black)); // and its outline

    v.view.showBound(false);
    shot = v.view.grab().toImage();
    EXPECT_EQ(shot.pixelColor(30, 125), QColor(Qt::red));
    // This point is above the picture, whose top is 103, so without the handle the bare page
    // shows.
    EXPECT_EQ(shot.pixelColor(61, 101), QColor(Qt::white)); // no handles when locked
}

} // namespace
