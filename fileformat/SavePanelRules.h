#pragma once
// What the four save-option panels share: the warning row and picture, the
// alpha box and the boxes of features a file may keep (profile, EXIF).
// GUI thread only.

#include "fileformat/FileFormatFlags.h"

#include <QIcon>

#include <initializer_list>

class QCheckBox;
class QLabel;

namespace Tavil::Document::FileFormat {

class FileSaveOptionsBase;

/// The warning picture ":/png/Warning.png" as an icon for check boxes.
QIcon WarningIcon();

/// Gives both labels of the warning row a white background and hides them.
void PrepareWarningRow(QLabel* sign, QLabel* text);
void ShowWarningRow(QLabel* sign, QLabel* text, bool on);

/// A panel's check box for a feature the save may lose.
struct FeatureBox {
    QCheckBox* box;
    eLostFeatures feature;
};
/// At construction: the warning row shows when the request loses anything,
/// and the box of each lost feature carries the warning picture.
void ShowLostFeatures(QLabel* sign, QLabel* text, const FileSaveOptionsBase& request,
                      std::initializer_list<FeatureBox> boxes);

/// The alpha box at construction: enabled and checked as the alpha is used
/// when the image has alpha, else disabled and unchecked. The request's
/// LostAlpha follows (UpdateLostAlpha).
void SetUpAlphaBox(QCheckBox* box, FileSaveOptionsBase& request);
/// A click on the alpha box: the used flag, LostAlpha and the box's warning
/// icon follow the new state.
void AlphaBoxClicked(QCheckBox* box, FileSaveOptionsBase& request, bool checked);

/// The Profile or Exif box: enabled, and checked as `used`, only when the
/// image has the feature and the format does not lose it.
void SetUpKeptFeatureBox(QCheckBox* box, bool present, bool lost, bool used);

} // namespace Tavil::Document::FileFormat
