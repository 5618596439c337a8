// Printing: resolution from the metadata, flattening onto white, placement
// and tiling, and a whole print into a PDF read back with poppler-utils.

#include "FileWindowTest.h"

#include "app/PrintLayout.h"
#include "app/PrinterCheck.h"
#include "appframework/ModalDialogRunner.h"
#include "fileformat/TavilFileDialog.h"
#include "appframework/TavilPrintPreview.h"
#include "metadata/MetaData.h"
#include "tests/support/ChildProcess.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QStandardPaths>

#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

namespace {

using AppTest::FileWindowTest;
using Tavil::Document::MetaData;
using MetaDataPtr = Tavil::Document::shared_ptr<MetaData>;

// Exercises printing at two levels: the layout functions on plain numbers and images, then whole
// prints from the window into PDF files. Tables of cases give the expected results, and
// expectTiling and expectPictureOnPage hold the checks that need more than one comparison. The
// window tests open a picture, stand in a drawing, click Print or take the menu item, and let
// scripted dialogs answer. The PDF is then rendered and its colours are compared at points worked
// out with the same placement function as the print uses. The fixtures swap the printer probe and
// the dialog runner, which are shared by the process, and put the earlier ones back.
MetaDataPtr resolutionData(QVariant unit, QVariant x, QVariant y)
{
    MetaDataPtr data(new MetaData);
    auto& section = data.rw()->rwGetSection("/STD");
    // An invalid QVariant, written {} in the table, leaves its key out of the section, so a
    // missing entry is tested apart from an entry of zero.
    if (unit.isValid())
        section.rw()->SetValue("ResolutionUnit", unit);
    if (x.isValid())
        section.rw()->SetValue("XResolution", x);
    if (y.isValid())
        section.rw()->SetValue("YResolution", y);
    return data;
}

// One row: the three metadata entries and what should be read from them. The two numbers are
// compared just when found is true.
struct ResolutionCase
{
    const char* what;
    QVariant unit, x, y;
    bool found;
    // Dots per metre, cut to whole numbers. Unit 2 is per inch, so 300 gives 300 * 10000 / 254 =
    // 11811.02, hence 11811, and 72 gives 2834.6, hence 2834. Unit 3 is per centimetre, so 118
    // gives 118 * 100 = 11800.
    int dpmX, dpmY;
};

TEST(PrintLayout, ResolutionFromTheMetaData)
{
    // The rows with found false cover a unit without a length, an entry left out, a zero and a
    // number too large for an int. One bad entry is enough to refuse the pair, even when the other
    // axis reads 300.
    const ResolutionCase cases[] = {
        {"300 dpi", 2, 300, 300, true, 11811, 11811},
        {"72 by 144 dpi", 2, 72, 144, true, 2834, 5669},
        {"text values", "2", "300", "150", true, 11811, 5905},
        {"per centimetre", 3, 118, 40, true, 11800, 4000},
        {"no unit", 1, 300, 300, false, 0, 0},
        {"unit missing", {}, 300, 300, false, 0, 0},
        {"y missing", 2, 300, {}, false, 0, 0},
        {"zero", 2, 0, 300, false, 0, 0},
        {"beyond an int", 2, qint64(1) << 40, 300, false, 0, 0},
    };
    for (const ResolutionCase& c : cases) {
        SCOPED_TRACE(c.what);
        const MetaDataPtr data = resolutionData(c.unit, c.x, c.y);
        // Both start from zero for each row, so a result left over from the row before cannot pass
        // for this one.
        int x = 0;
        int y = 0;
        EXPECT_EQ(PrintLayout::resolutionFromMetaData(data.get(), x, y), c.found);
        if (c.found) {
            EXPECT_EQ(x, c.dpmX);
            EXPECT_EQ(y, c.dpmY);
        }
    }
    int x = 0;
    int y = 0;
    // A null pointer and metadata without a single entry are ordinary input here and must be
    // answered with false.
    EXPECT_FALSE(PrintLayout::resolutionFromMetaData(nullptr, x, y));
    const MetaDataPtr empty(new MetaData);
    EXPECT_FALSE(PrintLayout::resolutionFromMetaData(empty.get(), x, y));
}

TEST(PrintLayout, FlatteningPutsThePictureOnWhite)
{
    // Each channel becomes (value * alpha + 255 * (255 - alpha)) / 255 and the result is opaque.
    // For alpha 51, one fifth, the red of 200 gives 40 + 204 = 244, the green of 100 gives 20 +
    // 204 = 224 and the blue of 0 gives 204.
    const std::pair<QRgb, QRgb> cases[] = {
        {qRgba(10, 20, 30, 255), qRgba(10, 20, 30, 255)},
        {qRgba(10, 20, 30, 0), qRgba(255, 255, 255, 255)},
        {qRgba(0, 0, 0, 128), qRgba(127, 127, 127, 255)},
        {qRgba(200, 100, 0, 51), qRgba(244, 224, 204, 255)},
        {qRgba(255, 255, 255, 1), qRgba(255, 255, 255, 255)},
    };
    // This format keeps colours unmultiplied by alpha, so the fully transparent pixel really holds
    // 10, 20, 30 and shows that its hidden colour does not leak into the result.
    QImage image(int(std::size(cases)), 1, QImage::Format_ARGB32);
    for (int i = 0; i < image.width(); ++i)
        image.setPixel(i, 0, cases[i].first);
    PrintLayout::flattenOntoWhite(image);
    for (int i = 0; i < image.width(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(image.pixel(i, 0), cases[i].second);
    }
}

TEST(PrintLayout, PlacementFollowsThePreviewsFractions)
{
    // Scale is a fraction of the area's width, and the height follows from the picture's
    // proportions. Top and left are fractions of the area's height and width, counted from the
    // area's own corner.
    struct Case
    {
        QRect area;
        QSize image;
        double scale, top, left;
        QRect placed;
    };
    // First row: the width is 0.5 * 1000 = 500, the height 500 * 200 / 400 = 250, left 0.2 * 1000
    // = 200 and top 0.1 * 2000 = 200. The third row shows the offset and the rounding: 0.3 * 999 =
    // 299.7 becomes 300, and 30 + 0.5 * 999 = 529.5 becomes 530.
    const Case cases[] = {
        {{0, 0, 1000, 2000}, {400, 200}, 0.5, 0.1, 0.2, {200, 200, 500, 250}},
        {{0, 0, 1000, 2000}, {400, 200}, 1.0, 0.0, 0.0, {0, 0, 1000, 500}},
        {{30, 40, 999, 1999}, {300, 200}, 0.3, 0.25, 0.5, {530, 540, 300, 200}},
        {{0, 0, 4961, 7016}, {1536, 1024}, 0.9, 0.35, 0.05, {248, 2456, 4465, 2977}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placed.width());
        EXPECT_EQ(PrintLayout::placement(c.area, c.image, c.scale, c.top, c.left), c.placed);
    }
}

// Every pixel of the picture belongs to exactly one piece.
void expectTiling(const QSize& image, const std::vector<QRect>& pieces)
{
    // One counter per pixel, row after row, raised by each piece that covers the pixel.
    std::vector<int> hits(std::size_t(image.width()) * image.height(), 0);
    for (const QRect& piece : pieces) {
        // Must end the check when it fails, since a piece reaching outside the picture would make
        // the index below run past the counters.
        ASSERT_TRUE(QRect(QPoint(0, 0), image).contains(piece)) << piece.x() << "," << piece.y();
        // The bottom and right of a QRect are its last row and column, not one past them, so both
        // loops include the end.
        for (int y = piece.top(); y <= piece.bottom(); ++y)
            for (int x = piece.left(); x <= piece.right(); ++x)
                ++hits[std::size_t(y) * image.width() + x];
    }
    // A least count of 0 would be a gap between pieces, and a greatest count of 2 an overlap,
    // which would draw those pixels twice.
    EXPECT_EQ(*std::min_element(hits.begin(), hits.end()), 1);
    EXPECT_EQ(*std::max_element(hits.begin(), hits.end()), 1);
}

TEST(PrintLayout, LargePrintsAreDrawnInTiles)
{
    // Image is the size of the source, printed its size on paper in device pixels; the pieces, and
    // so first, are in source pixels.
    struct Case
    {
        QSize image;
        QSize printed;
        std::size_t count;
        QRect first;
    };
    // A piece's side is the source length that fills 3072 device pixels, rounded down. For 1536
    // source pixels printed 9000 wide that is 1536 * 3072 / 9000 = 524.3, so 524, which makes 3
    // columns and 2 rows, 6 pieces. In the last row 10 * 3072 / 40000 is below one and the side is
    // held at 1, giving 100 pieces.
    const Case cases[] = {
        {{1600, 1600}, {3072, 3072}, 1, {0, 0, 1600, 1600}},  // exactly 3072²: one piece
        {{1600, 1600}, {3200, 3200}, 4, {0, 0, 1536, 1536}},
        {{1536, 1024}, {9000, 6000}, 6, {0, 0, 524, 524}},
        {{300, 200}, {12000, 8000}, 12, {0, 0, 76, 76}},
        {{10, 10}, {40000, 40000}, 100, {0, 0, 1, 1}},        // enlarged beyond one pixel per tile
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printed.width());
        const std::vector<QRect> pieces = PrintLayout::pieces(c.image, c.printed);
        EXPECT_EQ(pieces.size(), c.count);
        // Guards the call of front() below, which is undefined for an empty vector.
        ASSERT_FALSE(pieces.empty());
        EXPECT_EQ(pieces.front(), c.first);
        expectTiling(c.image, pieces);
    }
}

TEST(PrintLayout, TiledDrawingShowsThePictureWithoutSeams)
{
    // The picture is drawn at twice its size, so picture pixel (400, 400) lands on page pixel
    // (800, 800). The first tile's 1536 source pixels end at device pixel 3072, where the spots
    // beside the seam lie.
    const QImage picture = AppTest::FileWindowTest::quarters(1600, 1600);
    // 3200 × 3200 device pixels: above 3072², so drawn in four tiles.
    QImage page(3200, 3300, QImage::Format_RGB32);
    // The page is 100 rows taller than the print. Filled white first, those rows show whether
    // drawing spills out below the picture.
    page.fill(Qt::white);
    QPainter painter(&page);
    PrintLayout::draw(painter, page.rect(), picture, 1.0, 0.0, 0.0);
    painter.end();
    const std::pair<QPoint, QRgb> spots[] = {
        {{800, 800}, picture.pixel(400, 400)},
        {{2400, 800}, picture.pixel(1200, 400)},
        {{800, 2400}, picture.pixel(400, 1200)},
        {{2400, 2400}, picture.pixel(1200, 1200)},
        {{3071, 800}, picture.pixel(1200, 400)},  // either side of the tiles' seam
        {{3072, 800}, picture.pixel(1200, 400)},
        {{2400, 3071}, picture.pixel(1200, 1200)},
        {{2400, 3072}, picture.pixel(1200, 1200)},
        {{3199, 3199}, picture.pixel(1599, 1599)},
        {{1000, 3250}, qRgb(255, 255, 255)},      // below the picture
    };
    // Exact comparison works because the spots lie within evenly coloured quarters, where
    // smoothing between neighbours changes nothing; a seam would show the page's white or a blend
    // with it.
    for (const auto& [at, colour] : spots) {
        SCOPED_TRACE(at.x() * 10000 + at.y());
        EXPECT_EQ(page.pixel(at), colour);
    }
}

using TestSupport::runTool;

// Both tools are needed, one for the page count and paper size, the other to render the page, so
// the lack of either skips the tests that read a PDF back.
bool popplerMissing()
{
    return QStandardPaths::findExecutable("pdfinfo").isEmpty() || QStandardPaths::findExecutable("pdftoppm").isEmpty();
}

/// Four coloured quarters with a half-transparent black corner (grey on paper).
QImage photoWithGreyCorner()
{
    // The alpha format is needed for the corner's half-transparent pixels. The 40 by 40 corner
    // lies within the first quarter, so the centres of the quarters keep their plain colours.
    QImage photo = FileWindowTest::quarters(300, 200, QImage::Format_ARGB32);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            photo.setPixel(x, y, qRgba(0, 0, 0, 128));
    return photo;
}

/// The one page of `pdf`, read back with poppler-utils, has `printer`'s
/// paper and shows `photo` where the preview's fractions put it on the
/// printer's printable area.
void expectPictureOnPage(const QString& pdf, const QString& pageStem, const QPrinter& printer, const QImage& photo,
                         double scale, double top, double left)
{
    QString info;
    // The ASSERTs here leave this helper and not the test that called it, so the rest of that test
    // still runs after a failure.
    ASSERT_TRUE(runTool("pdfinfo", {pdf}, &info));
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << qPrintable(info);
    const QRegularExpressionMatch size =
        QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+) pts").match(info);
    ASSERT_TRUE(size.hasMatch()) << qPrintable(info);
    // The paper is compared in points, the unit pdfinfo prints, with one point of slack for
    // rounding in the file.
    const QRectF paper = printer.pageLayout().fullRect(QPageLayout::Point);
    EXPECT_NEAR(size.captured(1).toDouble(), paper.width(), 1.0);
    EXPECT_NEAR(size.captured(2).toDouble(), paper.height(), 1.0);

    // At 36 dots per inch a rendered pixel is two points wide. That is coarse, but the spots lie
    // well within evenly coloured areas.
    const int dpi = 36;
    // With -singlefile the tool adds just the suffix to the stem and no page number, so the name
    // of the image read next is known.
    ASSERT_TRUE(runTool("pdftoppm", {"-r", QString::number(dpi), "-png", "-singlefile", pdf, pageStem}));
    const QImage page(pageStem + ".png");
    ASSERT_FALSE(page.isNull());
    page.save(AppTest::artefactsFolder() + "/" + QFileInfo(pageStem).fileName() + ".png");

    // Where the picture should be: the preview's fractions of the printable
    // area, which starts at the page's margins.
    const QRectF printable = printer.pageLayout().paintRectPixels(printer.resolution());
    // Placement is worked out from a corner at zero and then moved by the margins, because the
    // printable rectangle is measured from the paper's edge, as the rendered page is.
    const QRect placed = PrintLayout::placement(QRect(QPoint(0, 0), printable.size().toSize()), photo.size(), scale,
                                                top, left)
                             .translated(printable.topLeft().toPoint());
    // Turns printer pixels into rendered ones. At a resolution of 1200, for example, k is 36 /
    // 1200 = 0.03, and a point 2000 printer pixels in lies at rendered pixel 60.
    const double k = double(dpi) / printer.resolution();
    const auto onPage = [&](double fx, double fy) {
        return QPoint(int((placed.x() + fx * placed.width()) * k), int((placed.y() + fy * placed.height()) * k));
    };
    // Positions are fractions of the placed picture, so values below 0 or above 1 lie beside it
    // and must be bare paper. The grey spot at 0.06, 0.09 is photo pixel (18, 18), inside the
    // translucent corner.
    struct Spot
    {
        double fx, fy;
        QColor colour;
    };
    const Spot spots[] = {
        {0.3, 0.25, QColor(200, 30, 30)}, {0.75, 0.25, QColor(30, 160, 40)},
        {0.25, 0.75, QColor(20, 40, 190)}, {0.75, 0.75, QColor(230, 220, 60)},
        {0.06, 0.09, QColor(127, 127, 127)}, // flattened onto white
        {-0.1, 0.5, QColor(255, 255, 255)},  {1.1, 0.5, QColor(255, 255, 255)},
        {0.5, -0.1, QColor(255, 255, 255)},  {0.5, 1.1, QColor(255, 255, 255)},
    };
    for (const Spot& s : spots) {
        SCOPED_TRACE(testing::Message() << s.fx << "," << s.fy);
        const QColor got = page.pixelColor(onPage(s.fx, s.fy));
        // The slack of 12 per channel allows for changes from storing and rendering the picture,
        // yet is far smaller than the distance between the quarters' colours.
        EXPECT_NEAR(got.red(), s.colour.red(), 12);
        EXPECT_NEAR(got.green(), s.colour.green(), 12);
        EXPECT_NEAR(got.blue(), s.colour.blue(), 12);
    }
}

class Print : public FileWindowTest
{
protected:
    // A printer of the system stands in: the window's printer is a PDF
    // printer of the test.
    void SetUp() override
    {
        FileWindowTest::SetUp();
        // The probe is one for the whole process. The replaced one is kept so that TearDown can
        // give it back, and the answer true makes the window behave as if a printer were there.
        previousProbe = PrinterCheck::setProbe([] { return true; });
    }
    void TearDown() override
    {
        PrinterCheck::setProbe(std::move(previousProbe));
        FileWindowTest::TearDown();
    }

    /// The user centres the picture on the page the preview shows; its
    /// placement is kept.
    void centreInPreview()
    {
        onPrintPreview = [this](TavilPrintPreview& preview) {
            // The preview is shown and waited for before the click, so that its page has a real
            // size when the button moves the picture.
            preview.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
            auto* centre = preview.findChild<QToolButton*>("btnMove_5");
            ASSERT_NE(centre, nullptr);
            centre->click();
            // Read after the click, so the fractions describe the centred position. An ASSERT
            // failing above leaves just this handler, and scale then keeps its starting 0.
            preview.getParams(scale, top, left);
            preview.hide();
        };
    }

    // Fractions of the printable area, filled in by the preview handler and later used to find the
    // picture on the rendered page.
    double scale = 0;
    double top = 0;
    double left = 0;
    PrinterCheck::Probe previousProbe;

    /// A PDF printer writing into the test's folder, as the window's printer.
    QString usePdfPrinter()
    {
        auto* printer = new QPrinter(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path("print.pdf"));
        printer->setPageSize(QPageSize(QPageSize::A4));
        PluginUIProbe::usePrinter(*window, printer); // the window deletes it
        return path("print.pdf");
    }
};

TEST_F(Print, WindowResolutionWithoutMetaData)
{
    make();
    int x = 0;
    int y = 0;
    window->getImageResolution(x, y);
    // The fallback is the screen's resolution in dots per metre, in whole numbers: 96 dots per
    // inch would give 960000 / 254 = 3779.
    EXPECT_EQ(x, window->physicalDpiX() * 10000 / 254);
    EXPECT_EQ(y, window->physicalDpiY() * 10000 / 254);
    // Metadata with a usable resolution takes precedence over the screen, and is looked at again
    // on each call rather than kept from the first.
    PluginUIProbe::useMetaData(*window, resolutionData(2, 300, 300));
    window->getImageResolution(x, y);
    EXPECT_EQ(x, 11811);
    EXPECT_EQ(y, 11811);
}

TEST_F(Print, PdfPageShowsThePictureWherePlaced)
{
    if (popplerMissing())
        GTEST_SKIP() << "poppler-utils missing";
    make();
    const QImage photo = photoWithGreyCorner();
    open(write(photo, "print.png"));
    PluginUIProbe::standInDrawing(*window);
    const QString pdf = usePdfPrinter();
    centreInPreview();
    window->btnPrint->click();
    ASSERT_EQ(printPreviewRuns, 1);
    // Stops here if the preview handler broke off before reading the fractions, since the position
    // check would then look for a picture of no width.
    ASSERT_GT(scale, 0.0);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(fileDialogRuns, 0) << "a printer needs no file name";
    expectPictureOnPage(pdf, path("page"), *PluginUIProbe::printer(*window), photo, scale, top, left);
}

TEST_F(Print, RejectedPreviewPrintsNothing)
{
    make();
    open(write(quarters(60, 40), "nothing.png"));
    PluginUIProbe::standInDrawing(*window);
    const QString pdf = usePdfPrinter();
    // The preview still runs but is answered with a rejection, after which no output may be
    // started: not even an empty PDF may appear.
    acceptPrintPreview = false;
    window->btnPrint->click();
    EXPECT_EQ(printPreviewRuns, 1);
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(Print, PrinterThatCannotBeOpenedIsReported)
{
    make();
    open(write(quarters(60, 40), "unprintable.png"));
    PluginUIProbe::standInDrawing(*window);
    usePdfPrinter();
    // The folder does not exist, so the printer accepts the name but painting cannot begin. The
    // name is changed on the printer the window already holds.
    PluginUIProbe::printer(*window)->setOutputFileName(path("no/such/folder/print.pdf"));
    window->btnPrint->click();
    EXPECT_EQ(printPreviewRuns, 1);
    EXPECT_EQ(boxes, QStringList{"The printer could not be opened."});
    EXPECT_TRUE(window->isEnabled());
    // A null cursor means that the stack of override cursors is empty, so the failed print has
    // taken back any busy cursor it set.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Print, NothingWithoutAnImageOrWhileTheWorkerIsPolled)
{
    make();
    // No image: the button is off, and the slot behind it prints nothing.
    EXPECT_FALSE(window->btnPrint->isEnabled());
    PluginUIProbe::standInDrawing(*window, true); // saved: the open below asks nothing
    // Called by name because a click on a disabled button does nothing; this reaches the slot's
    // own check for an image.
    ASSERT_TRUE(QMetaObject::invokeMethod(window.get(), "my_btnPrint_clicked"));
    EXPECT_EQ(printPreviewRuns, 0);
    // The refusal comes before a printer is created, so an idle call leaves nothing behind in the
    // window.
    EXPECT_EQ(PluginUIProbe::printer(*window), nullptr);
    open(write(quarters(60, 40), "busy.png"));
    PluginUIProbe::standInDrawing(*window);
    // An image and a drawing are in place by now, so the busy worker is the reason left for
    // refusing the click. The hold is released before the checks, so a failure cannot leave the
    // window held.
    PluginUIProbe::holdWorker(*window, true);
    window->btnPrint->click();
    PluginUIProbe::holdWorker(*window, false);
    EXPECT_EQ(printPreviewRuns, 0);
}

// Printing into a PDF file: the only road without a printer, and a choice
// of the File menu beside one. The file's name comes from the file dialog.
class PrintToPdf : public Print
{
protected:
    /// Every run of the file dialog records what it proposed, then is
    /// answered by the script.
    void recordFileDialogs()
    {
        // The replaced runner is stored and called for each dialog, so the script still gives the
        // answers. The stored one must be put back before this is called again: otherwise the
        // first recording runner would be stored as its own successor and call itself without end.
        scriptedRunner = Tavil::GUI::setModalDialogRunner([this](QDialog& dialog) {
            if (auto* files = qobject_cast<Tavil::Document::FileFormat::TavilFileDialog*>(&dialog)) {
                proposedNames.append(files->lineEdit()->text());
                filters.append(files->nameFilters().join(';'));
            }
            return scriptedRunner(dialog);
        });
    }
    void TearDown() override
    {
        // The recording runner refers to this fixture and must be gone before the fixture is. A
        // test that has already put the script back leaves the member empty, and nothing is set
        // twice.
        if (scriptedRunner)
            Tavil::GUI::setModalDialogRunner(std::move(scriptedRunner));
        Print::TearDown();
    }

    // Looks in the first menu of the bar and compares the whole text, with the ampersand of the
    // shortcut letter; null when no item matches.
    static QAction* fileMenuItem(PluginUI& w, const QString& text)
    {
        for (QAction* action : w.windowMenuBar()->actions().first()->menu()->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }

    Tavil::GUI::ModalDialogRunner scriptedRunner;
    QStringList proposedNames;
    QStringList filters;
};

TEST_F(PrintToPdf, WritesTheFileTheUserNames)
{
    if (popplerMissing())
        GTEST_SKIP() << "poppler-utils missing";
    enum Road { PrintButton, MenuItem };
    struct Case
    {
        // Typed and written differ when the user gives no suffix: drawn becomes drawn.pdf, while
        // as-pdf.pdf is left as it is.
        const char* what;
        bool printerThere;
        Road road;
        const char* typed; // in the file dialog
        const char* written;
    };
    const Case cases[] = {
        {"no printer: the Print button", false, PrintButton, "drawn", "drawn.pdf"},
        {"no printer: the menu item", false, MenuItem, "as-pdf.pdf", "as-pdf.pdf"},
        {"a printer, and the menu item chosen", true, MenuItem, "beside-printer", "beside-printer.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The probe answers from this row of the table. TearDown replaces it once the test body
        // and its table are gone.
        PrinterCheck::setProbe([&c] { return c.printerThere; });
        make();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        const QImage photo = photoWithGreyCorner();
        open(write(photo, "rocket.png"));
        PluginUIProbe::standInDrawing(*window);
        recordFileDialogs();
        centreInPreview();
        fileSteps.push_back({QLatin1String(c.typed)});

        if (c.road == PrintButton) {
            QTest::mouseClick(window->btnPrint, Qt::LeftButton);
        } else {
            QAction* item = fileMenuItem(*window, QStringLiteral("Print to PDF &File..."));
            ASSERT_NE(item, nullptr);
            EXPECT_TRUE(item->isEnabled());
            item->trigger();
        }
        EXPECT_EQ(printPreviewRuns, 1);
        // The proposal is the opened picture's name with its suffix exchanged, rocket.png giving
        // rocket.pdf. The single entry also shows that the dialog ran once.
        EXPECT_EQ(proposedNames, QStringList{"rocket.pdf"});
        EXPECT_EQ(filters, QStringList{"PDF (*.pdf)"});
        EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join('|'));
        EXPECT_EQ(PluginUIProbe::printer(*window), nullptr) << "the printer is not touched";
        EXPECT_TRUE(window->isEnabled());
        const QString pdf = path(QLatin1String(c.written));
        ASSERT_TRUE(QFileInfo::exists(pdf)) << qPrintable(pdf);

        // The window's PDF printer as it starts: this system's default paper.
        QPrinter pageOfTheFile(QPrinter::HighResolution);
        pageOfTheFile.setOutputFormat(QPrinter::PdfFormat);
        // The row's index, 0 to 2, goes into the image's name, so the rendered pages of the three
        // cases do not overwrite each other.
        expectPictureOnPage(pdf, path(QStringLiteral("page-%1").arg(int(&c - cases))), pageOfTheFile, photo, scale,
                            top, left);

        Tavil::GUI::setModalDialogRunner(std::move(scriptedRunner));
        // A moved-from function may still hold something, so it is cleared explicitly for the test
        // in TearDown.
        scriptedRunner = nullptr;
        proposedNames.clear();
        filters.clear();
        // The counters and lists belong to the fixture and run on from case to case; without the
        // reset the second case would count two previews.
        printPreviewRuns = 0;
        fileDialogRuns = 0;
        QFile::remove(pdf);
        destroy();
    }
}

TEST_F(PrintToPdf, CancelledOrUnwritableNameWritesNothing)
{
    PrinterCheck::setProbe([] { return false; });
    make();
    open(write(quarters(60, 40), "moon.png"));
    PluginUIProbe::standInDrawing(*window);

    // The name dialog cancelled: no file, no message.
    fileSteps.push_back({QString(), false});
    window->btnPrint->click();
    // The preview has run although the name was refused, so the name is asked for after the
    // preview and not before it.
    EXPECT_EQ(printPreviewRuns, 1);
    EXPECT_EQ(fileDialogRuns, 1);
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path("moon.pdf")));

    // A place no file can be made (below a plain file): the user is told.
    QFile plain(path("plain.txt"));
    // Creates an empty file whose path then serves as a folder. A file cannot contain another, so
    // the PDF cannot be created there whatever rights the user has.
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    fileSteps.push_back({path("plain.txt/moon.pdf")});
    window->btnPrint->click();
    // The counter runs on from the cancelled attempt, which has left the window able to print
    // again.
    EXPECT_EQ(printPreviewRuns, 2);
    ASSERT_EQ(boxes.size(), 1);
    // The start and the end are checked apart because the path between them depends on the test's
    // folder.
    EXPECT_TRUE(boxes.first().startsWith("The PDF file could not be written:\n")) << qPrintable(boxes.first());
    EXPECT_TRUE(boxes.first().endsWith("moon.pdf")) << qPrintable(boxes.first());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
