/*
 * Lets the user edit a BMP save request through check boxes. The constructor fills the boxes from
 * the request, and each click slot writes its choice straight back, so there is no separate apply
 * step. The alpha slot also refreshes the derived pixel depth and the warning row.
 */
#include "fileformat/SaveOptionsBMP.h"

#include "fileformat/FileSaveOptions.h"
#include "fileformat/SavePanelRules.h"

namespace Tavil::Document::FileFormat {

SaveOptionsBMP::SaveOptionsBMP(FileSaveOptionsBMP* request) : options(request)
{
    setupUi(this);
    PrepareWarningRow(labelAt, labelAttention);
    // Comes before ShowLostFeatures, because it updates LostAlpha, which decides whether the row
    // and the box's icon show.
    SetUpAlphaBox(chAlpha, *options);
    ShowLostFeatures(labelAt, labelAttention, *options, {{chAlpha, LostAlpha}});
    chCompress->setEnabled(options->canCompress);
    chCompress->setChecked(options->canCompress && options->compress);
    chFlip->setEnabled(true);
    chFlip->setChecked(options->flipped);
    // The palette of a Gray image holds RGB entries, so "RGB 8" for every space.
    label->setText(options->HaveAlpha() ? QStringLiteral("RGB 8 (Alpha)") : QStringLiteral("RGB 8"));
}

SaveOptionsBMP::~SaveOptionsBMP() = default;

void SaveOptionsBMP::Attention(bool on)
{
    ShowWarningRow(labelAt, labelAttention, on);
}

void SaveOptionsBMP::on_chAlpha_clicked(bool checked)
{
    AlphaBoxClicked(chAlpha, *options, checked);
    options->UpdateBitsPerPixel();
    Attention(bool(options->lost));
}

void SaveOptionsBMP::on_chProfile_clicked(bool checked)
{
    options->SetUsedProfile(checked);
}

// Run-length compression needs bottom-up rows: the two never stay chosen together.
void SaveOptionsBMP::on_chFlip_clicked(bool checked)
{
    options->flipped = checked;
    // setChecked does not emit clicked, so on_chCompress_clicked will not run and the flag has to
    // be cleared here too.
    if (checked && chCompress->isChecked()) {
        options->compress = false;
        chCompress->setChecked(false);
    }
}

void SaveOptionsBMP::on_chCompress_clicked(bool checked)
{
    options->compress = checked;
    if (checked && chFlip->isChecked()) {
        options->flipped = false;
        chFlip->setChecked(false);
    }
}

} // namespace Tavil::Document::FileFormat
