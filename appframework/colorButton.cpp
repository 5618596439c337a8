/*
 * Holds one colour, paints it as a swatch and reports its changes. The dialog, setColor and the
 * clearing click all end in SetButtonColor, which stores, repaints and emits. The dialog mode
 * decides whether a click or a double click opens the dialog.
 */
#include "appframework/colorButton.h"

#include "appframework/ModalDialogRunner.h"

#include <QColorDialog>
#include <QMouseEvent>
#include <QPainter>

colorButton::colorButton(QWidget* parent) : QToolButton(parent)
{
    setDialogMode(DialogOnClick); // from DialogNever, so the click is connected
}

void colorButton::SetButtonColor(const QColor& color)
{
    // Equal 8-bit values stop here, so a slot that hands an opaque colour back through setColor
    // causes no endless loop.
    if (!color.isValid() || color.rgba() == buttonColor.rgba())
        return;
    buttonColor = color.toRgb();
    update();
    // Opaque colours go out as negative numbers: 192, 220, 192 gives -4137792.
    emit valueChanged(static_cast<int>(buttonColor.rgba()));
}

void colorButton::setSelected(bool selected)
{
    if (selected == selected_)
        return;
    selected_ = selected;
    update();
}

void colorButton::setDialogMode(DialogMode mode)
{
    if (mode == mode_)
        return;
    mode_ = mode;
    if (mode == DialogOnClick)
        connect(this, &QToolButton::clicked, this, &colorButton::showDialog, Qt::UniqueConnection);
    else
        disconnect(this, &QToolButton::clicked, this, &colorButton::showDialog);
}

void colorButton::showDialog()
{
    if (!isEnabled())
        return;
    QColorDialog dialog(buttonColor, this);
    if (Tavil::GUI::runModal(dialog) != QDialog::Accepted)
        return;
    const QColor chosen = dialog.selectedColor();
    if (chosen.isValid())
        SetButtonColor(chosen);
}

void colorButton::setColor(int rgba)
{
    const auto rgb = static_cast<QRgb>(rgba);
    // The result has full alpha, so 0 means opaque black, not the empty colour.
    SetButtonColor(QColor(qRed(rgb), qGreen(rgb), qBlue(rgb)));
}

void colorButton::mousePressEvent(QMouseEvent* event)
{
    // Alt + click is the window manager's on X11, so Ctrl + click clears too.
    const bool clearGesture =
        event->button() == Qt::RightButton ||
        (event->button() == Qt::LeftButton && (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier)));
    if (emptyAllowed_ && clearGesture)
        SetButtonColor(QColor(0, 0, 0, 0));
    QToolButton::mousePressEvent(event);
}

void colorButton::mouseDoubleClickEvent(QMouseEvent*)
{
    // The base handler is not called, as it would treat the second press as another
    // mousePressEvent.
    emit mouseDblClickEvent();
    if (mode_ == DialogOnDoubleClick)
        showDialog();
}

void colorButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect r = contentsRect();
    QBrush fill(buttonColor);
    r.adjust(1, 1, -1, -1);
    painter.setPen(isEnabled() ? Qt::black : Qt::darkGray);
    const QBrush plain = painter.brush();
    if (selected_)
        painter.setBrush(Qt::red);
    painter.drawRoundedRect(r, 10, 10, Qt::RelativeSize);
    r.adjust(2, 2, -2, -2);
    if (selected_)
        painter.setBrush(plain);
    painter.drawRoundedRect(r, 10, 10, Qt::RelativeSize);
    if (buttonColor.alpha() == 0)
        fill = QBrush(Qt::gray, Qt::DiagCrossPattern);
    // The outline reaches one pixel past the rectangle at right and bottom, so moving only left
    // and top keeps the swatch inside it. A 20 × 20 area leaves 14 × 14 here and a 13 × 13 swatch.
    r.setLeft(r.left() + 1);
    r.setTop(r.top() + 1);
    painter.fillRect(r, fill);
}
