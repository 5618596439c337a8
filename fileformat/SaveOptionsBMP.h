#pragma once
// The BMP format's option panel: alpha, run-length compression and row
// order of a FileSaveOptionsBMP, edited in place. The request creates the
// panel without a parent and deletes it unless a dialog holds it then.
// GUI thread only.

#include "ui_SaveOptionsBMP.h"

#include <QWidget>

namespace Tavil::Document::FileFormat {

class FileSaveOptionsBMP;

class SaveOptionsBMP : public QWidget, public ::Ui::SaveOptionsBMPClass {
    Q_OBJECT

public:
    explicit SaveOptionsBMP(FileSaveOptionsBMP* request);
    ~SaveOptionsBMP() override;

    /// Shows or hides the warning row.
    void Attention(bool on);

    FileSaveOptionsBMP* options; ///< not owned

private slots:
    void on_chAlpha_clicked(bool checked);
    void on_chProfile_clicked(bool checked);
    void on_chFlip_clicked(bool checked);
    void on_chCompress_clicked(bool checked);
};

} // namespace Tavil::Document::FileFormat
