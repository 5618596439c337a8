#pragma once
// The panel beside the image window: a thumbnail of the whole image in its
// own viewport, a frame over the part the image window shows (drag it to
// scroll, click outside it to centre the view there), shading over the rest,
// and a zoom bar (zoom box, buttons, slider).
//
// The image window links it (SetNavigator) and hands it its viewport as the
// sync viewport; the owner puts the image into the own viewport. GUI thread.

#include "view/Decoration.h"

#include <QColor>
#include <QFrame>

#include <memory>

class QComboBox;
class QLabel;
class QToolButton;
class ViewSlider;
class TavilToolButtonStyle;

namespace Tavil::GPU {
class FastViewport;
}

namespace Tavil::DataView {

class Navigator : public QFrame {
    Q_OBJECT

public:
    explicit Navigator(QWidget* parent = nullptr);
    ~Navigator() override;

    void setVisibleCaption(bool visible);
    void SetCaption(const QString& caption);
    void SetFrameColor(const QColor& colour) { m_frameColour = colour; }
    void SetPressedFrameColor(const QColor& colour) { m_pressedColour = colour; }
    void SetOutFrameColor(const QColor& colour) { m_outColour = colour; }
    void SetSyncViewport(GPU::FastViewport* viewport);
    void EmitDefferedUpdate(bool longDelay);

    GPU::FastViewport* OwnViewport() const { return m_own; }
    GPU::FastViewport* SyncViewport() const { return m_sync; }
    const GPU::Decoration& FrameDecoration() const { return m_frame; }
    const GPU::Decoration& OutDecoration() const { return m_out; }
    QComboBox* ZoomEdit() const { return m_zoomBox; }
    ViewSlider* ZoomSlider() const { return m_slider; }
    QToolButton* ZoomOutButton() const { return m_zoomOut; }
    QToolButton* ZoomInButton() const { return m_zoomIn; }
    bool IsDragging() const { return m_dragging; }

public slots:
    void Retranslate();
    void SetBaseImage();
    void SyncVRect();
    void FitImage();
    void SyncImageZoomed(double imageScale);
    void DefferedEndDrag();
    void OnZoomEdit();
    void OnZoomSlider(int value);
    void OnZoomButtonOut();
    void OnZoomButtonIn();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void retranslateUi();
    void calcSyncViewportScale();
    void updateDecoration();
    void setControlsEnabled(bool enabled);
    bool syncHasImage() const;

    GPU::FastViewport* m_own = nullptr;
    GPU::FastViewport* m_sync = nullptr;
    GPU::Decoration m_frame;
    GPU::Decoration m_out;
    DPoint m_syncScale{1, 1};
    bool m_fitted = false;
    bool m_dragging = false;
    DPoint m_dragOffset{0, 0};
    QColor m_frameColour{190, 60, 60, 255};
    QColor m_pressedColour{0, 255, 0, 255};
    QColor m_outColour{128, 128, 128, 90};
    QLabel* m_caption = nullptr;
    QComboBox* m_zoomBox = nullptr;
    ViewSlider* m_slider = nullptr;
    QToolButton* m_zoomOut = nullptr;
    QToolButton* m_zoomIn = nullptr;
    QString m_fitText;
    std::unique_ptr<TavilToolButtonStyle> m_buttonStyle;
};

} // namespace Tavil::DataView
