// The print preview dialog on PDF printers: initial placement, linked boxes
// in each unit, positions, drags, fit to page, orientation, page setup
// through the modal runner, getParams and the language switch.

#include "appframework/TavilPrintPreview.h"

#include "AppRun.h"
#include "DialogDriver.h"

#include <QApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A picture of the given size whose width in millimetres is `widthMM`.
QImage picture(int width, int height, int dotsPerMetre = 2835)
{
    // 2835 dots per metre are about 72 dpi. The size in millimetres is pixels × 1000 / dots, so
    // 2000 pixels give 705.5 mm.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    return image;
}

// A PDF printer with a page of the given millimetres and no margins.
struct PdfPrinter
{
    // Declared before the printer so that the folder outlives it and is deleted afterwards.
    QTemporaryDir dir;
    QPrinter printer;
    explicit PdfPrinter(QSizeF mm = {200, 287}, QPageLayout::Orientation orientation = QPageLayout::Portrait)
    {
        // Writing to a PDF file makes the test independent of the printers set up on the machine.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("out.pdf"));
        printer.setPageSize(QPageSize(mm, QPageSize::Millimeter));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        printer.setPageOrientation(orientation);
    }
};

struct Params
{
    // Starting at −1 makes an output that getParams leaves unset show up in the comparisons. Scale
    // is the picture's width and left its offset, both as fractions of the page's width; top is a
    // fraction of the page's height.
    double scale = -1, top = -1, left = -1;
};

Params params(const TavilPrintPreview& dialog)
{
    Params p;
    dialog.getParams(p.scale, p.top, p.left);
    return p;
}

// Reports a wrong widget name together with that name. EXPECT is used because ASSERT works just in
// functions that return nothing.
template <typename T>
T* child(QObject& dialog, const char* name)
{
    T* widget = dialog.findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Gives the value as rounded to the box's decimals. Checks that need the exact placement go
// through params() instead.
double box(QObject& dialog, const char* name)
{
    return child<QDoubleSpinBox>(dialog, name)->value();
}

// The points are in the page view's own coordinates. Press, one move and release go straight to
// the widget, without the window system.
void dragPageView(TavilPagePreview& view, QPoint from, QPoint by)
{
    auto send = [&view](QEvent::Type type, QPoint at) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), view.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    };
    send(QEvent::MouseButtonPress, from);
    send(QEvent::MouseMove, from + by);
    send(QEvent::MouseButtonRelease, from + by);
}

// Fraction of a page view pixel, the grid the positions are exact to.
double pixelOf(const TavilPagePreview& view)
{
    // The shorter side has the coarser grid, so its pixel bounds the error in both directions; the
    // small addend absorbs floating-point noise.
    return 1.0 / std::min(view.pageRect().width(), view.pageRect().height()) + 1e-9;
}

TEST(TavilPrintPreview, LargePictureStartsScaledToThePageAndCentred)
{
    AppRun run;
    PdfPrinter pdf;
    ASSERT_EQ(pdf.printer.widthMM(), 200);
    ASSERT_EQ(pdf.printer.heightMM(), 287);
    const QImage image = picture(2000, 1000); // 705.5 x 352.7 mm
    TavilPrintPreview dialog(nullptr, &pdf.printer, image);
    // 200 / 705.467 is 28.35 %, but the box has one decimal, hence the tolerance of just over half
    // a step of 0.1.
    EXPECT_NEAR(box(dialog, "spinBoxScale"), 28.35, 0.051);
    dialog.show();
    const Params p = params(dialog);
    EXPECT_NEAR(p.scale, 1.0, 1e-9);
    EXPECT_NEAR(p.left, 0.0, 1e-9);
    const auto* view = child<TavilPagePreview>(dialog, "pageView");
    // Scaled to 200 mm wide the picture is 100 mm high, or 0.348 of the page, which leaves a top
    // of about 0.326.
    const double pictureHeight = 352.734 * (200 / 705.467) / 287;
    EXPECT_NEAR(p.top, (1 - pictureHeight) / 2, pixelOf(*view));
    EXPECT_TRUE(child<QToolButton>(dialog, "btnMove_5")->isChecked());
    // Fixed at 600 × 260, or larger where the form's fonts need more room.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_GE(dialog.width(), 600);
    EXPECT_GE(dialog.height(), 260);
    ASSERT_NE(dialog.layout(), nullptr);
    EXPECT_GE(dialog.width(), dialog.layout()->minimumSize().width());
    EXPECT_GE(dialog.height(), dialog.layout()->minimumSize().height());
}

TEST(TavilPrintPreview, SmallOrUnusualPicturesStartAtFullSize)
{
    AppRun run;
    // 500 × 400 pixels are 176 × 141 mm, which fits on 200 × 287 mm, so no reduction is needed.
    // The negative resolution and the null image would give no usable size in millimetres; the
    // dialog has to start at 100 % with them too.
    const struct
    {
        const char* name;
        QImage image;
        double scale;
    } cases[] = {
        {"smaller than the page", picture(500, 400), 100},
        {"no resolution is taken as 72 dpi", picture(500, 400, -5), 100},
        {"empty", QImage(), 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PdfPrinter pdf;
        TavilPrintPreview dialog(nullptr, &pdf.printer, c.image);
        dialog.show();
        EXPECT_DOUBLE_EQ(box(dialog, "spinBoxScale"), c.scale);
        const Params p = params(dialog);
        // A division by a zero size would show here as infinity or NaN.
        EXPECT_TRUE(std::isfinite(p.scale) && std::isfinite(p.top) && std::isfinite(p.left));
        (void)dialog.grab();
    }
    // 500 pixels at 72 dpi are 176.4 mm.
    PdfPrinter pdf;
    const QImage image = picture(500, 400, -5);
    TavilPrintPreview dialog(nullptr, &pdf.printer, image);
    // The boxes start in centimetres.
    EXPECT_NEAR(box(dialog, "spinBoxWidth"), 17.64, 0.006);
}

TEST(TavilPrintPreview, WidthHeightAndScaleStayLinkedInEveryUnit)
{
    AppRun run;
    PdfPrinter pdf;
    const QImage image = picture(2000, 1000);
    TavilPrintPreview dialog(nullptr, &pdf.printer, image);
    dialog.show();
    auto* width = child<QDoubleSpinBox>(dialog, "spinBoxWidth");
    auto* height = child<QDoubleSpinBox>(dialog, "spinBoxHeight");
    auto* scale = child<QDoubleSpinBox>(dialog, "spinBoxScale");
    auto* units = child<QComboBox>(dialog, "comboSizeUnits");
    ASSERT_EQ(units->count(), 3);
    EXPECT_EQ(units->itemText(2), "inches");

    width->setValue(10); // cm
    // The picture is twice as wide as high, so 10 cm of width give 5 cm of height.
    EXPECT_DOUBLE_EQ(height->value(), 5);
    // 100 mm of 705.467 mm are 14.17 %, shown as 14.2. On the page the same 100 mm are half of 200
    // mm.
    EXPECT_NEAR(scale->value(), 100 * 100 / 705.467, 0.051);
    EXPECT_NEAR(params(dialog).scale, 0.5, 1e-9);

    // The same 10 cm in inches, millimetres and centimetres again. Coming back to exactly 10 shows
    // that the width is not taken from the rounded box: 3.94 inches would be 10.01 cm.
    const struct
    {
        int index;
        double width, max;
        int decimals;
    } cases[] = {{2, 3.94, 999, 2}, {1, 100, 9999, 1}, {0, 10, 999, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        units->setCurrentIndex(c.index);
        // setCurrentIndex does not send activated, which Qt keeps for choices by the user, so the
        // test sends it itself.
        emit units->activated(c.index);
        EXPECT_DOUBLE_EQ(width->value(), c.width);
        EXPECT_EQ(width->decimals(), c.decimals);
        EXPECT_EQ(height->decimals(), c.decimals);
        EXPECT_EQ(width->maximum(), c.max);
        EXPECT_EQ(height->maximum(), c.max);
    }

    height->setValue(10); // cm: twice as wide
    EXPECT_DOUBLE_EQ(width->value(), 20);
    // 20 cm are the whole page width of 200 mm.
    EXPECT_NEAR(params(dialog).scale, 1.0, 1e-9);

    scale->setValue(50);
    // Half of 705.467 mm is 352.7 mm, or 35.27 cm.
    EXPECT_NEAR(width->value(), 35.27, 0.006);
    EXPECT_EQ(scale->maximum(), 999);
    EXPECT_EQ(scale->decimals(), 1);

    // Typed at the limits: the boxes clamp, the placement stays defined.
    scale->setValue(100000);
    EXPECT_EQ(scale->value(), 999);
    width->setValue(0);
    // The scale box cannot show less than 1, so the placement must come from the exact value and
    // not from the box.
    EXPECT_EQ(params(dialog).scale, 0);
    EXPECT_EQ(scale->value(), 1); // shown clamped, the scale itself is 0
    (void)dialog.grab();
}

TEST(TavilPrintPreview, PositionsPlaceThePictureOnThePageGrid)
{
    AppRun run;
    PdfPrinter pdf;
    const QImage image = picture(1000, 500);
    TavilPrintPreview dialog(nullptr, &pdf.printer, image);
    dialog.show();
    const auto* view = child<TavilPagePreview>(dialog, "pageView");
    const double px = pixelOf(*view);
    // The dialog opens with the picture centred, which lets the expected positions be derived from
    // its own starting values.
    const Params centred = params(dialog);
    const double w = centred.scale;
    // A centred picture leaves equal space above and below, so its height is 1 minus twice the
    // top. The 200 × 100 mm picture has a top of 0.326, giving 0.348. Its width fills the page, so
    // (1 - w) is close to 0 and the rows tell the positions apart.
    const double h = (1 - 2 * centred.top);
    // The buttons are numbered row by row from the top left, with 5 in the middle.
    const struct
    {
        const char* button;
        double top, left;
    } cases[] = {{"btnMove_1", 0, 0},           {"btnMove_2", 0, (1 - w) / 2},       {"btnMove_3", 0, 1 - w},
                 {"btnMove_4", (1 - h) / 2, 0}, {"btnMove_5", (1 - h) / 2, (1 - w) / 2}, {"btnMove_6", (1 - h) / 2, 1 - w},
                 {"btnMove_7", 1 - h, 0},       {"btnMove_8", 1 - h, (1 - w) / 2},   {"btnMove_9", 1 - h, 1 - w}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        child<QToolButton>(dialog, c.button)->click();
        const Params p = params(dialog);
        EXPECT_NEAR(p.top, c.top, px);
        EXPECT_NEAR(p.left, c.left, px);
        // Choosing a position must leave the size untouched.
        EXPECT_DOUBLE_EQ(p.scale, w);
    }
}

TEST(TavilPrintPreview, DragSwitchesToFreePlacement)
{
    AppRun run;
    PdfPrinter pdf;
    const QImage image = picture(1000, 500);
    TavilPrintPreview dialog(nullptr, &pdf.printer, image);
    dialog.show();
    auto* view = child<TavilPagePreview>(dialog, "pageView");
    const QRect before = view->imageRect();
    // A press at the picture's centre hits no handle, so this moves it without resizing.
    dragPageView(*view, before.center(), {-10, -20});
    // Once dragged, the picture is at none of the nine positions, so no button may stay checked.
    for (int i = 1; i <= 9; ++i)
        EXPECT_FALSE(child<QToolButton>(dialog, qPrintable(QStringLiteral("btnMove_%1").arg(i)))->isChecked()) << i;
    const Params dragged = params(dialog);
    // Expected from view pixels: the old edge plus the drag, measured from the page's edge and
    // divided by the page's size.
    EXPECT_NEAR(dragged.top, (before.top() - 20 - view->pageRect().top()) / double(view->pageRect().height()), 1e-9);
    EXPECT_NEAR(dragged.left, (before.left() - 10 - view->pageRect().left()) / double(view->pageRect().width()), 1e-9);

    // A later scale change keeps the dragged top-left offsets.
    child<QDoubleSpinBox>(dialog, "spinBoxScale")->setValue(50);
    const Params scaled = params(dialog);
    EXPECT_DOUBLE_EQ(scaled.top, dragged.top);
    EXPECT_DOUBLE_EQ(scaled.left, dragged.left);
    // The picture opened at 200 / 352.7 = 56.7 %, so 50 % makes it smaller: 176.4 mm, or 0.882 of
    // the page.
    EXPECT_LT(scaled.scale, dragged.scale);

    // Resizing by the bottom-right handle changes the scale boxes.
    const QRect now = view->imageRect();
    // The vertical part of this drag is zero; the height follows from the picture's shape.
    dragPageView(*view, now.bottomRight(), {20, 0});
    EXPECT_GT(params(dialog).scale, scaled.scale);
    // Converts between the two scales: the page fraction times 200 mm is the printed width, and
    // dividing by the natural 352.7 mm gives the value of the box.
    EXPECT_NEAR(box(dialog, "spinBoxScale") / 100, params(dialog).scale * 200 / (1000 * 1000 / 2835.0), 0.001);

    // An orientation change centres the picture again.
    child<QToolButton>(dialog, "btnAlbum")->click();
    // The dragged offsets are given up here, unlike after the scale change above.
    const Params turned = params(dialog);
    EXPECT_NEAR(turned.left, (1 - turned.scale) / 2, pixelOf(*view));
}

TEST(TavilPrintPreview, FitToPageLocksAndUncheckingRestoresExactly)
{
    AppRun run;
    PdfPrinter pdf;
    const QImage image = picture(1000, 500);
    TavilPrintPreview dialog(nullptr, &pdf.printer, image);
    dialog.show();
    // Moves the picture away from the centre first, so that the later restore cannot be mistaken
    // for a return to the default position.
    child<QToolButton>(dialog, "btnMove_1")->click();
    const Params before = params(dialog);
    const double scaleBox = box(dialog, "spinBoxScale");
    auto* fit = child<QCheckBox>(dialog, "checkFitToPage");
    fit->click();
    EXPECT_FALSE(child<QDoubleSpinBox>(dialog, "spinBoxScale")->isEnabled());
    EXPECT_FALSE(child<QDoubleSpinBox>(dialog, "spinBoxWidth")->isEnabled());
    EXPECT_FALSE(child<QToolButton>(dialog, "btnMove_5")->isEnabled());
    const Params fitted = params(dialog);
    EXPECT_NEAR(fitted.scale, 1.0, 1e-9); // a wide picture fills the page's width
    EXPECT_NEAR(fitted.left, 0.0, 1e-9);
    // The fitted picture is 200 × 100 mm, so (287 − 100) / 2 = 93.5 mm remain above it. The tight
    // tolerance shows that fitting is not bound to the view's pixel grid.
    EXPECT_NEAR(fitted.top, (287 - 100.0) / 2 / 287, 1e-9);
    auto* view = child<TavilPagePreview>(dialog, "pageView");
    // While fitting is on, the page view must ignore the mouse as the disabled boxes do.
    dragPageView(*view, view->imageRect().center(), {15, 15}); // locked
    EXPECT_NEAR(params(dialog).left, 0.0, 1e-9);

    fit->click();
    const Params after = params(dialog);
    // Equality to double precision means that the old values were kept, not worked out again from
    // the rounded boxes.
    EXPECT_DOUBLE_EQ(after.scale, before.scale);
    EXPECT_DOUBLE_EQ(after.top, before.top);
    EXPECT_DOUBLE_EQ(after.left, before.left);
    EXPECT_DOUBLE_EQ(box(dialog, "spinBoxScale"), scaleBox);
    EXPECT_TRUE(child<QDoubleSpinBox>(dialog, "spinBoxScale")->isEnabled());
}

TEST(TavilPrintPreview, OrientationSwapsThePageAndStaysOnThePrinter)
{
    AppRun run;
    PdfPrinter pdf;
    const QImage image = picture(1000, 500); // 352.7 mm wide: scaled to 200 mm
    {
        // Lives in its own block, so the printer is checked after the dialog is gone.
        TavilPrintPreview dialog(nullptr, &pdf.printer, image);
        dialog.show();
        EXPECT_TRUE(child<QRadioButton>(dialog, "radioPortrait")->isChecked());
        const QRect portraitPage = child<TavilPagePreview>(dialog, "pageView")->pageRect();
        child<QToolButton>(dialog, "btnAlbum")->click();
        EXPECT_TRUE(child<QRadioButton>(dialog, "radioAlbum")->isChecked());
        // The dialog must be usable again after the change, with no wait cursor left over.
        EXPECT_TRUE(dialog.isEnabled());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        const QRect landscapePage = child<TavilPagePreview>(dialog, "pageView")->pageRect();
        EXPECT_GT(landscapePage.width(), landscapePage.height());
        EXPECT_LT(portraitPage.width(), portraitPage.height());
        const Params p = params(dialog);
        // The picture keeps its 200 mm, while the page is now 287 mm wide: 0.697.
        EXPECT_NEAR(p.scale, 200.0 / 287, 1e-9); // same picture, wider page
        EXPECT_NEAR(p.left, (1 - p.scale) / 2, pixelOf(*child<TavilPagePreview>(dialog, "pageView")));
        EXPECT_TRUE(dialog.close() || true);
    }
    EXPECT_EQ(pdf.printer.pageLayout().orientation(), QPageLayout::Landscape);
    // The printer reports its width in the new orientation, so the former height appears here.
    EXPECT_EQ(pdf.printer.widthMM(), 287);

    // A landscape printer starts with the album button checked.
    TavilPrintPreview again(nullptr, &pdf.printer, image);
    EXPECT_TRUE(child<QRadioButton>(again, "radioAlbum")->isChecked());
}

TEST(TavilPrintPreview, PrinterSetupRunsThroughTheModalPoint)
{
    AppRun run;
    PdfPrinter pdf;
    const QImage image = picture(1000, 500);
    TavilPrintPreview dialog(nullptr, &pdf.printer, image);
    dialog.show();
    {
        // The driver answers the modal dialog from within the click, which returns after the
        // dialog is closed. Its block ends before the accepting driver is made.
        DialogDriver cancel([](QDialog& setup) {
            // Finding this button shows that the dialog being run is the page setup.
            EXPECT_NE(setup.findChild<QRadioButton*>("landscape"), nullptr);
            setup.reject();
        });
        child<QPushButton>(dialog, "btnPrnSelect")->click();
        EXPECT_EQ(cancel.runs, 1);
    }
    // Cancelling must leave orientation and placement as they were.
    EXPECT_TRUE(child<QRadioButton>(dialog, "radioPortrait")->isChecked());
    EXPECT_NEAR(params(dialog).scale, 1.0, 1e-9);
    {
        DialogDriver accept([](QDialog& setup) {
            // The page setup copies its choice to the printer in its own
            // exec, which the runner stands in for: the driver does it.
            static_cast<QPageSetupDialog&>(setup).printer()->setPageOrientation(QPageLayout::Landscape);
            setup.accept();
        });
        child<QPushButton>(dialog, "btnPrnSelect")->click();
        EXPECT_EQ(accept.runs, 1);
    }
    EXPECT_EQ(pdf.printer.pageLayout().orientation(), QPageLayout::Landscape);
    // The dialog has to read the orientation back from the printer, since the change was made
    // there and not through its own buttons.
    EXPECT_TRUE(child<QRadioButton>(dialog, "radioAlbum")->isChecked());
    EXPECT_TRUE(dialog.isEnabled());
    const auto* view = child<TavilPagePreview>(dialog, "pageView");
    EXPECT_GT(view->pageRect().width(), view->pageRect().height());
    const Params p = params(dialog);
    EXPECT_NEAR(p.scale, 200.0 / 287, 1e-9);
    EXPECT_NEAR(p.left, (1 - p.scale) / 2, pixelOf(*view));
}

TEST(TavilPrintPreview, SquarePictureAtHalfScaleIsCentredOnASquarePage)
{
    AppRun run;
    PdfPrinter pdf({200, 200});
    // 2000 pixels at 10000 dots per metre are 200 mm, exactly the page's width.
    const QImage image = picture(2000, 2000, 10000); // 200 mm wide
    TavilPrintPreview dialog(nullptr, &pdf.printer, image);
    dialog.show();
    child<QDoubleSpinBox>(dialog, "spinBoxScale")->setValue(50);
    const Params p = params(dialog);
    EXPECT_NEAR(p.scale, 0.5, 1e-9);
    const double px = pixelOf(*child<TavilPagePreview>(dialog, "pageView"));
    // 50 % leaves 100 mm of 200, so a quarter of the page is free on each side. Equal values for
    // top and left show that both are centred in the same way.
    EXPECT_NEAR(p.top, 0.25, px);
    EXPECT_NEAR(p.left, 0.25, px);
}

TEST(TavilPrintPreview, A4PrinterWithMarginsInBothOrientations)
{
    AppRun run;
    for (auto orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
        SCOPED_TRACE(orientation);
        QTemporaryDir dir;
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("a4.pdf"));
        printer.setPageSize(QPageSize(QPageSize::A4));
        // A4 is 210 × 297 mm, so 5 mm margins leave 200 × 287 mm to print on.
        printer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
        printer.setPageOrientation(orientation);
        const QImage image = picture(4000, 3000);
        TavilPrintPreview dialog(nullptr, &printer, image);
        dialog.show();
        const Params p = params(dialog);
        // Upright, the width limits the 4:3 picture and the scale is 1. Sideways, a full width of
        // 287 mm would need 215 mm of height, so the 200 mm limit it: 266.7 / 287 = 0.93.
        EXPECT_GT(p.scale, 0.9);
        EXPECT_LE(p.scale, 1.0 + 1e-9);
        EXPECT_GE(p.top, 0.0);
        EXPECT_EQ(child<QRadioButton>(dialog, "radioAlbum")->isChecked(), orientation == QPageLayout::Landscape);
        const auto* view = child<TavilPagePreview>(dialog, "pageView");
        EXPECT_TRUE(view->isViewEnabled());
        EXPECT_EQ(view->pageRect().width() > view->pageRect().height(), orientation == QPageLayout::Landscape);
    }
}

// A page that rounds to 0 x 0 mm (as without a print engine): the page view
// stays disabled and the placement stays finite.
TEST(TavilPrintPreview, ZeroMillimetrePageLeavesThePageViewDisabled)
{
    AppRun run;
    PdfPrinter pdf({0.4, 0.4});
    // Makes sure that the tiny page really rounds to zero; otherwise the checks below would prove
    // nothing.
    ASSERT_EQ(pdf.printer.widthMM(), 0);
    const QImage image = picture(300, 200);
    TavilPrintPreview dialog(nullptr, &pdf.printer, image);
    dialog.show();
    EXPECT_FALSE(child<TavilPagePreview>(dialog, "pageView")->isViewEnabled());
    // A position, the fitting and a turn of the page, each used on a page without size, must not
    // end in a division by zero.
    child<QToolButton>(dialog, "btnMove_9")->click();
    child<QCheckBox>(dialog, "checkFitToPage")->click();
    child<QToolButton>(dialog, "btnAlbum")->click();
    const Params p = params(dialog);
    EXPECT_EQ(p.scale, 0);
    EXPECT_EQ(p.top, 0);
    EXPECT_EQ(p.left, 0);
    const QImage shot = dialog.grab().toImage();
    const QWidget* view = child<TavilPagePreview>(dialog, "pageView");
    // The centre of the view shows its background, so no page was drawn.
    EXPECT_EQ(shot.pixelColor(view->geometry().center()), QColor(Qt::darkGray));
}

TEST(TavilPrintPreview, ButtonsAcceptAndRejectAndANullPrinterBuildsOnlyTheForm)
{
    AppRun run;
    PdfPrinter pdf;
    const QImage image = picture(100, 100);
    TavilPrintPreview dialog(nullptr, &pdf.printer, image);
    // The dialog was not shown or executed; accepting and rejecting set the result all the same.
    child<QPushButton>(dialog, "btnPrint")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    child<QPushButton>(dialog, "btnCancel")->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    // Without a printer there is no page size, so the page view stays disabled, yet showing and
    // painting the form must work.
    TavilPrintPreview formOnly(nullptr, nullptr, image);
    formOnly.show();
    EXPECT_FALSE(child<TavilPagePreview>(formOnly, "pageView")->isViewEnabled());
    child<QPushButton>(formOnly, "btnPrnSelect")->click(); // nothing to set up
    (void)formOnly.grab();
}

TEST(TavilPrintPreview, TextsFollowTheLanguage)
{
    AppRun run;
    PdfPrinter pdf;
    const QImage image = picture(100, 100);
    // Built before the switch, so the same open dialog has to change its texts in place.
    TavilPrintPreview dialog(nullptr, &pdf.printer, image);
    EXPECT_EQ(dialog.windowTitle(), "Print");
    EXPECT_EQ(child<QPushButton>(dialog, "btnPrnSelect")->text(), "Printer Setup");
    run.app().switchLanguage("de");
    EXPECT_EQ(dialog.windowTitle(), "Drucken");
    EXPECT_EQ(child<QPushButton>(dialog, "btnPrnSelect")->text(), "Druckereinrichtung");
    EXPECT_EQ(child<QCheckBox>(dialog, "checkFitToPage")->text(), "An Seite anpassen");
    // Unit names and the percent sign must survive the change of texts.
    EXPECT_EQ(child<QComboBox>(dialog, "comboSizeUnits")->itemText(0), "cm");
    EXPECT_EQ(child<QDoubleSpinBox>(dialog, "spinBoxScale")->suffix(), "%");
    // Going back shows that the English texts return and that no German one sticks.
    run.app().switchLanguage("en");
    EXPECT_EQ(dialog.windowTitle(), "Print");
}

} // namespace
