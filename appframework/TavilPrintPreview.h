#pragma once
// The print preview dialog: the user places the picture on the printer's page
// (orientation, scale, printed size in cm, mm or inches, fit to page, nine
// positions, free placement by dragging) and may open the page setup. It
// never prints: after acceptance the caller reads the placement with
// getParams and paints the picture itself. The picture and the printer are
// not owned and must outlive the dialog; the printer keeps the orientation
// and page settings chosen here. GUI thread only.

#include "ui_TavilPrintPreview.h"

#include <QDialog>
#include <QImage>

#include <memory>

class QPrinter;
class TavilToolButtonStyle;

class TavilPrintPreview : public QDialog
{
    Q_OBJECT
public:
    /// Placement: free (after a drag), fit to page, or one of nine positions
    /// row by row from top left (2) to bottom right (10).
    using moveMode = int;
    enum : moveMode { FreePlacement = 0, FitToPage = 1, TopLeft = 2, Centre = 6, BottomRight = 10 };

    /// With a null printer only the form is built.
    TavilPrintPreview(QWidget* parent, QPrinter* printer, const QImage& image);
    ~TavilPrintPreview() override;

    /// The placement as page fractions: picture width / page width, top
    /// offset / page height, left offset / page width.
    void getParams(double& scale, double& top, double& left) const;

private slots:
    void on_btnPrnSelect_clicked();
    void on_btnMove_1_clicked();
    void on_btnMove_2_clicked();
    void on_btnMove_3_clicked();
    void on_btnMove_4_clicked();
    void on_btnMove_5_clicked();
    void on_btnMove_6_clicked();
    void on_btnMove_7_clicked();
    void on_btnMove_8_clicked();
    void on_btnMove_9_clicked();
    void on_checkFitToPage_stateChanged(int state);
    void my_btnMove_clicked(TavilPrintPreview::moveMode mode);
    void my_radio_toggled();
    void my_btnAlbum_clicked();
    void my_btnPortrait_clicked();
    void my_comboSizeUnits_activated(int index);
    void my_spinBoxScale_changed(double value);
    void my_spinBoxWidth_changed(double value);
    void my_spinBoxHeight_changed(double value);
    void my_pageView_scaleChanged(double fraction);
    void my_pageView_shiftChanged(double top, double left);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void readPrinter();
    double pageAspect() const;
    double imageWidthMM() const;
    double imageHeightMM() const;
    double calcImageScale(double scale) const;
    double calcDocScale(double fraction) const;
    double millimetresPerUnit() const;
    void calcImageUnitSize(bool scaleBox, bool widthBox, bool heightBox, bool ranges);
    void applyScale(double scale, bool scaleBox, bool widthBox, bool heightBox);
    void calcFitToPage();
    void clearMoveBox();
    void handOverToPageView();
    void leaveFreePlacement();
    void retranslate();

    std::unique_ptr<TavilToolButtonStyle> m_buttonStyle; // before the form: its buttons use it
    Ui_PrintDlgClass ui;

    int m_imageWidth = -1;
    int m_imageHeight = -1;
    const QImage* m_image = nullptr;
    QPrinter* m_printer = nullptr;
    int m_orientation = 0; // 0 portrait, 1 landscape
    moveMode m_mode = Centre;
    int m_unit = 0; // 0 cm, 1 mm, 2 inches
    int m_resolution = 0; // dots per metre
    int m_printableWidth = 210;
    int m_printableHeight = 297;
    int m_pageWidthMM = 210;
    int m_pageHeightMM = 297;
    double m_scale = 1.0;
    double m_top = 0.0; // mm from the printable area's top-left
    double m_left = 0.0;
    bool m_fit = false;
    bool m_busy = false;
    bool m_shown = false;
    moveMode m_savedMode = Centre;
    double m_savedScale = 1.0;
    double m_savedTop = 0.0;
    double m_savedLeft = 0.0;
};
