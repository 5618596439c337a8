/*
 * Lets the user edit a PNG save request. The constructor copies the request into the controls and
 * describes the image's colour type in a label; afterwards each slot writes its control's value
 * back at once. Changing alpha also makes the request work out its colour type again and refreshes
 * the warning row.
 */
#include "fileformat/SaveOptionsPNG.h"

#include "fileformat/FileSaveOptions.h"
#include "fileformat/SavePanelRules.h"

#include <algorithm>

namespace Tavil::Document::FileFormat {

SaveOptionsPNG::SaveOptionsPNG(FileSaveOptionsPNG* request) : options(request)
{
    setupUi(this);
    PrepareWarningRow(labelAt, labelAttention);
    // LostAlpha is updated here, so this has to precede ShowLostFeatures, which reads it.
    SetUpAlphaBox(chAlpha, *options);
    ShowLostFeatures(labelAt, labelAttention, *options, {{chAlpha, LostAlpha}, {chProfile, LostProfile}});
    // A stored level outside 0..9 is clamped by the spin box and written back.
    spinBoxCompr->setValue(options->compression);
    SetUpKeptFeatureBox(chProfile, options->HaveProfile(), options->lost.testFlag(LostProfile), options->UsedProfile());
    chInterlaced->setChecked(options->interlaced);
    chResolution->setChecked(options->resolution);

    const QString depth = QString::number(options->bitDepth);
    // Type 6 with a depth of 16 reads "RGB 16 (Alpha)". A type not listed leaves the label's text
    // from the form.
    switch (options->colorType) {
    case 0: label->setText(QStringLiteral("Gray ") + depth); break;
    case 4: label->setText(QStringLiteral("Gray ") + depth + QStringLiteral(" (Alpha)")); break;
    case 2: label->setText(QStringLiteral("RGB ") + depth); break;
    case 6: label->setText(QStringLiteral("RGB ") + depth + QStringLiteral(" (Alpha)")); break;
    case 3: label->setText(QStringLiteral("Palette ") + depth); break;
    default: break;
    }
}

SaveOptionsPNG::~SaveOptionsPNG() = default;

void SaveOptionsPNG::Attention(bool on)
{
    ShowWarningRow(labelAt, labelAttention, on);
}

// The label keeps what the image holds; the warning row tells what is dropped.
void SaveOptionsPNG::on_chAlpha_clicked(bool checked)
{
    AlphaBoxClicked(chAlpha, *options, checked);
    options->UpdateColorType();
    // The row stays visible while another feature, such as the profile, is still lost.
    Attention(bool(options->lost));
}

void SaveOptionsPNG::on_chProfile_clicked(bool checked)
{
    options->SetUsedProfile(checked);
}

void SaveOptionsPNG::on_chInterlaced_clicked(bool checked)
{
    options->interlaced = checked;
}

void SaveOptionsPNG::on_chResolution_clicked(bool checked)
{
    options->resolution = checked;
}

void SaveOptionsPNG::on_spinBoxCompr_valueChanged(int value)
{
    // Caps the level at 9; the lower end rests on the spin box's range.
    options->compression = std::min(value, 9);
}

} // namespace Tavil::Document::FileFormat
