#pragma once
// The TIFF format's option panel: compression, division into strips or
// tiles, byte and pixel order, kept features and JPEG quality of a
// FileSaveOptionsTiff, edited in place. Ownership as for every panel: the
// request creates it parentless and deletes it unless a dialog holds it.
// GUI thread only.

#include "ui_SaveOptionsTiff.h"

#include <QWidget>

namespace Tavil::Document::FileFormat {

class FileSaveOptionsTiff;

class SaveOptionsTiff : public QWidget, public ::Ui::SaveOptionsTiffClass {
    Q_OBJECT

public:
    explicit SaveOptionsTiff(FileSaveOptionsTiff* request);
    ~SaveOptionsTiff() override;

    FileSaveOptionsTiff* options; ///< not owned

private slots:
    void on_chAlpha_clicked(bool checked);
    void on_chProfile_clicked(bool checked);
    void on_chExif_clicked(bool checked);
    void on_chInvertGray_clicked(bool checked);
    void on_spinBoxQ_valueChanged(int value);
    void on_spinBoxRPS_valueChanged(int value);
    void on_spinBoxWd_valueChanged(int value);
    void on_spinBoxHg_valueChanged(int value);
    /// Radio buttons act on the one that becomes checked (on true), except
    /// JPEG, which gives per-channel order back when it loses the check.
    void OnCompression(bool on);
    void OnCompressionJpeg(bool on);
    void OnDivisionChanged(bool on);
    void OnEndianChanged(bool on);
    void OnPlanarChanged(bool on);

private:
    void SetUpSpinBoxes();
    void SetUpColorSpace();
};

} // namespace Tavil::Document::FileFormat
