/*
 * Hosts an image viewport with its scroll bars and passes the viewport's input to the current
 * tool, with a filter behind it for keys. The input is taken by an event filter on the whole
 * application, which also watches the navigator, the progress widget and popups. While Space is
 * held a move tool replaces the current tool, and button and modifier masks afterwards hide from
 * that tool what changed meanwhile. Changes to the view update the scroll bars at once, while
 * DefferedUpdate is sent from a timer, so a run of changes gives few reports.
 */
#include "view/ImageWindow.h"

#include "core/RoundCast.h"
#include "view/FastViewport.h"
#include "view/ImageScale.h"
#include "view/Navigator.h"
#include "view/ViewClock.h"
#include "view/ViewTimer.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTabletEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

namespace Tavil::DataView {

void ForceRepaintCursor(QWidget*) {}

int keyToModifierFlag(int key)
{
    switch (key) {
    case Qt::Key_Shift: return Qt::ShiftModifier;
    case Qt::Key_Control: return Qt::ControlModifier;
    case Qt::Key_Meta: return Qt::MetaModifier;
    case Qt::Key_Alt: return Qt::AltModifier;
    case Qt::Key_NumLock: return Qt::KeypadModifier;
    default: return 0;
    }
}

namespace {

unsigned long ticksNow()
{
    return static_cast<unsigned long>(GPU::viewClockTicks());
}

bool isPopupOrTool(const QObject* object)
{
    // Qt's window types share bits: Popup is 0x9, Tool 0xb and ToolTip 0xd. Masking with 0xd
    // leaves 0x9 for popups and tools but 0xd for tool tips, so tool tips are excluded.
    const auto* widget = qobject_cast<const QWidget*>(object);
    return widget && widget->isWindow()
           && (widget->windowFlags() & (Qt::Popup | Qt::ToolTip)) == Qt::Popup;
}

} // namespace

ImageWindow::ImageWindow(QWidget* parent)
    : QFrame(parent), m_tablet(std::make_unique<Tablet2MouseCache>())
{
    m_deferredTimer = new GPU::ViewTimer(this);
    m_deferredTimer->setObjectName(QStringLiteral("DefferedUpdateTimer"));
    connect(m_deferredTimer, &GPU::ViewTimer::timeout, this, &ImageWindow::deferredTimeout);
    m_master = new GPU::FastViewport(this);
    m_master->setObjectName(QStringLiteral("ImageWindowMasterViewport"));
    auto* viewLayout = new QHBoxLayout;
    viewLayout->setSpacing(0);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    viewLayout->addWidget(m_master);
    setObjectName(QStringLiteral("ImageWindow"));
    resize(400, 300);
    m_vert = new QScrollBar(Qt::Vertical, this);
    m_vert->setObjectName(QStringLiteral("VertScroll"));
    // Each bar ignores its size hint along its own length, so it stretches with the viewport and
    // does not dictate the window's size.
    m_vert->setSizePolicy(m_vert->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    m_horz = new QScrollBar(Qt::Horizontal, this);
    m_horz->setObjectName(QStringLiteral("HorzScroll"));
    m_horz->setSizePolicy(QSizePolicy::Ignored, m_horz->sizePolicy().verticalPolicy());
    m_infoBar = new QHBoxLayout;
    m_infoBar->setObjectName(QStringLiteral("InfoBarLayout"));
    m_infoBar->setSpacing(0);
    m_infoBar->setContentsMargins(0, 0, 0, 0);
    m_infoBar->addWidget(m_horz);
    auto* mainLayout = new QGridLayout(this);
    mainLayout->setObjectName(QStringLiteral("mainLayout"));
    mainLayout->setSpacing(0);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->addLayout(viewLayout, 0, 0);
    mainLayout->addWidget(m_vert, 0, 1);
    mainLayout->addLayout(m_infoBar, 1, 0);
    // Focus given to the frame goes to the viewport, whose key events eventFilter hands to
    // keyEvent.
    setFocusProxy(m_master);
    m_master->setFocus();
    setFocusPolicy(Qt::WheelFocus);
    // This reaches the viewport as well: the resulting MouseTrackingChange event is forwarded by
    // event(), so m_master must exist by now.
    setMouseTracking(true);
    UpdateScrolls();

    for (QScrollBar* bar : {m_horz, m_vert}) {
        connect(bar, &QScrollBar::valueChanged, this, &ImageWindow::UpdateViewport);
        connect(bar, &QScrollBar::sliderPressed, this, &ImageWindow::BeginDragScrolls);
        connect(bar, &QScrollBar::sliderReleased, this, &ImageWindow::EndDragScrolls);
    }
    connect(m_master, &GPU::FastViewport::SetBaseImage, this, &ImageWindow::UpdateScrolls);
    connect(m_master, &GPU::FastViewport::ImageZoomed, this, &ImageWindow::ImageZoomed);
    connect(m_master, &GPU::FastViewport::ViewportSized, this, &ImageWindow::ViewportSized);
    connect(m_master, &GPU::FastViewport::ViewportMoved, this, &ImageWindow::ViewportMoved);
    // Installed on the application, not on the viewport, because popups and the navigator may lie
    // outside this window. Every event in the GUI thread therefore passes through eventFilter,
    // which should stay cheap for unrelated objects.
    qApp->installEventFilter(this);
}

ImageWindow::~ImageWindow()
{
    // Removed first, so that events sent during the teardown below do not enter a half-destroyed
    // window.
    qApp->removeEventFilter(this);
    m_deferredTimer->stop();
    // Makes the navigator let go of the viewport before the viewport is deleted.
    SetNavigator(nullptr);
    // The move tool may still point at this window.
    if (m_localActive)
        m_moveTool.OnDisconnectImageWindow();
    // Deleted here and not left to QWidget's child cleanup, which runs only after this class's own
    // members are gone.
    delete m_master;
    m_master = nullptr;
}

// A hidden navigator is reported as null, so SetTool and SetFilter do not connect to it;
// eventFilter makes that connection when it is shown.
DataView::Navigator* ImageWindow::Navigator() const
{
    return m_navigator && m_navigator->isVisible() ? m_navigator : nullptr;
}

// ---- tool, filter, navigator -------------------------------------------------

void ImageWindow::SetTool(AbstractTool* tool)
{
    // Ends a running move tool even when the tool stays the same, and does so while the old tool
    // is still set, so that the old tool gets its cursor back before it is disconnected.
    SetLocalTool(0);
    if (tool == m_tool)
        return;
    if (m_tool) {
        // The navigator is released before the window, the reverse of the order used for
        // connecting.
        if (m_tool->ConnectedNavigator())
            m_tool->OnDisconnectNavigator();
        m_tool->OnDisconnectImageWindow();
    }
    m_tool = tool;
    if (m_tool) {
        m_tool->OnConnectImageWindow(this);
        if (DataView::Navigator* n = Navigator())
            m_tool->OnConnectNavigator(n);
    }
}

void ImageWindow::SetFilter(AbstractFilter* filter)
{
    // Setting a filter drops the current tool, even when the filter itself does not change.
    SetTool(nullptr);
    if (filter == m_filter)
        return;
    if (m_filter) {
        if (m_filter->ConnectedNavigator())
            m_filter->OnDisconnectNavigator();
        m_filter->OnDisconnectImageWindow();
    }
    m_filter = filter;
    if (m_filter) {
        m_filter->OnConnectImageWindow(this);
        if (DataView::Navigator* n = Navigator())
            m_filter->OnConnectNavigator(n);
    }
}

void ImageWindow::SetNavigator(DataView::Navigator* navigator)
{
    if (navigator == m_navigator)
        return;
    if (m_navigator) {
        // Tool and filter let go of the old navigator before its signals are cut and its viewport
        // link is cleared.
        if (m_tool && m_tool->ConnectedNavigator())
            m_tool->OnDisconnectNavigator();
        if (m_filter && m_filter->ConnectedNavigator())
            m_filter->OnDisconnectNavigator();
        disconnect(m_navigator, nullptr, this, nullptr);
        m_navigator->SetSyncViewport(nullptr);
    }
    m_navigator = navigator;
    if (!m_navigator)
        return;
    connect(m_navigator, &QObject::destroyed, this, &ImageWindow::NavigatorDestoryed);
    m_navigator->SetSyncViewport(m_master);
    // A navigator that is still hidden is only remembered here; its Show event connects the filter
    // and the tool. The ConnectedNavigator tests keep the two paths from connecting twice.
    if (m_navigator->isVisible()) {
        if (m_filter && !m_filter->ConnectedNavigator())
            m_filter->OnConnectNavigator(m_navigator);
        if (m_tool && !m_tool->ConnectedNavigator())
            m_tool->OnConnectNavigator(m_navigator);
    }
}

// QObject sends destroyed from its own destructor, when the navigator part of the object no longer
// exists. The pointer is therefore only compared and cleared, and SetSyncViewport is not called. A
// signal from any object other than the present navigator is ignored.
void ImageWindow::NavigatorDestoryed(QObject* object)
{
    if (object != static_cast<QObject*>(m_navigator))
        return;
    if (m_tool && m_tool->ConnectedNavigator())
        m_tool->OnDisconnectNavigator();
    if (m_filter && m_filter->ConnectedNavigator())
        m_filter->OnDisconnectNavigator();
    m_navigator = nullptr;
}

// ---- cursor counters and the local tool ----------------------------------------

void ImageWindow::SetToolCursorVisible(bool visible, bool local)
{
    int& counter = local ? m_cursorLocal : m_cursorPublic;
    const int other = local ? m_cursorPublic : m_cursorLocal;
    counter += visible ? 1 : -1;
    if (!m_tool || other <= 0)
        return;
    if (visible && counter == 1)
        m_tool->UpdateCursor(local ? CursorRefresh : CursorShow);
    else if (!visible && counter == 0)
        m_tool->UpdateCursor(CursorHide);
}

bool ImageWindow::IsToolCursorVisible(const AbstractTool* tool) const
{
    if (!tool)
        return false;
    // The move tool does not depend on the local counter, because SetLocalTool lowers that counter
    // to hide the ordinary tool's cursor.
    if (tool == m_tool)
        return m_cursorPublic > 0 && m_cursorLocal > 0;
    if (tool == &m_moveTool)
        return m_localActive && m_cursorPublic > 0;
    return false;
}

// Gives the button state as the tool should believe it. Forced bits are buttons the tool saw
// pressed but not released; suppressed bits are buttons it never saw pressed. Suppression is
// applied last and wins.
MouseButtons ImageWindow::correctedButtons(MouseButtons buttons) const
{
    return MouseButtons::fromInt((buttons.toInt() | m_forcedButtons) & ~m_suppressedButtons);
}

KeyModifiers ImageWindow::correctedModifiers(KeyModifiers modifiers) const
{
    return KeyModifiers::fromInt((modifiers.toInt() | m_forcedModifiers) & ~m_suppressedModifiers);
}

IPoint ImageWindow::cursorInViewport() const
{
    const QPoint p = m_master->mapFromGlobal(QCursor::pos());
    return IPoint(p.x(), p.y());
}

// Mode 1 starts the move tool. Mode -1 ends it when Space is released and works out the masks that
// reconcile the tool with what happened meanwhile. Mode 0 ends it and forgets the masks, for a
// change of tool or filter. Starting twice, or ending when nothing is active, does nothing.
void ImageWindow::SetLocalTool(int mode)
{
    if (mode == 1) {
        if (m_localActive)
            return;
        SetToolCursorVisible(false, true);
        m_localActive = true;
        m_enterBalance = 0;
        m_localStart = cursorInViewport();
        // For now the forced masks are a snapshot of what was held at the start; mode -1 compares
        // it with the state at the end.
        m_forcedModifiers = QApplication::keyboardModifiers().toInt();
        m_forcedButtons = QApplication::mouseButtons().toInt();
        m_moveTool.OnConnectImageWindow(this);
        return;
    }
    if (!m_localActive)
        return;
    if (mode == 0) {
        m_forcedModifiers = m_suppressedModifiers = m_forcedButtons = m_suppressedButtons = 0;
        m_enterBalance = 0;
    }
    m_moveTool.OnDisconnectImageWindow();
    m_localActive = false;
    if (!m_tool && !m_filter)
        return;
    if (mode == -1) {
        // Bits held now but not at the start become suppressed, and bits held at the start but not
        // now stay forced. With left (1) held at the start and only right (2) held now, suppressed
        // is 2 and forced is 1, so the tool is shown (2 | 1) & ~2 = 1: still just the left button.
        // The suppressed masks must be computed first, because the next two lines overwrite the
        // snapshot.
        const int m = QApplication::keyboardModifiers().toInt();
        const int b = QApplication::mouseButtons().toInt();
        m_suppressedModifiers = m & ~m_forcedModifiers;
        m_suppressedButtons = b & ~m_forcedButtons;
        m_forcedModifiers &= ~m;
        m_forcedButtons &= ~b;
    }
    SetToolCursorVisible(true, true);
    if (!m_tool)
        return;
    const IPoint point = cursorInViewport();
    // The tool saw no movement while it was replaced, so it gets one move to the present position
    // if the pointer is elsewhere. No tablet record belongs to this made-up event.
    if (!(point == m_localStart)) {
        bool handled = false;
        m_tool->OnMouseMove(point, correctedButtons(QApplication::mouseButtons()),
                            correctedModifiers(QApplication::keyboardModifiers()), handled, ticksNow(), nullptr);
    }
    // A negative balance means the pointer left the viewport while the move tool was active, and
    // the tool has not heard of it yet. An enter followed by a leave cancels to 0 and is not
    // reported.
    if (m_enterBalance < 0) {
        m_enterBalance = 0;
        m_tool->OnLeaveEvent(point);
    }
}

// ---- progress widget ----------------------------------------------------------------

void ImageWindow::SetProgressWidget(QWidget* widget)
{
    if (widget == m_progress)
        return;
    if (!widget) {
        if (m_progress)
            m_progress->hide();
        m_progress = nullptr;
        return;
    }
    widget->hide();
    widget->setAutoFillBackground(true);
    // The image is shown in a native window, above everything the window
    // paints itself: the widget needs a native window of its own to lie
    // over it (no ancestor needs one).
    widget->setAttribute(Qt::WA_DontCreateNativeAncestors);
    widget->setAttribute(Qt::WA_NativeWindow);
    widget->setSizePolicy(QSizePolicy::Fixed, widget->sizePolicy().verticalPolicy());
    m_progress = widget;
    // A layout that belongs to another widget would make the height taken in placeProgressWidget
    // meaningless, so such a widget is refused and stays hidden.
    if (widget->layout() && widget->layout()->parentWidget() != widget) {
        qCritical("ProgressWidget has parent layout\n");
        m_progress = nullptr;
        return;
    }
    // Work that ends within a second, with the widget withdrawn again, shows no progress at all.
    QTimer::singleShot(1000, this, &ImageWindow::ShowProgressWidget);
}

void ImageWindow::ShowProgressWidget()
{
    // The widget may have been withdrawn or already shown by the time the timer fires, so both are
    // checked here.
    if (m_progress && m_progress->isHidden()) {
        m_progress->show();
        raiseProgressWidget();
        placeProgressWidget();
    }
}

void ImageWindow::raiseProgressWidget()
{
    m_progress->raise();
    // The toolkit restacks only among its own widgets; the GL windows
    // beside this native one are restacked by the window system.
    if (QWindow* native = m_progress->windowHandle())
        native->raise();
}

void ImageWindow::placeProgressWidget()
{
    if (!m_progress)
        return;
    QWidget* parent = m_progress->parentWidget();
    // setGeometry wants coordinates of the progress widget's parent, which need not be an ancestor
    // of the viewport, so the corner is mapped up to the common window and down again. A viewport
    // at (10, 40) in the window and a parent at (0, 30) give (10, 10). Without a parent the global
    // position is used.
    const QPoint corner = parent ? m_master->mapTo(parent->window(), QPoint(0, 0)) : m_master->mapToGlobal(QPoint(0, 0));
    const QPoint at = parent && parent != parent->window() ? parent->mapFrom(parent->window(), corner) : corner;
    // The widget spans the viewport's width, and its height is the least its layout allows, or its
    // present height when it has no layout.
    const int height = m_progress->layout() ? m_progress->layout()->minimumSize().height() : m_progress->height();
    m_progress->setGeometry(at.x(), at.y(), m_master->width(), height);
}

// ---- scroll bars and pivot ----------------------------------------------------------------

void ImageWindow::UpdateScrolls()
{
    // Without the blockers each setValue would call UpdateViewport, which sets the pivot again
    // from rounded bar values while the bars are only meant to follow the view.
    const QSignalBlocker blockH(m_horz);
    const QSignalBlocker blockV(m_vert);
    if (!m_master->BaseImageExist()) {
        m_horz->setRange(0, 0);
        m_vert->setRange(0, 0);
        return;
    }
    const ISize virt = round_cast(m_master->VirtImageSize());
    const IPoint o = round_cast(m_master->Image2Viewport(DPoint(0, 0)));
    const int w = m_master->width();
    const int h = m_master->height();
    // Bar units are viewport pixels. A virtual width of 1000 in a viewport of 400 gives a range of
    // 0 to 600, and an image origin at -250 gives the value 250. An image smaller than the
    // viewport gives an empty range. The range is set before the value because the bar clamps the
    // value to it.
    m_horz->setRange(0, std::max(virt.width - w, 0));
    m_horz->setValue(std::max(-o.x, 0));
    m_horz->setPageStep(w);
    m_vert->setRange(0, std::max(virt.height - h, 0));
    m_vert->setValue(std::max(-o.y, 0));
    m_vert->setPageStep(h);
}

void ImageWindow::UpdateViewport()
{
    if (!m_master->BaseImageExist())
        return;
    const double zoom = m_master->Zoom();
    // The inverse of UpdateScrolls: the bar value plus half the viewport is the centre in zoomed
    // pixels, and dividing by the zoom gives image coordinates. A value of 250 in a viewport 400
    // wide at zoom 2 gives (250 + 200) / 2 = 225.
    m_master->SetImagePivot(DPoint((m_horz->value() + m_master->width() / 2) / zoom,
                                   (m_vert->value() + m_master->height() / 2) / zoom));
    // During a drag the view follows the slider, but the report waits for EndDragScrolls.
    if (!m_scrollDragging)
        EmitDefferedUpdate(true);
}

void ImageWindow::BeginDragScrolls()
{
    m_scrollDragging = true;
}

void ImageWindow::EndDragScrolls()
{
    m_scrollDragging = false;
    EmitDefferedUpdate(false);
}

void ImageWindow::ImageZoomed(double zoom)
{
    UpdateScrolls();
    // The move tool and the replaced tool are both told, so the latter is up to date when it
    // returns.
    if (m_localActive)
        m_moveTool.OnImageZoom(zoom);
    if (m_tool)
        m_tool->OnImageZoom(zoom);
    if (m_filter)
        m_filter->OnImageZoom(zoom);
}

void ImageWindow::ViewportMoved(DPoint pivot)
{
    UpdateScrolls();
    if (m_tool)
        m_tool->OnViewportMove(pivot);
    if (m_filter)
        m_filter->OnViewportMove(pivot);
}

void ImageWindow::ViewportSized(ISize size)
{
    UpdateScrolls();
    if (m_tool)
        m_tool->OnViewportSize(size);
    if (m_filter)
        m_filter->OnViewportSize(size);
    // m_deferredState is 0 when no resize is in progress, 1 once viewportEvent has seen a resize,
    // and 2 while the 500 ms resize report is running. Only the step from 1 starts the timer here,
    // so further resizes in state 2 do not push the report back.
    if (m_deferredState == 1) {
        m_deferredTimer->start(500);
        m_deferredState = 2;
    }
}

// ---- deferred update -----------------------------------------------------------------------

void ImageWindow::EmitDefferedUpdate(bool longDelay)
{
    // Of the two kinds of pending report, only the one for a resize may be replaced, since 30 or
    // 100 ms is sooner than its 500. Steady scrolling still gets regular reports because an
    // ordinary pending one keeps its time.
    if (m_deferredTimer->isActive()) {
        if (m_deferredState != 2)
            return; // a pending update is not postponed
        m_deferredState = 0; // the resize report gives way
    }
    m_deferredTimer->start(longDelay ? 100 : 30);
}

void ImageWindow::deferredTimeout()
{
    if (m_deferredState == 2)
        m_deferredState = 0;
    if (!m_master)
        return;
    const double zoom = m_master->Zoom();
    const Detail::RectT<double> r = m_master->ImageViewRect(nullptr, true);
    // Nothing is sent when zoom and visible rectangle equal those last reported, for example after
    // scrolling away and back before the timer fired. Exact comparison is enough, as the stored
    // values are plain copies.
    if (zoom == m_lastZoom && r.x0 == m_lastRect[0] && r.y0 == m_lastRect[1] && r.x1 == m_lastRect[2]
        && r.y1 == m_lastRect[3])
        return;
    m_lastZoom = zoom;
    m_lastRect[0] = r.x0;
    m_lastRect[1] = r.y0;
    m_lastRect[2] = r.x1;
    m_lastRect[3] = r.y1;
    // The filter is told before the signal goes out, so it has reacted by the time the signal's
    // receivers run.
    if (m_filter)
        m_filter->OnViewportDefferedUpdate();
    emit DefferedUpdate();
}

// ---- events ------------------------------------------------------------------------------------

bool ImageWindow::event(QEvent* event)
{
    // Only a menu asked for from the keyboard reaches QFrame's handling. One from the mouse is
    // marked as ignored, and the return value ends its processing in this widget.
    if (event->type() == QEvent::ContextMenu
        && static_cast<QContextMenuEvent*>(event)->reason() != QContextMenuEvent::Keyboard) {
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::MouseTrackingChange) {
        if (m_master)
            m_master->setMouseTracking(hasMouseTracking());
        return true;
    }
    return QFrame::event(event);
}

IPoint ImageWindow::snapped(const QPointF& position) const
{
    // floor and not a plain cast, which rounds towards zero: -0.5 must become pixel -1, outside
    // the viewport, and not pixel 0.
    IPoint p(static_cast<int>(std::floor(position.x())), static_cast<int>(std::floor(position.y())));
    if (m_snapper)
        m_snapper->Snap(p);
    return p;
}

// The order of the tests matters: restacking is handled first and falls through, since the watched
// widget may be one of those tested below. The progress widget, the navigator and the viewport
// follow, each ending the search, and what is left is tested as a popup. Only the viewport's
// branch can return true and so keep an event from its receiver.
bool ImageWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Raising a widget raises the GL windows inside it over every native
    // window beside them: the progress widget goes back on top.
    if (event->type() == QEvent::ZOrderChange && m_progress && m_progress->isVisible() && m_master &&
        watched->isWidgetType() && static_cast<QWidget*>(watched)->isAncestorOf(m_master))
        raiseProgressWidget();
    if (m_progress && watched == m_progress) {
        const auto type = event->type();
        if ((type == QEvent::Resize && m_progress->isVisible()) || type == QEvent::Show || type == QEvent::Hide)
            m_master->RefreshContextCliping();
        // A layout request means the widget's contents changed, so its minimum height may have
        // changed too.
        if (type == QEvent::LayoutRequest && m_progress->isVisible() && m_progress->layout())
            placeProgressWidget();
        return false;
    }
    if (m_navigator && watched == m_navigator) {
        // Showing connects the filter and then the tool; hiding releases them in the opposite
        // order.
        if (event->type() == QEvent::Show) {
            if (m_filter && !m_filter->ConnectedNavigator())
                m_filter->OnConnectNavigator(m_navigator);
            if (m_tool && !m_tool->ConnectedNavigator())
                m_tool->OnConnectNavigator(m_navigator);
        } else if (event->type() == QEvent::Hide) {
            if (m_tool && m_tool->ConnectedNavigator())
                m_tool->OnDisconnectNavigator();
            if (m_filter && m_filter->ConnectedNavigator())
                m_filter->OnDisconnectNavigator();
        }
        return false;
    }
    if (m_master && watched == m_master)
        return viewportEvent(event, ticksNow());
    popupEvent(watched, event);
    return false;
}

// An open popup takes the mouse, so the viewport gets no moves while one is up. This passes the
// popup's own moves on to the active tool, as long as the pointer was last seen entering the
// viewport.
void ImageWindow::popupEvent(QObject* watched, QEvent* event)
{
    if (isHidden() || !isPopupOrTool(watched))
        return;
    AbstractTool* active = m_localActive ? static_cast<AbstractTool*>(&m_moveTool) : m_tool;
    if (event->type() == QEvent::Show) {
        // Only the first of several nested popups hides the tool's cursor.
        if (m_popupCount++ == 0 && active && IsToolCursorVisible(active))
            active->UpdateCursor(CursorHide);
    } else if (event->type() == QEvent::Hide) {
        // A popup shown while this window was hidden was not counted, so its Hide could take the
        // count below zero; the count is held at 0.
        if (--m_popupCount <= 0) {
            m_popupCount = 0;
            m_popupHover = false;
        }
    } else if (event->type() == QEvent::MouseMove && m_popupHover && active) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint local = mapFromGlobal(mouse->globalPosition().toPoint());
        IPoint point(local.x(), local.y());
        if (m_snapper)
            m_snapper->Snap(point);
        const unsigned long ticks = ticksNow();
        const TabletInfo* tablet = m_tablet->Find(mouse, ticks);
        bool handled = false;
        // The move tool gets the true button and modifier state, as it saw what happened during
        // Space. The ordinary tool gets the corrected state.
        if (m_localActive)
            active->OnMouseMove(point, mouse->buttons(), mouse->modifiers(), handled, ticks, tablet);
        else
            active->OnMouseMove(point, correctedButtons(mouse->buttons()), correctedModifiers(mouse->modifiers()),
                                handled, ticks, tablet);
    }
}

bool ImageWindow::viewportEvent(QEvent* event, unsigned long ticks)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: return mouseEvent(static_cast<QMouseEvent*>(event), ticks);
    case QEvent::KeyPress:
    case QEvent::KeyRelease: return keyEvent(static_cast<QKeyEvent*>(event), ticks);
    case QEvent::Enter:
    case QEvent::Leave: {
        const bool enter = event->type() == QEvent::Enter;
        // Remembered only while a popup is open; popupEvent reads it to decide whether moves
        // belong to the viewport.
        if (m_popupCount != 0)
            m_popupHover = enter;
        IPoint point = cursorInViewport();
        if (m_snapper)
            m_snapper->Snap(point);
        // While the move tool is active the ordinary tool is not told; the balance is kept so that
        // SetLocalTool can report a missed leave.
        if (m_localActive) {
            m_enterBalance += enter ? 1 : -1;
            m_moveTool.UpdateCursor(enter ? CursorShow : CursorHide);
        } else if (m_tool) {
            if (enter)
                m_tool->OnEnterEvent(point);
            else
                m_tool->OnLeaveEvent(point);
        }
        return false;
    }
    case QEvent::Resize:
        // The filter runs before the viewport handles the event, so this mark is in place when
        // ViewportSized follows. A resize report already running is left as it is.
        if (m_deferredState == 0 && m_master->BaseImageExist())
            m_deferredState = 1;
        if (m_progress && m_progress->isVisible())
            placeProgressWidget();
        return false;
    case QEvent::Wheel: return wheelEvent(static_cast<QWheelEvent*>(event), ticks);
    case QEvent::TabletMove:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        // Never accepted: the toolkit then makes the mouse events that are
        // paired with this record.
        if ((m_tool || m_filter) && !m_localActive)
            m_tablet->Insert(static_cast<QTabletEvent*>(event), ticks);
        return false;
    default: return false;
    }
}

bool ImageWindow::mouseEvent(QMouseEvent* event, unsigned long ticks)
{
    const auto type = event->type();
    // The viewport takes the focus as soon as the pointer moves over it, so that Space and the
    // tool's keys work without a click.
    if (type == QEvent::MouseMove)
        m_master->setFocus(Qt::MouseFocusReason);
    const IPoint point = snapped(event->position());
    const TabletInfo* tablet = m_tablet->Find(event, ticks);
    bool handled = false;
    const int button = static_cast<int>(event->button());
    switch (type) {
    case QEvent::MouseButtonPress:
        if (m_localActive) {
            m_moveTool.OnMousePress(point, event->buttons(), event->modifiers(), event->button(), handled, ticks,
                                    tablet);
        } else if (m_forcedButtons & button) {
            // Held since before Space: the tool saw this press already.
            m_forcedButtons &= ~button;
            return false;
        } else if (m_tool) {
            m_tool->OnMousePress(point, correctedButtons(event->buttons()), correctedModifiers(event->modifiers()),
                                 event->button(), handled, ticks, tablet);
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_localActive) {
            m_moveTool.OnMouseRelease(point, event->buttons(), event->modifiers(), event->button(), handled, ticks,
                                      tablet);
            // A finished pan is reported after the short delay, since no further movement is
            // expected.
            if (handled)
                EmitDefferedUpdate(false);
        } else if (m_suppressedButtons & button) {
            // Pressed during Space: the tool never saw it go down.
            m_suppressedButtons &= ~button;
            return false;
        } else if (m_tool) {
            m_tool->OnMouseRelease(point, correctedButtons(event->buttons()), correctedModifiers(event->modifiers()),
                                   event->button(), handled, ticks, tablet);
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (!m_localActive && m_tool)
            m_tool->OnMouseDblClick(point, event->buttons(), event->modifiers(), event->button(), handled, ticks,
                                    tablet);
        break;
    default:
        if (m_localActive)
            m_moveTool.OnMouseMove(point, event->buttons(), event->modifiers(), handled, ticks, tablet);
        else if (m_tool)
            m_tool->OnMouseMove(point, correctedButtons(event->buttons()), correctedModifiers(event->modifiers()),
                                handled, ticks, tablet);
        break;
    }
    if (handled)
        event->accept();
    return handled;
}

bool ImageWindow::keyEvent(QKeyEvent* event, unsigned long ticks)
{
    const bool press = event->type() == QEvent::KeyPress;
    const int key = event->key();
    const bool repeat = event->isAutoRepeat();
    bool handled = false;
    if (key == Qt::Key_Space && !repeat && press && !m_localActive) {
        SetLocalTool(1);
        // If the left button was already down when Space was pressed, the move tool is given a
        // press at the starting point, so a pan can begin without releasing the button.
        if (m_forcedButtons & Qt::LeftButton)
            m_moveTool.OnMousePress(m_localStart, MouseButtons::fromInt(m_forcedButtons),
                                    KeyModifiers::fromInt(m_forcedModifiers), Qt::LeftButton, handled, ticks,
                                    nullptr);
        event->accept();
        return true;
    }
    if (key == Qt::Key_Space && !repeat && !press && m_localActive) {
        SetLocalTool(-1);
        event->accept();
        return true;
    }
    // A Space event that is not a repeat and did not switch the move tool is not offered to the
    // tools; it goes straight to QFrame.
    if (key != Qt::Key_Space || repeat) {
        if (m_localActive) {
            if (press)
                m_moveTool.OnKeyPress(key, event->modifiers(), repeat, handled, ticks);
            else
                m_moveTool.OnKeyRelease(key, event->modifiers(), repeat, handled, ticks);
        } else {
            const int flag = keyToModifierFlag(key);
            // A pressed modifier that is still forced is one the tool already counts as down, and
            // a released modifier that is suppressed is one it never saw go down. In both cases
            // the tool needs no event, and clearing the bit brings its view back in line with the
            // keyboard.
            int& mask = press ? m_forcedModifiers : m_suppressedModifiers;
            if (flag && (mask & flag)) {
                mask &= ~flag;
                return false;
            }
            const KeyModifiers modifiers = correctedModifiers(event->modifiers());
            if (m_tool) {
                if (press)
                    m_tool->OnKeyPress(key, modifiers, repeat, handled, ticks);
                else
                    m_tool->OnKeyRelease(key, modifiers, repeat, handled, ticks);
            }
            // The filter sees a key only if the tool did not handle it.
            if (!handled && m_filter) {
                if (press)
                    m_filter->OnKeyPress(key, modifiers, repeat, handled, ticks);
                else
                    m_filter->OnKeyRelease(key, modifiers, repeat, handled, ticks);
            }
        }
        if (handled) {
            event->accept();
            return true;
        }
    }
    // Unhandled keys travel on through the frame to the parents.
    return QFrame::event(event);
}

bool ImageWindow::wheelEvent(QWheelEvent* event, unsigned long ticks)
{
    const IPoint point = snapped(event->position());
    const QPoint angle = event->angleDelta();
    // The axis with the larger movement decides, and a tie counts as vertical: (-120, 40) gives a
    // horizontal delta of -120.
    const Qt::Orientation orientation = std::abs(angle.x()) > std::abs(angle.y()) ? Qt::Horizontal : Qt::Vertical;
    const int delta = orientation == Qt::Horizontal ? angle.x() : angle.y();
    bool handled = false;
    KeyModifiers modifiers = event->modifiers();
    if (m_localActive) {
        m_moveTool.OnMouseWheel(point, event->buttons(), modifiers, delta, orientation, handled, ticks);
        if (handled)
            EmitDefferedUpdate(true);
    } else {
        modifiers = correctedModifiers(modifiers);
        if (m_tool)
            m_tool->OnMouseWheel(point, correctedButtons(event->buttons()), modifiers, delta, orientation, handled,
                                 ticks);
    }
    if (handled) {
        event->accept();
        return true;
    }
    // Accepted even when no tool handled it, so the wheel does not also scroll a parent while the
    // default action moves the image.
    event->accept();
    defaultWheel(point, modifiers, delta);
    return false;
}

void ImageWindow::defaultWheel(const IPoint& point, KeyModifiers modifiers, int delta)
{
    if (m_master->BaseImageExist()) {
        const double zoom = m_master->Zoom();
        if (modifiers & Qt::AltModifier) {
            double next = zoom;
            // The limits are tested first because ZoomOut answers 0.05 when no entry is lower:
            // from a zoom of 0.02, zooming out would enlarge the image. The same holds for ZoomIn
            // above 16.
            if (delta < 0 && zoom > ImageScale::MaxZoomOut())
                next = ImageScale(zoom).ZoomOut();
            else if (delta >= 0 && zoom < ImageScale::MaxZoomIn())
                next = ImageScale(zoom).ZoomIn();
            if (next != zoom) {
                // The image point under the pointer stays there.
                const DPoint p = m_master->Viewport2Image(DPoint(point.x, point.y));
                const DPoint c = m_master->ImagePivot();
                // Going from zoom 1 to 1.25 gives f = 0.2. With the pointer over 100 and the pivot
                // at 200, the new pivot is 200 - 100 * 0.2 = 180. The distance on screen is
                // unchanged: 100 * 1 before and 80 * 1.25 after.
                const double f = (next - zoom) / next;
                m_master->SetImagePivotZoom(DPoint(c.x - (c.x - p.x) * f, c.y - (c.y - p.y) * f), next, true);
            }
        } else {
            // A step is 20 viewport pixels at any zoom, which at zoom 2 moves the pivot by 10
            // image pixels. A negative delta moves it down, or to the right with Control.
            const double offset = delta < 0 ? 20.0 : -20.0;
            const DPoint c = m_master->ImagePivot();
            if (modifiers & Qt::ControlModifier)
                m_master->SetImagePivot(DPoint(c.x + offset / zoom, c.y));
            else
                m_master->SetImagePivot(DPoint(c.x, c.y + offset / zoom));
        }
    }
    EmitDefferedUpdate(true);
}

} // namespace Tavil::DataView
