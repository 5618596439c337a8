/*
 * Shows a thumbnail of the main image with a frame around the part the main viewport displays, and
 * steers that viewport. Signals from the main viewport arrive in the Sync slots, which refresh the
 * zoom controls and redraw the frame and the shade around it. Input goes the other way: dragging
 * in the thumbnail sets the main pivot, and the slider, buttons and zoom box set its zoom. Both
 * directions convert between the two images through m_syncScale, which SyncVRect recomputes. The
 * frame is drawn after FitImage has fitted the thumbnail once, because its place depends on that
 * fit.
 */
#include "view/Navigator.h"

#include "appframework/GuiHelpers.h"
#include "appframework/TavilApplication.h"
#include "appframework/TavilToolButtonStyle.h"
#include "appframework/ViewSlider.h"
#include "core/RoundCast.h"
#include "view/FastViewport.h"
#include "view/ImageScale.h"
#include "view/ImageWindow.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace Tavil::DataView {

using Detail::RectT;

namespace {

const auto kPriority = GPU::Decoration::ePriority(2);

// The rows repeat every four lines, so the brush tiles into horizontal stripes.
QBrush panelBrush()
{
    static const QRgb rows[8] = {0xFFFCFCFC, 0xFFFCFCFC, 0xFFF4F4F4, 0xFFECECEC,
                                 0xFFFCFCFC, 0xFFFCFCFC, 0xFFF4F4F4, 0xFFECECEC};
    QImage pattern(4, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x)
            pattern.setPixel(x, y, rows[y]);
    return QBrush(pattern);
}

// The size hint depends on icon and style, so both are set before it is used as the maximum size.
// QWidget::setStyle takes no ownership; the button borrows the style held by the panel.
QToolButton* zoomButton(QWidget* parent, const char* name, const char* icon, QStyle* style)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    button->setIcon(GUI::iconByPrefix(QLatin1String(icon)));
    button->setStyle(style);
    button->setMinimumSize(16, 16);
    button->setMaximumSize(button->sizeHint());
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

} // namespace

Navigator::Navigator(QWidget* parent) : QFrame(parent), m_buttonStyle(std::make_unique<TavilToolButtonStyle>())
{
    m_own = new GPU::FastViewport(this);
    m_own->setObjectName(QStringLiteral("NavigatorViewport"));
    setObjectName(QStringLiteral("Navigator"));
    if (auto* app = qobject_cast<TavilApplication*>(qApp))
        connect(app, &TavilApplication::languageChanged, this, &Navigator::Retranslate);
    setMinimumSize(155, 155);

    QPalette pal = palette();
    pal.setBrush(QPalette::All, QPalette::Window, panelBrush());
    setPalette(pal);
    setAutoFillBackground(true);

    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("Caption"));
    QFont captionFont = m_caption->font();
    captionFont.setPointSize(10);
    captionFont.setWeight(QFont::Black);
    m_caption->setFont(captionFont);
    m_caption->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_caption->setFrameShape(QFrame::NoFrame);
    m_caption->setMinimumSize(0, 18);
    m_caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("ZoomEdit"));
    m_zoomBox->setEditable(true);
    auto* edit = new QLineEdit(m_zoomBox);
    QFont editFont = edit->font();
    editFont.setPointSize(10);
    editFont.setWeight(QFont::Normal);
    edit->setFont(editFont);
    edit->setAlignment(Qt::AlignRight);
    m_zoomBox->setLineEdit(edit);
    m_zoomBox->setFocusPolicy(Qt::ClickFocus);
    m_zoomBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_zoomBox->setFixedWidth(65);
    // Kept because OnZoomEdit recognises the fit entry by comparing the box's text with this
    // translated string.
    m_fitText = tr("Fit image");
    m_zoomBox->addItems({m_fitText, QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("100%"),
                         QStringLiteral("150%"), QStringLiteral("200%"), QStringLiteral("300%"),
                         QStringLiteral("400%")});

    m_zoomOut = zoomButton(this, "ZoomButtonOut", "minus", m_buttonStyle.get());
    m_zoomIn = zoomButton(this, "ZoomButtonIn", "plus", m_buttonStyle.get());
    // Both buttons share one maximum size even if their own hints differ.
    m_zoomIn->setMaximumSize(m_zoomOut->maximumSize());

    m_slider = new ViewSlider(this);
    m_slider->setObjectName(QStringLiteral("ZoomSlider"));
    m_slider->setOrientation(Qt::Horizontal);
    m_slider->setMouseTracking(true);
    m_slider->setFocusPolicy(Qt::NoFocus);
    // The slider holds a position along the zoom scale, not a percentage; the wide range keeps the
    // integer rounding small.
    m_slider->setRange(0, 160000);
    m_slider->setSingleStep(100);
    m_slider->setPageStep(8000);
    m_slider->setValue(80000);
    m_slider->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_slider->setMinimumSize(0, 18);
    m_slider->setMaximumHeight(21);

    auto* infoBar = new QHBoxLayout;
    infoBar->setObjectName(QStringLiteral("InfoBarLayout"));
    infoBar->setContentsMargins(4, 4, 4, 4);
    infoBar->setSpacing(4);
    infoBar->addWidget(m_zoomBox);
    infoBar->addWidget(m_zoomOut);
    infoBar->addWidget(m_slider);
    infoBar->addWidget(m_zoomIn);
    auto* mainLayout = new QVBoxLayout;
    mainLayout->setObjectName(QStringLiteral("mainLayout"));
    mainLayout->setSpacing(0);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->addWidget(m_caption);
    mainLayout->addWidget(m_own);
    mainLayout->addLayout(infoBar);
    setLayout(mainLayout);

    // Reads m_fitText and the box's items, so it has to come after both are filled.
    retranslateUi();
    setFocusProxy(m_own);
    m_own->installEventFilter(this);
    setFocusPolicy(Qt::WheelFocus);
    // Raises a MouseTrackingChange event, which event() passes on to the thumbnail's viewport.
    setMouseTracking(true);
    // With no main viewport yet, this disables the controls and shows 100%. It runs before the
    // slider is connected.
    SyncImageZoomed(1.0);

    // A new thumbnail or a new panel size makes the old fit wrong, so either one fits again.
    connect(m_own, &GPU::FastViewport::SetBaseImage, this, &Navigator::FitImage);
    connect(m_own, &GPU::FastViewport::ViewportSized, this, &Navigator::FitImage);
    connect(edit, &QLineEdit::editingFinished, this, &Navigator::OnZoomEdit);
    connect(m_zoomBox, &QComboBox::activated, this, &Navigator::OnZoomEdit);
    connect(m_slider, &QSlider::valueChanged, this, &Navigator::OnZoomSlider);
    connect(m_slider, &QSlider::sliderReleased, this, &Navigator::DefferedEndDrag);
    connect(m_zoomOut, &QToolButton::clicked, this, &Navigator::OnZoomButtonOut);
    connect(m_zoomIn, &QToolButton::clicked, this, &Navigator::OnZoomButtonIn);

    // Each scheme is read, altered and written back so that its other settings survive.
    DataView::SpecialScheme scheme;
    m_own->GetSchemeTransparent(scheme);
    scheme.size = 4;
    m_own->SetSchemeTransparent(scheme);
    m_own->GetSchemeProtect(scheme);
    scheme.size = 4;
    m_own->SetSchemeProtect(scheme);

    // Builds the shapes once with placeholder sizes; updateDecoration later addresses them by id,
    // -1 for the frame and 1 to 4 for the pieces of shade.
    m_frame.BeginConstruct(DrawEffect_Overlay, 1.0f, false, kPriority);
    m_frame.DrawRect(RectT<double>(0, 0, 10, 10), false, true, -1);
    m_frame.EndConstruct();
    m_out.BeginConstruct(DrawEffect_Overlay, 1.0f, true, kPriority);
    for (int id = 1; id <= 4; ++id)
        m_out.DrawRect(RectT<double>(0, 0, 10, 10), true, false, id);
    m_out.EndConstruct();
    m_own->Connect(&m_out, GPU::InsertAfter, nullptr);
    m_own->Connect(&m_frame, GPU::InsertAfter, nullptr);
}

Navigator::~Navigator()
{
    // Unlinked while still whole: the window's tool and filter may ask for
    // this panel's viewport as they let go of it.
    if (m_sync)
        if (auto* window = qobject_cast<ImageWindow*>(m_sync->parentWidget()))
            if (window->LinkedNavigator() == this)
                window->SetNavigator(nullptr);
    // The decorations are members and the viewport refers to them while they are connected, so
    // they are detached before it goes.
    if (m_own->IsConnected(&m_frame)) {
        m_own->Disconnect(&m_frame);
        m_own->Disconnect(&m_out);
    }
    if (m_sync)
        disconnect(m_sync, nullptr, this, nullptr);
    // Left to QObject's child cleanup, the viewport would be deleted after the members it was used
    // with, since members are destroyed before the base class.
    delete m_own;
    m_own = nullptr;
}

void Navigator::setVisibleCaption(bool visible)
{
    m_caption->setVisible(visible);
}

void Navigator::SetCaption(const QString& caption)
{
    m_caption->setText(caption);
}

bool Navigator::syncHasImage() const
{
    return m_sync && m_sync->BaseImageExist();
}

void Navigator::SetSyncViewport(GPU::FastViewport* viewport)
{
    // Drops every connection from the old viewport to this panel and abandons a drag, whose offset
    // and scale belonged to the old image.
    if (m_sync) {
        disconnect(m_sync, nullptr, this, nullptr);
        m_dragging = false;
        m_frame.SetVisible(false);
        m_out.SetVisible(false);
    }
    m_sync = viewport;
    if (!m_sync) {
        // Passing 1.0 is the reset: it gets past the early return in SyncImageZoomed, so the
        // slider and text go back to 100% while the controls are disabled.
        SyncImageZoomed(1.0);
        return;
    }
    connect(m_sync, &GPU::FastViewport::SetBaseImage, this, &Navigator::SetBaseImage);
    connect(m_sync, &GPU::FastViewport::ImageZoomed, this, &Navigator::SyncImageZoomed);
    connect(m_sync, &GPU::FastViewport::ViewportSized, this, &Navigator::SyncVRect);
    connect(m_sync, &GPU::FastViewport::ViewportMoved, this, &Navigator::SyncVRect);
    // Takes over the current zoom at once rather than waiting for the viewport's next signal.
    SyncImageZoomed(m_sync->Zoom());
    if (m_fitted && syncHasImage())
        updateDecoration();
}

// Reaches the image window through the viewport's parent; a viewport placed in another kind of
// widget gets no report.
void Navigator::EmitDefferedUpdate(bool longDelay)
{
    if (!m_sync)
        return;
    if (auto* window = qobject_cast<ImageWindow*>(m_sync->parentWidget()))
        window->EmitDefferedUpdate(longDelay);
}

// ---- keeping in step ----------------------------------------------------------

void Navigator::calcSyncViewportScale()
{
    // Main image pixels per thumbnail pixel, for each axis. A 4000 by 3000 image with a 400 by 300
    // thumbnail gives 10 and 10. It stays 1 when either image is absent, so the divisions in
    // updateDecoration remain valid.
    m_syncScale = DPoint(1, 1);
    if (!m_sync || !m_sync->BaseImageExist() || !m_own->BaseImageExist())
        return;
    const ISize main = m_sync->BaseImageSize();
    const ISize thumb = m_own->BaseImageSize();
    if (main == thumb)
        return;
    m_syncScale = DPoint(double(main.width) / thumb.width, double(main.height) / thumb.height);
}

void Navigator::setControlsEnabled(bool enabled)
{
    for (QWidget* w : {static_cast<QWidget*>(m_zoomBox), static_cast<QWidget*>(m_slider),
                       static_cast<QWidget*>(m_zoomOut), static_cast<QWidget*>(m_zoomIn)})
        w->setEnabled(enabled);
}

// Recomputes the scale first, since either image may have changed since the last call. Without a
// main image it disables the controls, ends a drag and hides the frame and shade.
void Navigator::SyncVRect()
{
    calcSyncViewportScale();
    if (syncHasImage()) {
        setControlsEnabled(true);
        // Only while a signal is delivered: a direct call leaves the frame.
        if (sender() && m_fitted)
            updateDecoration();
    } else {
        setControlsEnabled(false);
        m_dragging = false;
        m_frame.SetVisible(false);
        m_out.SetVisible(false);
    }
}

void Navigator::SetBaseImage()
{
    SyncVRect();
    m_own->Repaint();
}

// Sets m_fitted, which lets the sync slots draw the frame. The zoom is then synchronised again
// because the frame has to follow the thumbnail's new scale.
void Navigator::FitImage()
{
    if (!m_own->BaseImageExist())
        return;
    m_fitted = true;
    m_own->Fit2Viewport(false);
    if (m_sync)
        SyncImageZoomed(m_sync->Zoom());
}

void Navigator::SyncImageZoomed(double zoom)
{
    SyncVRect();
    // With no image, a zoom other than the reset value leaves the controls as they are.
    if (!syncHasImage() && zoom != 1.0)
        return;
    {
        // Unblocked, setValue would reach OnZoomSlider and write the rounded slider position back
        // as the main zoom. A position of 0.5 gives the value 80000.
        const QSignalBlocker block(m_slider);
        m_slider->setValue(m_slider->minimum()
                           + static_cast<int>((m_slider->maximum() - m_slider->minimum()) * ImageScale(zoom).AsPos()));
    }
    const QSignalBlocker block(m_zoomBox);
    m_zoomBox->setEditText(QStringLiteral("%1%").arg(round_cast(zoom * 100)));
    if (m_fitted && syncHasImage())
        updateDecoration();
}

void Navigator::updateDecoration()
{
    if (!m_sync || !m_own->BaseImageExist())
        return;
    // The visible part of the main image is divided by the scale into thumbnail pixels, then
    // mapped to the panel. The frame is drawn one pixel outside that area on each side.
    const RectT<double> v = m_sync->ImageViewRect(nullptr, true);
    const DPoint a = m_own->Image2Viewport(DPoint(v.x0 / m_syncScale.x, v.y0 / m_syncScale.y));
    const DPoint b = m_own->Image2Viewport(DPoint(v.x1 / m_syncScale.x, v.y1 / m_syncScale.y));
    const RectT<double> r(a.x - 1, a.y - 1, b.x + 1, b.y + 1);

    m_frame.BeginUpdate();
    m_frame.UpdateLineColor(-1, m_dragging ? m_pressedColour : m_frameColour);
    // The rectangle is given its size at the origin; the transform below moves it into place.
    m_frame.UpdateRect(-1, 0, 0, r.x1 - r.x0, r.y1 - r.y0, false);
    tAffineTransform<double> at;
    at.translate(r.x0, r.y0);
    m_frame.SetTransform(at);
    m_frame.SetVisible(true);
    m_frame.EndUpdate();

    // An almost transparent or almost opaque shade colour turns the shade off. The frame is
    // already finished by then and stays visible.
    const int alpha = m_outColour.alpha();
    if (alpha < 10 || alpha > 240) {
        m_out.SetVisible(false);
        return;
    }
    // The shade covers the part of the thumbnail that lies inside the panel, so the empty margin
    // around the image is left alone.
    const RectT<int> base = m_own->BaseImageRect();
    const RectT<int> area = RectT<int>(0, 0, m_own->width(), m_own->height())
                            & m_own->Image2Viewport(RectT<double>(base.x0, base.y0, base.x1, base.y1));
    RectT<int> pieces[4];
    // Cuts the frame out of that area and leaves up to four rectangles: a frame strictly inside
    // gives four, one covering the whole area gives none.
    const int n = area.subtract(round_cast(r), pieces);
    m_out.BeginUpdate();
    for (int i = 0; i < 4; ++i) {
        const int id = i + 1;
        if (i < n) {
            m_out.UpdateLineColor(id, m_outColour);
            m_out.UpdateRect(id, RectT<double>(pieces[i].x0, pieces[i].y0, pieces[i].x1, pieces[i].y1), true);
        }
        // Unused pieces are hidden, not removed, because their ids must exist for the next update.
        m_out.UpdateVisible(id, i < n);
    }
    m_out.SetVisible(true);
    m_out.EndUpdate();
}

// ---- frame dragging -------------------------------------------------------------

bool Navigator::eventFilter(QObject* watched, QEvent* event)
{
    // Every path returns false, so the viewport still receives the events it would have had
    // without the filter.
    if (watched != m_own || !syncHasImage() || !isEnabled())
        return false;
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const DPoint pointer(mouse->position().x(), mouse->position().y());
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        m_dragging = true;
        // A press outside the frame centres the main view on that point, with no offset for the
        // drag that follows. The frame is shown again by updateDecoration when the move is
        // reported back.
        if (m_frame.HitTest(pointer, GPU::Decoration::HitInside).empty()) {
            m_dragOffset = DPoint(0, 0);
            m_frame.SetVisible(false);
            const DPoint p = m_own->Viewport2Image(pointer);
            m_sync->SetImagePivot(DPoint(p.x * m_syncScale.x, p.y * m_syncScale.y));
        } else {
            // A press inside remembers the distance from pointer to frame centre so the frame does
            // not jump. With a frame from 40 to 80 and a press at 50 the offset is 10; moving to
            // 55 puts the centre at 65.
            const RectT<double> b = m_frame.ScreenBounds();
            m_dragOffset = DPoint((b.x0 + b.x1) / 2 - pointer.x, (b.y0 + b.y1) / 2 - pointer.y);
            // Nothing has moved yet, so the pressed colour has to be applied here.
            updateDecoration();
        }
    } else if (type == QEvent::MouseMove && m_dragging) {
        const DPoint p = m_own->Viewport2Image(DPoint(pointer.x + m_dragOffset.x, pointer.y + m_dragOffset.y));
        m_sync->SetImagePivot(DPoint(p.x * m_syncScale.x, p.y * m_syncScale.y));
    } else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton && m_dragging) {
        // Cleared before the redraw, which picks the frame colour from this flag.
        m_dragging = false;
        updateDecoration();
        EmitDefferedUpdate(false);
    }
    return false;
}

// ---- zoom controls ---------------------------------------------------------------------

void Navigator::OnZoomButtonIn()
{
    if (!syncHasImage())
        return;
    // Slider and text are not touched here; they follow through the viewport's ImageZoomed signal.
    m_sync->SetImageZoom(ImageScale(m_sync->Zoom()).ZoomIn(), true);
    EmitDefferedUpdate(true);
}

void Navigator::OnZoomButtonOut()
{
    if (!syncHasImage())
        return;
    m_sync->SetImageZoom(ImageScale(m_sync->Zoom()).ZoomOut(), true);
    EmitDefferedUpdate(true);
}

void Navigator::OnZoomSlider(int value)
{
    if (!syncHasImage())
        return;
    ImageScale scale;
    // The value becomes a fraction of the range, and ImageScale turns that into a zoom: 40000 of
    // 160000 is position 0.25, not 25%. The settled view is reported from sliderReleased instead.
    scale.SetByPos(double(value - m_slider->minimum()) / (m_slider->maximum() - m_slider->minimum()));
    m_sync->SetImageZoom(scale.zoom(), true);
}

void Navigator::DefferedEndDrag()
{
    EmitDefferedUpdate(false);
}

// Runs both when typing is finished and when a list entry is chosen, so it reads the box's text
// rather than an index.
void Navigator::OnZoomEdit()
{
    if (!syncHasImage())
        return;
    QString text = m_zoomBox->currentText();
    if (text == m_fitText) {
        m_sync->Fit2Viewport(true);
        // Replaces the words of the fit entry with the resulting percentage, whether or not the
        // zoom changed.
        SyncImageZoomed(m_sync->Zoom());
        return;
    }
    // Text after the percent sign is dropped and the sign itself is optional, so "150%" and "150"
    // mean the same.
    const int percent = text.indexOf(QLatin1Char('%'));
    if (percent >= 0)
        text.truncate(percent);
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    // Finite and within int: anything else is no zoom at all.
    if (!ok || !std::isfinite(number) || std::fabs(number) > 1e9)
        return;
    // Dividing by a floating-point 100 keeps the fraction: 150 gives 1.5.
    m_sync->SetImageZoom(round_cast(number) / 100.0, true);
    EmitDefferedUpdate(true);
}

// ---- texts --------------------------------------------------------------------------------

void Navigator::Retranslate()
{
    retranslateUi();
}

void Navigator::retranslateUi()
{
    setStatusTip(tr("NAVIGATOR_HINT"));
    m_caption->setText(tr("Navigator"));
    m_caption->setToolTip(tr("Navigator"));
    m_zoomBox->setToolTip(tr("Scaling"));
    m_slider->setToolTip(tr("Scaling"));
    m_zoomOut->setToolTip(tr("Reduce Scale"));
    m_zoomIn->setToolTip(tr("Increase Scale"));
    // Changing an item's text can also change the edit field, so what it showed is saved here and
    // put back at the end.
    const QString edited = m_zoomBox->currentText();
    const QString fit = tr("Fit image");
    // Searches for the old translation, so m_fitText may be replaced only after this lookup.
    const int index = m_zoomBox->findText(m_fitText, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        m_zoomBox->setItemText(index, fit);
    m_fitText = fit;
    const QSignalBlocker block(m_zoomBox);
    m_zoomBox->setEditText(edited);
}

bool Navigator::event(QEvent* event)
{
    // Left ignored, a mouse context menu request is passed by Qt to the parent widget; one from
    // the keyboard takes the normal route through QFrame.
    if (event->type() == QEvent::ContextMenu
        && static_cast<QContextMenuEvent*>(event)->reason() != QContextMenuEvent::Keyboard) {
        event->ignore();
        return true;
    }
    // Qt sets mouse tracking for each widget separately, so the thumbnail's viewport has to be
    // told to match the panel.
    if (event->type() == QEvent::MouseTrackingChange) {
        if (m_own)
            m_own->setMouseTracking(hasMouseTracking());
        return true;
    }
    return QFrame::event(event);
}

} // namespace Tavil::DataView
