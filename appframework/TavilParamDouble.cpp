#include "appframework/TavilParamDouble.h"

#include "appframework/SliderMath.h"

#include "ui_TavilParamDouble.h"

#include <QLineEdit>
#include <QScopedValueRollback>

#include <cmath>

TavilParamDouble::TavilParamDouble(QWidget* parent)
    : QFrame(parent), ui(std::make_unique<Ui_TavilParamDoubleClass>())
{
    ui->setupUi(this);
    ui->label->setBuddy(ui->ParamBox);
    textHint = QFrame::statusTip();
    lastValue = ui->ParamSlider->value();

    // The slider follows the spin box, and the box the slider, but not while
    // the box itself is moving the slider: writing the slider's value back
    // would rewrite the text under the user's typing ("0.3" becomes "0.30"
    // and the next digit no longer fits). The end of editing shows the
    // slider's value.
    connect(ui->ParamBox, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        const QScopedValueRollback<bool> driving(boxDrivesSlider, true);
        ui->ParamSlider->setDoubleValue(value);
    });
    connect(ui->ParamSlider, &Tavil::GUI::SkinnedSlider::valueDoubleChanged, this, [this](double value) {
        if (!boxDrivesSlider)
            ui->ParamBox->setValue(value);
    });
    connect(ui->ParamBox, &QDoubleSpinBox::editingFinished, this, &TavilParamDouble::ParamBoxEndEditing,
            Qt::DirectConnection);
    connect(ui->ParamSlider, &TavilSlider::calculateNowSignal, this, &TavilParamDouble::ParamBoxEndEditing);
    connect(ui->ParamSlider, &QSlider::valueChanged, this, &TavilParamDouble::sliderValueChanged);
    repeatTimer.setSingleShot(true);
    repeatTimer.setInterval(0);
    connect(&repeatTimer, &QTimer::timeout, this, &TavilParamDouble::ParamBoxEndEditing);

    QFont small;
    small.setPointSize(11);
    ui->ParamBox->setFont(small);
    ui->label->setFont(small);

    ui->ParamBox->setFixedSize(60, 24);
    setFixedHeight(ui->ParamBox->height() + 9);
    setLineEditFixedWidth(40);
}

TavilParamDouble::~TavilParamDouble()
{
    // Closing the window takes the focus off the spin box while the row is
    // being destroyed; its end of editing must not reach the row any more.
    disconnect(ui->ParamBox, nullptr, this, nullptr);
    disconnect(ui->ParamSlider, nullptr, this, nullptr);
    repeatTimer.stop();
}

void TavilParamDouble::setText(const QString& text)
{
    ui->label->setText(text);
}

QString TavilParamDouble::getText() const
{
    return ui->label->text();
}

void TavilParamDouble::setStatusTip(const QString& tip)
{
    ui->label->setStatusTip(tip);
    ui->ParamBox->setStatusTip(tip);
    ui->ParamSlider->setStatusTip(tip);
    QFrame::setStatusTip(tip);
}

void TavilParamDouble::setSuffix(const QString& suffix)
{
    ui->ParamBox->setSuffix(suffix);
}

void TavilParamDouble::setPrefix(const QString& prefix)
{
    ui->ParamBox->setPrefix(prefix);
}

void TavilParamDouble::setIntRange(int minimum, int maximum)
{
    ui->ParamSlider->setRange(minimum, maximum);
    updateSteps();
}

void TavilParamDouble::setDoubleRange(double minimum, double maximum, int decimals)
{
    ui->ParamBox->setRange(minimum, maximum);
    if (decimals > 0)
        ui->ParamBox->setDecimals(decimals);
    ui->ParamSlider->setDoubleRange(minimum, maximum);
    updateSteps();
    showSliderValue();
}

void TavilParamDouble::showSliderValue()
{
    const double shown = ui->ParamSlider->getDoubleValue();
    if (ui->ParamBox->value() != shown)
        ui->ParamBox->setValue(shown);
}

void TavilParamDouble::setRange(int intMin, int intMax, double atMin, double atMax)
{
    setIntRange(intMin, intMax);
    if (atMin != 0.0 || atMax != 0.0)
        setDoubleRange(atMin, atMax, -1);
}

void TavilParamDouble::updateSteps()
{
    const double positions = static_cast<double>(ui->ParamSlider->maximum()) - ui->ParamSlider->minimum();
    const double step =
        (ui->ParamBox->maximum() - ui->ParamBox->minimum()) * std::max(steps, 1) / positions;
    // A slider without positions gives no step; the spin box keeps its own.
    if (std::isfinite(step))
        ui->ParamBox->setSingleStep(step);
}

int TavilParamDouble::intValue() const
{
    return ui->ParamSlider->value();
}

double TavilParamDouble::doubleValue() const
{
    return ui->ParamSlider->getDoubleValue();
}

void TavilParamDouble::setFont(const QFont& font)
{
    QFont caption;
    const int pointSize = static_cast<int>(static_cast<float>(font.pointSize()) * 1.4f);
    if (pointSize > 0) // a font sized in pixels has no point size
        caption.setPointSize(pointSize);
    caption.setWeight(font.weight());
    ui->label->setFont(caption);
}

QFont TavilParamDouble::font() const
{
    return ui->label->font();
}

void TavilParamDouble::setRepeatTime(int milliseconds)
{
    repeatTimer.setInterval(milliseconds);
}

void TavilParamDouble::setSpinBoxFixedWidth(int width)
{
    ui->ParamBox->setFixedWidth(width);
}

void TavilParamDouble::setLineEditFixedWidth(int width)
{
    if (auto* edit = ui->ParamBox->findChild<QLineEdit*>())
        edit->setFixedWidth(width);
}

void TavilParamDouble::setIntValue(int value)
{
    ui->ParamSlider->setValue(value);
    lastValue = -1;
}

void TavilParamDouble::setDoubleValue(double value)
{
    ui->ParamSlider->setDoubleValue(value);
    lastValue = -1;
}

void TavilParamDouble::setSteps(int n)
{
    steps = n;
    updateSteps();
}

void TavilParamDouble::ParamBoxEndEditing()
{
    // Commits compare slider positions: digits that map to the position
    // committed last commit nothing.
    ui->ParamSlider->setDoubleValue(ui->ParamBox->value());
    showSliderValue();
    const int a = ui->ParamSlider->value();
    if (a == lastValue)
        return;
    if (steps < 1) {
        lastValue = a;
    } else {
        lastValue = Tavil::GUI::snappedToSteps(a, steps);
        ui->ParamSlider->setValue(lastValue);
        ui->ParamBox->setValue(ui->ParamSlider->getDoubleValue());
    }
    calculateNowSignal();
}

void TavilParamDouble::sliderValueChanged(int value)
{
    if (!isEnabled())
        return;
    emit sliderChanged(value);
    const int interval = repeatTimer.interval();
    if (interval > 1)
        repeatTimer.start();
    else if (interval == 1)
        ParamBoxEndEditing();
}

void TavilParamDouble::calculateNowSignal()
{
    repeatTimer.stop();
    if (!isEnabled())
        return;
    emit valueChanged(intValue());
    emit valueChanged(doubleValue());
    emit valueChanged(QString::number(doubleValue(), 'g', 6));
}

void TavilParamDouble::enterEvent(QEnterEvent*)
{
    emit doCalc(textHint);
}
