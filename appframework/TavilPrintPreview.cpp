/*
 * Runs the print dialog that scales and places one picture on the printer's page. The state is
 * kept as a scale factor and millimetre offsets; the boxes show it in the chosen unit and the page
 * view receives it as page fractions. Edits in the boxes go through applyScale, drags in the view
 * come back through its signals, and m_busy mutes the echo of internal updates. The page view gets
 * its data on show and resize, and getParams turns the result into page fractions for the caller.
 */
#include "TavilPrintPreview.h"

#include "BusyWindow.h"
#include "ModalDialogRunner.h"
#include "TavilApplication.h"
#include "TavilToolButtonStyle.h"

#include <QLayout>
#include <QApplication>
#include <QPageSetupDialog>
#include <QPrintEngine>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace {

// 72 dpi: what a picture without a resolution is taken to have.
constexpr int kDefaultDotsPerMetre = 2835;

// The constructor fills %1 with the colour of the group titles.
constexpr const char* kStyleSheet =
    "QGroupBox { font-weight: bold; border-color: #999; border-width: 1px; border-radius: 5px; margin-top: 7px; "
    "border-style: solid;}QGroupBox::title { color: %1; subcontrol-origin: border; subcontrol-position: top left; "
    "top: -8px; left: 8px; background-color: none; margin-left: 0px; margin-right: 0px;}QGroupBox * { "
    "font-weight: normal; }";

// A zero length gives 0 rather than an infinity that later becomes a pixel.
double ratio(double a, double b)
{
    return b > 0 ? a / b : 0.0;
}

// Sets the guard for one internal update, so the boxes' change signals
// come back as no-ops.
class Guard
{
public:
    // The old value is restored, not false, so an inner guard that ends leaves an outer one in
    // force.
    explicit Guard(bool& flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~Guard() { m_flag = m_old; }
    // A copy would restore the flag a second time, at the wrong moment.
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    bool& m_flag;
    bool m_old;
};

} // namespace

// Keeps the addresses of the image and the printer, so both must outlive the dialog. Without a
// printer it stops after building the form: nothing below is connected or filled in.
TavilPrintPreview::TavilPrintPreview(QWidget* parent, QPrinter* printer, const QImage& image)
    : QDialog(parent), m_buttonStyle(std::make_unique<TavilToolButtonStyle>()), m_image(&image), m_printer(printer)
{
    ui.setupUi(this);
    if (!m_printer)
        return;
    setStyleSheet(QString::fromLatin1(kStyleSheet).arg(QStringLiteral("#33D")));
    // QDialog presses a default or auto-default button on Enter, so confirming a number in a spin
    // box would also trigger a button.
    for (QPushButton* button : {ui.btnPrint, ui.btnPrnSelect, ui.btnCancel}) {
        button->setDefault(false);
        button->setAutoDefault(false);
    }
    ui.btnAlbum->setStyle(m_buttonStyle.get());
    ui.btnPortrait->setStyle(m_buttonStyle.get());
    // Without tracking, move events arrive only while a button is held, and the cursor could not
    // change on hovering.
    ui.pageView->setMouseTracking(true);

    m_imageWidth = image.width();
    m_imageHeight = image.height();
    // The fallback keeps the resolution above 0, as the millimetre sizes divide by it.
    m_resolution = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : kDefaultDotsPerMetre;
    readPrinter();

    const double wMM = imageWidthMM();
    const double hMM = imageHeightMM();
    // A picture larger than the page in either direction starts reduced to fit, others at natural
    // size. A 400 × 300 mm picture on a 200 × 280 mm page gives min(0.5, 0.93) = 0.5.
    if (wMM > m_pageWidthMM || hMM > m_pageHeightMM)
        m_scale = std::min(ratio(m_pageWidthMM, wMM), ratio(m_pageHeightMM, hMM));
    else
        m_scale = 1.0;

    (m_orientation == 0 ? ui.radioPortrait : ui.radioAlbum)->setChecked(true);

    // The item data are the unit codes that millimetresPerUnit understands. A stored unit not
    // found among them selects the first entry.
    ui.comboSizeUnits->clear();
    ui.comboSizeUnits->addItem(QStringLiteral("cm"), 0);
    ui.comboSizeUnits->addItem(QStringLiteral("mm"), 1);
    ui.comboSizeUnits->addItem(QStringLiteral("inches"), 2);
    ui.comboSizeUnits->setCurrentIndex(std::max(ui.comboSizeUnits->findData(m_unit, Qt::UserRole, Qt::MatchExactly), 0));

    {
        Guard guard(m_busy);
        calcImageUnitSize(true, true, true, true);
    }
    // Only recorded here; the position is worked out in handOverToPageView, once the page view
    // knows the page and the picture.
    m_mode = Centre;

    connect(ui.btnPrint, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui.btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // One switch toggles both radios; the second call finds the orientation already taken over and
    // returns.
    connect(ui.radioAlbum, &QRadioButton::toggled, this, &TavilPrintPreview::my_radio_toggled);
    connect(ui.radioPortrait, &QRadioButton::toggled, this, &TavilPrintPreview::my_radio_toggled);
    connect(ui.btnAlbum, &QToolButton::clicked, this, &TavilPrintPreview::my_btnAlbum_clicked);
    connect(ui.btnPortrait, &QToolButton::clicked, this, &TavilPrintPreview::my_btnPortrait_clicked);
    connect(ui.spinBoxScale, &QDoubleSpinBox::valueChanged, this, &TavilPrintPreview::my_spinBoxScale_changed);
    connect(ui.spinBoxWidth, &QDoubleSpinBox::valueChanged, this, &TavilPrintPreview::my_spinBoxWidth_changed);
    connect(ui.spinBoxHeight, &QDoubleSpinBox::valueChanged, this, &TavilPrintPreview::my_spinBoxHeight_changed);
    connect(ui.comboSizeUnits, &QComboBox::activated, this, &TavilPrintPreview::my_comboSizeUnits_activated);
    connect(ui.pageView, &TavilPagePreview::scaleChanged, this, &TavilPrintPreview::my_pageView_scaleChanged);
    connect(ui.pageView, &TavilPagePreview::shiftChanged, this, &TavilPrintPreview::my_pageView_shiftChanged);
    if (auto* app = qobject_cast<TavilApplication*>(QCoreApplication::instance()))
        connect(app, &TavilApplication::languageChanged, this, &TavilPrintPreview::retranslate);

    for (QPushButton* button : {ui.btnPrint, ui.btnPrnSelect, ui.btnCancel})
        button->setFixedHeight(32);
    // 600 × 260 is the dialog's designed size; with this platform's larger
    // fonts the form needs more, and a fixed size below its layout's minimum
    // would crush the spin boxes and labels.
    setFixedSize(QSize(600, 260).expandedTo(layout() ? layout()->minimumSize() : QSize()));
}

// setStyle takes no ownership, and m_buttonStyle is destroyed with the members, before the QWidget
// destructor deletes the child buttons. They would be left pointing at a deleted style.
TavilPrintPreview::~TavilPrintPreview()
{
    // The buttons go before their style.
    ui.btnAlbum->setStyle(nullptr);
    ui.btnPortrait->setStyle(nullptr);
}

void TavilPrintPreview::retranslate()
{
    ui.retranslateUi(this);
}

// Takes over orientation, pixel size and millimetre size together; they must describe the same
// page, since the aspect comes from the pixels and the offsets from the millimetres. Without a
// print engine the sizes become 0, which disables the page view and makes the page ratios 0.
void TavilPrintPreview::readPrinter()
{
    m_orientation = m_printer->pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0;
    const QRectF printable = m_printer->pageRect(QPrinter::DevicePixel);
    m_printableWidth = static_cast<int>(printable.width());
    m_printableHeight = static_cast<int>(printable.height());
    if (m_printer->printEngine()) {
        m_pageWidthMM = m_printer->widthMM();
        m_pageHeightMM = m_printer->heightMM();
    } else {
        m_pageWidthMM = 0;
        m_pageHeightMM = 0;
    }
}

// A page of no millimetres keeps the page view disabled, whatever its pixels.
double TavilPrintPreview::pageAspect() const
{
    if (m_pageWidthMM <= 0 || m_pageHeightMM <= 0)
        return 0.0;
    return ratio(m_printableWidth, m_printableHeight);
}

// Natural width at scale 1: 2835 pixels at 2835 dots per metre are 1000 mm. The height uses the
// same horizontal resolution, so the picture keeps its pixel aspect.
double TavilPrintPreview::imageWidthMM() const
{
    return m_imageWidth * 1000.0 / m_resolution;
}

double TavilPrintPreview::imageHeightMM() const
{
    return m_imageHeight * 1000.0 / m_resolution;
}

double TavilPrintPreview::calcImageScale(double scale) const
{
    return ratio(imageWidthMM() * scale, m_pageWidthMM);
}

double TavilPrintPreview::calcDocScale(double fraction) const
{
    return ratio(m_pageWidthMM * fraction, imageWidthMM());
}

double TavilPrintPreview::millimetresPerUnit() const
{
    return m_unit == 1 ? 1.0 : m_unit == 2 ? 25.4 : 10.0;
}

// Everything is returned as a fraction of the page: an m_left of 50 mm on a 200 mm page becomes
// 0.25. The scale is the picture's width fraction, not the percentage in the box.
void TavilPrintPreview::getParams(double& scale, double& top, double& left) const
{
    scale = calcImageScale(m_scale);
    top = ratio(m_top, m_pageHeightMM);
    left = ratio(m_left, m_pageWidthMM);
}

// Writes m_scale into the chosen boxes. Callers hold the guard, because setRange and setValue can
// emit and would feed rounded values back into m_scale.
void TavilPrintPreview::calcImageUnitSize(bool scaleBox, bool widthBox, bool heightBox, bool ranges)
{
    // Ranges and decimals come before the values, since setValue clamps and rounds to those in
    // force. Millimetres need a higher maximum and one decimal less than centimetres or inches.
    if (ranges) {
        ui.spinBoxScale->setRange(1, 999);
        ui.spinBoxScale->setDecimals(1);
        ui.spinBoxScale->setSingleStep(0.1);
        const bool mm = m_unit == 1;
        for (QDoubleSpinBox* box : {ui.spinBoxWidth, ui.spinBoxHeight}) {
            box->setRange(0, mm ? 9999 : 999);
            box->setDecimals(mm ? 1 : 2);
            box->setSingleStep(mm ? 0.1 : 0.01);
        }
    }
    const double unit = millimetresPerUnit();
    if (scaleBox)
        ui.spinBoxScale->setValue(m_scale * 100);
    // A 254 mm picture at scale 0.5 shows 127 / 25.4 = 5.00 inches.
    if (widthBox)
        ui.spinBoxWidth->setValue(imageWidthMM() * m_scale / unit);
    if (heightBox)
        ui.spinBoxHeight->setValue(imageHeightMM() * m_scale / unit);
}

// A new scale from one of the boxes: the other boxes and the page view follow;
// a position is kept (re-applied for the new size) unless fitting.
void TavilPrintPreview::applyScale(double scale, bool scaleBox, bool widthBox, bool heightBox)
{
    // The flags passed in leave out the box being edited, so its text is not rewritten during
    // typing. A quotient that is not finite is dropped before it can reach the state.
    if (scale == m_scale || !std::isfinite(scale))
        return;
    m_scale = scale;
    {
        Guard guard(m_busy);
        calcImageUnitSize(scaleBox, widthBox, heightBox, false);
        ui.pageView->setImageScale(calcImageScale(m_scale));
    }
    // Called after the guard has ended, because my_btnMove_clicked returns at once while m_busy is
    // set. It must also follow setImageScale: the view works out the position from the picture's
    // new size.
    if (!m_fit && m_mode != FreePlacement)
        my_btnMove_clicked(m_mode);
    ui.pageView->update();
}

void TavilPrintPreview::my_spinBoxScale_changed(double value)
{
    if (m_busy)
        return;
    applyScale(value / 100, false, true, true);
}

void TavilPrintPreview::my_spinBoxWidth_changed(double value)
{
    if (m_busy || imageWidthMM() <= 0)
        return;
    // The length is turned into millimetres and divided by the natural width: 5 inches of a 254 mm
    // picture give 127 / 254 = 0.5.
    applyScale(value * millimetresPerUnit() / imageWidthMM(), true, false, true);
}

void TavilPrintPreview::my_spinBoxHeight_changed(double value)
{
    if (m_busy || imageHeightMM() <= 0)
        return;
    applyScale(value * millimetresPerUnit() / imageHeightMM(), true, true, false);
}

void TavilPrintPreview::my_comboSizeUnits_activated(int index)
{
    if (index < 0 || index >= ui.comboSizeUnits->count())
        return;
    const int unit = ui.comboSizeUnits->itemData(index, Qt::UserRole).toInt();
    if (unit == m_unit)
        return;
    // The unit changes only how the size is shown; m_scale and the page view stay as they are. The
    // scale box is left alone, as a percentage has no unit.
    m_unit = unit;
    Guard guard(m_busy);
    calcImageUnitSize(false, true, true, true);
}

// Places the picture at one of the nine positions, which the page view computes from its own page
// and picture rectangles, so aspect and scale must have been handed to it first. Does nothing
// while m_busy is set.
void TavilPrintPreview::my_btnMove_clicked(moveMode mode)
{
    if (m_busy)
        return;
    Guard guard(m_busy);
    // Free placement names no position, so it is replaced by the centre. Callers that pass m_mode
    // on after a page change therefore centre a picture the user had dragged.
    if (mode == FreePlacement)
        mode = Centre;
    if (mode < TopLeft || mode > BottomRight)
        return;
    double top = 0, left = 0;
    ui.pageView->getModeValues(mode, top, left);
    // The view answers in page fractions, the state is in millimetres: a left of 0.5 on a 200 mm
    // page is stored as 100.
    top *= m_pageHeightMM;
    left *= m_pageWidthMM;
    if (top != m_top || left != m_left) {
        m_top = top;
        m_left = left;
        ui.pageView->setImageShift(ratio(m_top, m_pageHeightMM), ratio(m_left, m_pageWidthMM));
        ui.pageView->update();
    }
    m_mode = mode;
}

// Button n stands for mode n + 1, as the modes start at 2. These slots are connected by their
// on_object_signal names, not by the constructor, so renaming a slot or its button cuts the link.
void TavilPrintPreview::on_btnMove_1_clicked() { my_btnMove_clicked(2); }
void TavilPrintPreview::on_btnMove_2_clicked() { my_btnMove_clicked(3); }
void TavilPrintPreview::on_btnMove_3_clicked() { my_btnMove_clicked(4); }
void TavilPrintPreview::on_btnMove_4_clicked() { my_btnMove_clicked(5); }
void TavilPrintPreview::on_btnMove_5_clicked() { my_btnMove_clicked(6); }
void TavilPrintPreview::on_btnMove_6_clicked() { my_btnMove_clicked(7); }
void TavilPrintPreview::on_btnMove_7_clicked() { my_btnMove_clicked(8); }
void TavilPrintPreview::on_btnMove_8_clicked() { my_btnMove_clicked(9); }
void TavilPrintPreview::on_btnMove_9_clicked() { my_btnMove_clicked(10); }

void TavilPrintPreview::clearMoveBox()
{
    const QList<QToolButton*> buttons = {ui.btnMove_1, ui.btnMove_2, ui.btnMove_3, ui.btnMove_4, ui.btnMove_5,
                                         ui.btnMove_6, ui.btnMove_7, ui.btnMove_8, ui.btnMove_9};
    // An exclusive group always keeps one button checked.
    for (QToolButton* b : buttons)
        b->setAutoExclusive(false);
    // Pending events are handled here and below, so other slots can run in the middle of this
    // method; the caller's state must be consistent before the call.
    QCoreApplication::processEvents();
    for (QToolButton* b : buttons) {
        b->setChecked(false);
        b->setDown(false);
    }
    QCoreApplication::processEvents();
    for (QToolButton* b : buttons)
        b->setAutoExclusive(true);
    QCoreApplication::processEvents();
}

// Switches to free placement after a drag and unchecks the nine position buttons. m_mode is set
// first, so a further drag signal handled inside clearMoveBox finds nothing left to do.
void TavilPrintPreview::leaveFreePlacement()
{
    if (!m_fit && m_mode != FreePlacement) {
        m_mode = FreePlacement;
        clearMoveBox();
    }
}

void TavilPrintPreview::my_pageView_shiftChanged(double top, double left)
{
    if (m_busy)
        return;
    // The view already shows the dragged position, so only the millimetre state is updated and
    // nothing is sent back.
    m_top = top * m_pageHeightMM;
    m_left = left * m_pageWidthMM;
    leaveFreePlacement();
}

void TavilPrintPreview::my_pageView_scaleChanged(double fraction)
{
    if (m_busy)
        return;
    // The view reports the picture's share of the page width; on a 200 mm page 0.5 is 100 mm,
    // which for a 50 mm wide picture means a scale of 2.
    const double scale = calcDocScale(fraction);
    if (scale != m_scale) {
        m_scale = scale;
        Guard guard(m_busy);
        calcImageUnitSize(true, true, true, false);
    }
    leaveFreePlacement();
}

// Saves mode, scale and offsets before fitting and brings them back when the box is cleared. While
// fitting, the position buttons and size boxes are disabled and the view is locked.
void TavilPrintPreview::on_checkFitToPage_stateChanged(int state)
{
    m_fit = state == Qt::Checked;
    for (QWidget* w : std::initializer_list<QWidget*>{ui.btnMove_1, ui.btnMove_2, ui.btnMove_3, ui.btnMove_4,
                                                      ui.btnMove_5, ui.btnMove_6, ui.btnMove_7, ui.btnMove_8,
                                                      ui.btnMove_9, ui.spinBoxScale, ui.spinBoxWidth,
                                                      ui.spinBoxHeight})
        w->setEnabled(!m_fit);
    if (m_fit) {
        m_savedMode = m_mode;
        m_savedScale = m_scale;
        m_savedTop = m_top;
        m_savedLeft = m_left;
        calcFitToPage();
        m_mode = FitToPage;
    } else {
        m_mode = m_savedMode;
        m_scale = m_savedScale;
        m_top = m_savedTop;
        m_left = m_savedLeft;
        {
            Guard guard(m_busy);
            calcImageUnitSize(true, true, true, false);
            ui.pageView->setImageScale(calcImageScale(m_scale));
            ui.pageView->setImageShift(ratio(m_top, m_pageHeightMM), ratio(m_left, m_pageWidthMM));
        }
        // The page may have been turned or changed while fitting, so a named position is computed
        // anew; a free one keeps its saved millimetres. This has to stay outside the guard above.
        if (m_mode != FreePlacement)
            my_btnMove_clicked(m_mode);
    }
    ui.pageView->showBound(!m_fit);
}

// Gives the picture the largest size that fits the page and centres it. Must be called without the
// guard held, as it returns when m_busy is set.
void TavilPrintPreview::calcFitToPage()
{
    if (m_busy)
        return;
    Guard guard(m_busy);
    const double pageAspect = ratio(m_printableWidth, m_printableHeight);
    const double imageAspect = ratio(m_imageWidth, m_imageHeight);
    double fittedWidth = m_pageWidthMM;
    double fittedHeight = m_pageHeightMM;
    // The side that limits the size keeps the page's length and the other follows from the
    // picture's aspect. On a 200 × 280 mm page a picture of aspect 2 becomes 200 × 100 with top 90
    // and left 0; one of aspect 0.5 becomes 140 × 280 with left 30. The test for 0 avoids dividing
    // by the aspect of an empty picture.
    if (imageAspect > 0 && pageAspect != imageAspect) {
        if (pageAspect > imageAspect)
            fittedWidth = m_pageHeightMM * imageAspect;
        else
            fittedHeight = m_pageWidthMM / imageAspect;
    }
    const double scale = calcDocScale(ratio(fittedWidth, m_pageWidthMM));
    if (scale != m_scale) {
        m_scale = scale;
        calcImageUnitSize(true, true, true, false);
        ui.pageView->setImageScale(calcImageScale(m_scale));
    }
    const double top = (m_pageHeightMM - fittedHeight) / 2;
    const double left = (m_pageWidthMM - fittedWidth) / 2;
    if (top != m_top || left != m_left) {
        m_top = top;
        m_left = left;
        ui.pageView->setImageShift(ratio(m_top, m_pageHeightMM), ratio(m_left, m_pageWidthMM));
    }
}

void TavilPrintPreview::my_btnAlbum_clicked()
{
    // Checking the radio is enough: its toggled signal runs my_radio_toggled, which does the work.
    if (!ui.radioAlbum->isChecked())
        ui.radioAlbum->setChecked(true);
}

void TavilPrintPreview::my_btnPortrait_clicked()
{
    if (!ui.radioPortrait->isChecked())
        ui.radioPortrait->setChecked(true);
}

void TavilPrintPreview::my_radio_toggled()
{
    const int orientation = ui.radioAlbum->isChecked() ? 1 : 0;
    if (orientation == m_orientation)
        return;
    BusyWindow busy(this);
    m_orientation = orientation;
    if (m_shown) {
        // Turning the page exchanges its sides, so the stored sizes are swapped instead of being
        // read from the printer, which gets the new orientation only at the end.
        std::swap(m_printableWidth, m_printableHeight);
        std::swap(m_pageWidthMM, m_pageHeightMM);
        // The aspect goes first because scale and shift are fractions of the page it lays out. The
        // fractions are recomputed, since the same millimetres are another share of the turned
        // page.
        ui.pageView->setAspect(pageAspect());
        ui.pageView->setImageScale(calcImageScale(m_scale));
        ui.pageView->setImageShift(ratio(m_top, m_pageHeightMM), ratio(m_left, m_pageWidthMM));
        if (m_fit)
            calcFitToPage();
        else
            my_btnMove_clicked(m_mode);
        ui.pageView->update();
    }
    m_printer->setPageOrientation(orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void TavilPrintPreview::on_btnPrnSelect_clicked()
{
    if (!m_printer)
        return;
    QPageSetupDialog setup(m_printer, this);
    if (Tavil::GUI::runModal(setup) != QDialog::Accepted)
        return;
    BusyWindow busy(this);
    // The setup dialog can change paper, margins and orientation at once, so all page data are
    // read again; the scale is kept.
    readPrinter();
    {
        // The radio follows the printer; its toggle must not swap the page again.
        const QSignalBlocker blockAlbum(ui.radioAlbum);
        const QSignalBlocker blockPortrait(ui.radioPortrait);
        (m_orientation == 0 ? ui.radioPortrait : ui.radioAlbum)->setChecked(true);
    }
    ui.pageView->setAspect(pageAspect());
    ui.pageView->setImageScale(calcImageScale(m_scale));
    ui.pageView->setImageShift(ratio(m_top, m_pageHeightMM), ratio(m_left, m_pageWidthMM));
    {
        Guard guard(m_busy);
        calcImageUnitSize(true, true, true, false);
    }
    if (m_fit)
        calcFitToPage();
    else
        my_btnMove_clicked(m_mode);
    // setAspect does not repaint, and my_btnMove_clicked does so only when the position changed.
    ui.pageView->update();
}

// Gives the page view its complete state: page, picture, size, then position, each step relying on
// the ones before. A missing printer or a page without millimetres leaves the view untouched.
void TavilPrintPreview::handOverToPageView()
{
    if (!m_printer || m_pageWidthMM <= 0 || m_pageHeightMM <= 0)
        return;
    ui.pageView->setAspect(pageAspect());
    ui.pageView->setImage(*m_image, ratio(m_imageWidth, m_imageHeight));
    ui.pageView->setImageScale(calcImageScale(m_scale));
    ui.pageView->setImageShift(ratio(m_top, m_pageHeightMM), ratio(m_left, m_pageWidthMM));
    my_btnMove_clicked(m_mode);
}

void TavilPrintPreview::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show hands over; showing the dialog again keeps what the view holds. m_shown
    // also tells my_radio_toggled that the view has its page.
    if (!m_shown) {
        handOverToPageView();
        m_shown = true;
    }
}

void TavilPrintPreview::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The view lays out its page in widget pixels, so after a size change the rectangles have to
    // be built again from the fractions.
    handOverToPageView();
    ui.pageView->update();
}
