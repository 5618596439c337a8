#pragma once
// The PNG format's option panel: alpha, profile, interlacing, resolution and
// zlib level of a FileSaveOptionsPNG, edited in place. Ownership as for
// every panel: the request creates it parentless and deletes it unless a
// dialog holds it. GUI thread only.

#include "ui_SaveOptionsPNG.h"

#include <QWidget>

namespace Tavil::Document::FileFormat {

class FileSaveOptionsPNG;

class SaveOptionsPNG : public QWidget, public ::Ui::SaveOptionsPNGClass {
    Q_OBJECT

public:
    explicit SaveOptionsPNG(FileSaveOptionsPNG* request);
    ~SaveOptionsPNG() override;

    /// Shows or hides the warning row.
    void Attention(bool on);

    FileSaveOptionsPNG* options; ///< not owned

private slots:
    void on_chAlpha_clicked(bool checked);
    void on_chProfile_clicked(bool checked);
    void on_chInterlaced_clicked(bool checked);
    void on_chResolution_clicked(bool checked);
    void on_spinBoxCompr_valueChanged(int value);
};

} // namespace Tavil::Document::FileFormat
