/*
 * Holds the commit logic of a parameter row. Slider movement, slider release and the end of
 * editing lead to ParamBoxEndEditing, which compares the position with lastValue, snaps it, shows
 * it in both widgets and emits through the subclass's overrides. The single-shot timer delays this
 * while the slider moves. attachWidgets must run before the other methods, as they use its
 * pointers unchecked.
 */
#include "appframework/TavilParamRow.h"

#include "appframework/SliderMath.h"
#include "appframework/TavilSlider.h"

#include <QAbstractSpinBox>
#include <QLabel>
#include <QLineEdit>

TavilParamRow::TavilParamRow(QWidget* parent) : QFrame(parent)
{
    repeatTimer.setSingleShot(true);
    repeatTimer.setInterval(0);
    connect(&repeatTimer, &QTimer::timeout, this, &TavilParamRow::ParamBoxEndEditing);
}

TavilParamRow::~TavilParamRow()
{
    // Closing the window takes the focus off the spin box while the row is
    // being destroyed; its end of editing must not reach the row any more.
    if (box)
        disconnect(box, nullptr, this, nullptr);
    if (slider)
        disconnect(slider, nullptr, this, nullptr);
    repeatTimer.stop();
}

void TavilParamRow::attachWidgets(QLabel* caption, QAbstractSpinBox* spinBox, TavilSlider* rowSlider)
{
    label = caption;
    box = spinBox;
    slider = rowSlider;
    label->setBuddy(box);
    // Taken once: a later setStatusTip leaves the hint that doCalc sends unchanged.
    textHint = QFrame::statusTip();
    lastValue = slider->value();

    connect(box, &QAbstractSpinBox::editingFinished, this, &TavilParamRow::ParamBoxEndEditing, Qt::DirectConnection);
    connect(slider, &TavilSlider::calculateNowSignal, this, &TavilParamRow::ParamBoxEndEditing);
    connect(slider, &QSlider::valueChanged, this, &TavilParamRow::sliderValueChanged);

    box->setFixedSize(60, 24);
    setFixedHeight(box->height() + 9);
    setLineEditFixedWidth(40);
}

void TavilParamRow::setText(const QString& text)
{
    label->setText(text);
}

QString TavilParamRow::getText() const
{
    return label->text();
}

void TavilParamRow::setStatusTip(const QString& tip)
{
    label->setStatusTip(tip);
    box->setStatusTip(tip);
    slider->setStatusTip(tip);
    QFrame::setStatusTip(tip);
}

int TavilParamRow::intValue() const
{
    return slider->value();
}

double TavilParamRow::doubleValue() const
{
    return slider->getDoubleValue();
}

QFont TavilParamRow::font() const
{
    return label->font();
}

void TavilParamRow::setRepeatTime(int milliseconds)
{
    repeatTimer.setInterval(milliseconds);
}

void TavilParamRow::setSpinBoxFixedWidth(int width)
{
    box->setFixedWidth(width);
}

void TavilParamRow::setLineEditFixedWidth(int width)
{
    if (auto* edit = box->findChild<QLineEdit*>())
        edit->setFixedWidth(width);
}

void TavilParamRow::setDoubleValue(double value)
{
    slider->setDoubleValue(value);
    lastValue = -1;
}

void TavilParamRow::ParamBoxEndEditing()
{
    const int position = positionFromBox();
    if (position == lastValue)
        return;
    // Stored before the widgets are moved: with an interval of 1, moving the slider calls this
    // method again, and the equal position ends that inner call. It also keeps Enter followed by
    // focus loss from committing twice. Steps below 1 mean no snapping.
    lastValue = steps < 1 ? position : Tavil::GUI::snappedToSteps(position, steps);
    showCommittedPosition(lastValue);
    calculateNowSignal();
}

void TavilParamRow::sliderValueChanged(int value)
{
    if (!isEnabled())
        return;
    emit sliderChanged(value);
    const int interval = repeatTimer.interval();
    // Restarting pushes the timeout back, so a drag commits once the slider has rested for the
    // interval. With 0 only release or the end of editing commits.
    if (interval > 1)
        repeatTimer.start();
    else if (interval == 1)
        ParamBoxEndEditing();
}

void TavilParamRow::calculateNowSignal()
{
    // A pause still being timed would otherwise commit a second time.
    repeatTimer.stop();
    if (!isEnabled())
        return;
    emitCommit();
}

void TavilParamRow::enterEvent(QEnterEvent*)
{
    emit doCalc(textHint);
}
