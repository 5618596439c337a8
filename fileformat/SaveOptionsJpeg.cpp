/*
 * Lets the user edit a JPEG save request. The constructor shows the request's state, and the slots
 * write quality, profile and EXIF choices back at once.
 */
#include "fileformat/SaveOptionsJpeg.h"

#include "fileformat/FileSaveOptions.h"
#include "fileformat/SavePanelRules.h"

#include <algorithm>

namespace Tavil::Document::FileFormat {

SaveOptionsJpeg::SaveOptionsJpeg(FileSaveOptionsJpeg* request) : options(request)
{
    setupUi(this);
    // JPEG keeps no alpha and has no alpha box: the row only tells.
    PrepareWarningRow(labelAt, labelAttention);
    ShowLostFeatures(labelAt, labelAttention, *options, {{chProfile, LostProfile}, {chExif, LostExif}});
    QString text = options->colorModel == 1 ? QStringLiteral("Gray 8")
                   : options->colorModel == 4 ? QStringLiteral("CMYK 8")
                                              : QStringLiteral("RGB 8");
    if (options->HaveAlpha())
        text += QStringLiteral(" (Alpha)");
    lbColorSpace->setText(text);
    // Capped while still unsigned: 4294967295 becomes 100, where a plain cast to int would give
    // -1. A changed value also runs on_spinBoxQ_valueChanged, which setupUi connected by name.
    spinBoxQ->setValue(int(std::min(options->quality, 100u)));
    SetUpKeptFeatureBox(chProfile, options->HaveProfile(), options->lost.testFlag(LostProfile), options->UsedProfile());
    SetUpKeptFeatureBox(chExif, options->HaveExif(), options->lost.testFlag(LostExif), options->UsedExif());
}

SaveOptionsJpeg::~SaveOptionsJpeg() = default;

void SaveOptionsJpeg::on_chProfile_clicked(bool checked)
{
    options->SetUsedProfile(checked);
}

void SaveOptionsJpeg::on_chExif_clicked(bool checked)
{
    options->SetUsedExif(checked);
}

void SaveOptionsJpeg::on_spinBoxQ_valueChanged(int value)
{
    // Negative values become 0 before the cast; otherwise -1 would wrap to 4294967295 and be
    // stored as 100.
    options->quality = std::min(std::uint32_t(std::max(value, 0)), 100u);
}

} // namespace Tavil::Document::FileFormat
