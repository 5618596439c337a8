/*
 * Lets the user edit a TIFF save request, with radio buttons whose settings depend on each other.
 * The constructor connects the radio buttons first and then sets them from the request, so the
 * same slots that serve clicks also bring the request into a consistent state. Spin boxes work
 * alike: their slots write back a bounded value, which can differ from the one shown. Choosing
 * JPEG compression forces interleaved pixels, and choosing a division also turns the page of the
 * stacked widget.
 */
#include "fileformat/SaveOptionsTiff.h"

#include "fileformat/FileSaveOptions.h"
#include "fileformat/SavePanelRules.h"

#include <algorithm>
#include <climits>

namespace Tavil::Document::FileFormat {

using namespace DataStorage;

namespace {

// Rows per strip the panel writes at most, whatever the spin box shows.
constexpr std::uint32_t kMaxRowsPerStrip = 20;

// TIFF tiles are multiples of 16 in both directions.
std::uint32_t tileSize(int value)
{
    // Clearing the low four bits rounds down: 100 gives 96, 16 stays 16, and anything below 16
    // gives 0.
    return std::uint32_t(std::max(value, 0)) & ~15u;
}

} // namespace

SaveOptionsTiff::SaveOptionsTiff(FileSaveOptionsTiff* request) : options(request)
{
    // This also connects the on_ slots by name, so options must be set already, as the initializer
    // list does.
    setupUi(this);
    // Connected before any control is set, so the settings below already run them.
    for (QRadioButton* button : {radioButtonNone, radioButtonLZW, radioButtonPB, radioButtonDeflate})
        connect(button, &QRadioButton::toggled, this, &SaveOptionsTiff::OnCompression);
    connect(radioButtonJPEG, &QRadioButton::toggled, this, &SaveOptionsTiff::OnCompressionJpeg);
    for (QRadioButton* button : {radioButtonMM, radioButtonII})
        connect(button, &QRadioButton::toggled, this, &SaveOptionsTiff::OnEndianChanged);
    for (QRadioButton* button : {radioButtonContig, radioButtonPlanar})
        connect(button, &QRadioButton::toggled, this, &SaveOptionsTiff::OnPlanarChanged);
    for (QRadioButton* button : {radioButtonW, radioButtonS, radioButtonT})
        connect(button, &QRadioButton::toggled, this, &SaveOptionsTiff::OnDivisionChanged);

    PrepareWarningRow(labelAt, labelAttention);
    SetUpAlphaBox(chAlpha, *options);
    ShowLostFeatures(labelAt, labelAttention, *options,
                     {{chAlpha, LostAlpha}, {chProfile, LostProfile}, {chExif, LostExif}});
    SetUpKeptFeatureBox(chProfile, options->HaveProfile(), options->lost.testFlag(LostProfile), options->UsedProfile());
    SetUpKeptFeatureBox(chExif, options->HaveExif(), options->lost.testFlag(LostExif), options->UsedExif());

    (options->byteOrder == 0x4D4D ? radioButtonMM : radioButtonII)->setChecked(true);
    (options->planar == 1 ? radioButtonContig : radioButtonPlanar)->setChecked(true);

    // The position in this table is the bit number in allowedCompressions, so the order must not
    // change: a mask of 0x13 enables None, LZW and JPEG. The codes are the values of TIFF's
    // Compression tag.
    const struct
    {
        QRadioButton* button;
        std::uint16_t code;
    } compressions[] = {{radioButtonNone, 1}, {radioButtonLZW, 5}, {radioButtonPB, 32773}, {radioButtonDeflate, 32946},
                        {radioButtonJPEG, 7}};
    for (std::size_t bit = 0; bit < std::size(compressions); ++bit)
        compressions[bit].button->setEnabled(options->allowedCompressions & (1u << bit));
    // None is the fallback for a stored code that is unknown or whose button was just disabled,
    // such as 7 when bit 4 is clear.
    QRadioButton* chosen = radioButtonNone;
    for (const auto& c : compressions)
        if (c.code == options->compression && c.button->isEnabled())
            chosen = c.button;
    if (chosen == radioButtonNone)
        options->compression = 1; // "None" is checked in the form: no signal comes
    // Checking another button than None runs its slot. For JPEG that overrides the pixel order set
    // above and disables the per-channel button.
    chosen->setChecked(true);

    SetUpSpinBoxes();

    radioButtonW->setEnabled(options->wholeAllowed);
    // Cases 1 and 2 leave the page to OnDivisionChanged. The default sets division and page
    // itself, because a button already checked in the form sends no signal.
    switch (options->division) {
    case 1: radioButtonS->setChecked(true); break;
    case 2: radioButtonT->setChecked(true); break;
    default:
        radioButtonW->setChecked(true);
        options->division = 0;
        stackedWidget->setCurrentIndex(0);
        break;
    }
    SetUpColorSpace();
}

SaveOptionsTiff::~SaveOptionsTiff() = default;

void SaveOptionsTiff::SetUpSpinBoxes()
{
    // Values above INT_MAX would turn negative as int; 4294967295 is passed on as 2147483647.
    const auto shown = [](std::uint32_t value) { return int(std::min<std::uint32_t>(value, INT_MAX)); };
    // Each value that changes its box runs the matching slot, which writes back: a tile width of
    // 100 accepted by the box is stored as 96.
    spinBoxQ->setValue(shown(options->quality));
    spinBoxWd->setValue(shown(options->tileWidth));
    spinBoxHg->setValue(shown(options->tileHeight));
    // With 50 rows accepted by the box, the slot stores 20 during this call, and the second call
    // then shows that 20.
    spinBoxRPS->setValue(shown(options->rowsPerStrip));
    // A value the spin box kept but its slot capped (rows per strip above 20)
    // is shown as it will be written.
    spinBoxRPS->setValue(shown(options->rowsPerStrip));
}

void SaveOptionsTiff::SetUpColorSpace()
{
    QString text;
    switch (options->colorSpace) {
    case ColorSpace_Gray: text = QStringLiteral("Gray "); chInvertGray->setEnabled(true); break;
    case ColorSpace_RGB: text = QStringLiteral("RGB "); chInvertGray->setEnabled(false); break;
    case ColorSpace_CMYK: text = QStringLiteral("CMYK "); chInvertGray->setEnabled(false); break;
    case ColorSpace_Lab: text = QStringLiteral("CIE Lab "); chInvertGray->setEnabled(false); break;
    default: break;
    }
    // Inversion applies to Gray only. For the other listed spaces the box is unchecked, but the
    // request keeps its flag, since setChecked does not emit clicked.
    chInvertGray->setChecked(chInvertGray->isEnabled() && options->invertGray);
    text += QString::number(options->bitsPerSample);
    if (options->HaveAlpha())
        text += QStringLiteral(" (Alpha)");
    LabelCS->setText(text);
}

void SaveOptionsTiff::on_chAlpha_clicked(bool checked)
{
    AlphaBoxClicked(chAlpha, *options, checked);
    // Bringing the alpha back hides the row only when no other feature is lost.
    ShowWarningRow(labelAt, labelAttention, bool(options->lost));
}

void SaveOptionsTiff::on_chProfile_clicked(bool checked)
{
    options->SetUsedProfile(checked);
}

void SaveOptionsTiff::on_chExif_clicked(bool checked)
{
    options->SetUsedExif(checked);
}

void SaveOptionsTiff::on_chInvertGray_clicked(bool checked)
{
    options->invertGray = checked;
}

void SaveOptionsTiff::on_spinBoxQ_valueChanged(int value)
{
    options->quality = std::min(std::uint32_t(std::max(value, 0)), 100u);
}

void SaveOptionsTiff::on_spinBoxRPS_valueChanged(int value)
{
    options->rowsPerStrip = std::min(std::uint32_t(std::max(value, 0)), kMaxRowsPerStrip);
}

void SaveOptionsTiff::on_spinBoxWd_valueChanged(int value)
{
    options->tileWidth = tileSize(value);
}

void SaveOptionsTiff::on_spinBoxHg_valueChanged(int value)
{
    options->tileHeight = tileSize(value);
}

// A change of button sends two signals, one from the button losing the check and one from the
// button gaining it. Only the second counts, and by then the exclusive group has settled.
void SaveOptionsTiff::OnCompression(bool on)
{
    if (!on)
        return;
    if (radioButtonNone->isChecked())
        options->compression = 1;
    else if (radioButtonLZW->isChecked())
        options->compression = 5;
    else if (radioButtonPB->isChecked())
        options->compression = 32773;
    else if (radioButtonDeflate->isChecked())
        options->compression = 32946;
}

// JPEG data inside TIFF is always written interleaved.
void SaveOptionsTiff::OnCompressionJpeg(bool on)
{
    if (on) {
        options->compression = 7;
        options->planar = 1;
        radioButtonContig->setChecked(true);
        radioButtonPlanar->setEnabled(false);
    } else {
        // Leaving JPEG only makes per-channel order available again; planar stays 1 until the user
        // picks it.
        radioButtonPlanar->setEnabled(true);
    }
}

void SaveOptionsTiff::OnDivisionChanged(bool on)
{
    if (!on)
        return;
    // The number is also the page index, so the pages must stay in the order W, S, T.
    const int division = radioButtonS->isChecked() ? 1 : radioButtonT->isChecked() ? 2 : 0;
    options->division = division;
    stackedWidget->setCurrentIndex(division);
}

void SaveOptionsTiff::OnEndianChanged(bool on)
{
    // These are TIFF's byte-order marks, the letters MM or II read as a 16-bit number.
    if (on)
        options->byteOrder = radioButtonMM->isChecked() ? 0x4D4D : 0x4949;
}

void SaveOptionsTiff::OnPlanarChanged(bool on)
{
    // TIFF's own codes: 1 keeps a pixel's samples together, 2 stores each channel as a separate
    // plane.
    if (on)
        options->planar = radioButtonContig->isChecked() ? 1 : 2;
}

} // namespace Tavil::Document::FileFormat
