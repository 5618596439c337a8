#pragma once
// The JPEG format's option panel: profile, EXIF/IPTC and quality of a
// FileSaveOptionsJpeg, edited in place. Ownership as for every panel: the
// request creates it parentless and deletes it unless a dialog holds it.
// GUI thread only.

#include "ui_SaveOptionsJpeg.h"

#include <QWidget>

namespace Tavil::Document::FileFormat {

class FileSaveOptionsJpeg;

class SaveOptionsJpeg : public QWidget, public ::Ui::SaveOptionsJpegClass {
    Q_OBJECT

public:
    explicit SaveOptionsJpeg(FileSaveOptionsJpeg* request);
    ~SaveOptionsJpeg() override;

    FileSaveOptionsJpeg* options; ///< not owned

private slots:
    void on_chProfile_clicked(bool checked);
    void on_chExif_clicked(bool checked);
    void on_spinBoxQ_valueChanged(int value);
};

} // namespace Tavil::Document::FileFormat
