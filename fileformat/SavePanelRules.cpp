/*
 * Holds the behaviour the save-option panels share, as free functions working on a panel's widgets
 * and its request. A panel first prepares the hidden warning row, then sets up the alpha box,
 * which settles LostAlpha, and only then shows what is lost. Later clicks on the alpha box go
 * through AlphaBoxClicked, after which the panel refreshes the row itself.
 */
#include "fileformat/SavePanelRules.h"

#include "fileformat/FileSaveOptionsBase.h"

#include <QCheckBox>
#include <QLabel>
#include <QPalette>

namespace Tavil::Document::FileFormat {

QIcon WarningIcon()
{
    return QIcon(QStringLiteral(":/png/Warning.png"));
}

void PrepareWarningRow(QLabel* sign, QLabel* text)
{
    // The row stands out white whatever the style's window colour.
    for (QLabel* label : {sign, text}) {
        QPalette palette = label->palette();
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, label->backgroundRole(), Qt::white);
        label->setPalette(palette);
        // Without auto-fill a label does not paint its background, and the white set above would
        // not show.
        label->setAutoFillBackground(true);
    }
    ShowWarningRow(sign, text, false);
}

void ShowWarningRow(QLabel* sign, QLabel* text, bool on)
{
    sign->setVisible(on);
    text->setVisible(on);
}

void ShowLostFeatures(QLabel* sign, QLabel* text, const FileSaveOptionsBase& request,
                      std::initializer_list<FeatureBox> boxes)
{
    // Nothing is hidden here: the row must already be hidden by PrepareWarningRow.
    if (!request.lost)
        return;
    ShowWarningRow(sign, text, true);
    for (const FeatureBox& box : boxes)
        if (request.lost.testFlag(box.feature))
            box.box->setIcon(WarningIcon());
}

void SetUpAlphaBox(QCheckBox* box, FileSaveOptionsBase& request)
{
    box->setEnabled(request.HaveAlpha());
    box->setChecked(request.ActualUsedAlpha());
    UpdateLostAlpha(request);
}

void AlphaBoxClicked(QCheckBox* box, FileSaveOptionsBase& request, bool checked)
{
    request.SetUsedAlpha(checked);
    UpdateLostAlpha(request);
    // The icon is also removed, since a click can bring the alpha back.
    box->setIcon(request.lost.testFlag(LostAlpha) ? WarningIcon() : QIcon());
}

void SetUpKeptFeatureBox(QCheckBox* box, bool present, bool lost, bool used)
{
    // A lost feature shows unchecked even when the request still marks it as used.
    const bool kept = present && !lost;
    box->setEnabled(kept);
    box->setChecked(kept && used);
}

} // namespace Tavil::Document::FileFormat
