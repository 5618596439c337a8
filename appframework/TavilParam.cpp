#include "appframework/TavilParam.h"

#include "appframework/SliderMath.h"

#include "ui_TavilParam.h"

#include <QLineEdit>

TavilParam::TavilParam(QWidget* parent) : QFrame(parent), ui(std::make_unique<Ui_TavilParamClass>())
{
    ui->setupUi(this);
    ui->label->setBuddy(ui->ParamBox);
    textHint = QFrame::statusTip();
    lastValue = ui->ParamSlider->value();

    connect(ui->ParamBox, &QSpinBox::valueChanged, ui->ParamSlider, &Tavil::GUI::SkinnedSlider::setValue);
    connect(ui->ParamSlider, &QSlider::valueChanged, ui->ParamBox, &QSpinBox::setValue);
    connect(ui->ParamBox, &QSpinBox::editingFinished, this, &TavilParam::ParamBoxEndEditing, Qt::DirectConnection);
    connect(ui->ParamSlider, &TavilSlider::calculateNowSignal, this, &TavilParam::ParamBoxEndEditing);
    connect(ui->ParamSlider, &QSlider::valueChanged, this, &TavilParam::sliderValueChanged);

    repeatTimer.setSingleShot(true);
    repeatTimer.setInterval(0);
    connect(&repeatTimer, &QTimer::timeout, this, &TavilParam::ParamBoxEndEditing);

    QFont small;
    small.setPixelSize(11);
    ui->ParamBox->setFont(small);
    ui->label->setFont(small);
    ui->label->setStyleSheet(QStringLiteral("QLabel { font-size:  11px  }"));

    ui->ParamBox->setFixedSize(60, 24);
    setFixedHeight(ui->ParamBox->height() + 9);
    setLineEditFixedWidth(40);
}

TavilParam::~TavilParam()
{
    // Closing the window takes the focus off the spin box while the row is
    // being destroyed; its end of editing must not reach the row any more.
    disconnect(ui->ParamBox, nullptr, this, nullptr);
    disconnect(ui->ParamSlider, nullptr, this, nullptr);
    repeatTimer.stop();
}

void TavilParam::setText(const QString& text)
{
    ui->label->setText(text);
}

QString TavilParam::getText() const
{
    return ui->label->text();
}

void TavilParam::setStatusTip(const QString& tip)
{
    ui->label->setStatusTip(tip);
    ui->ParamBox->setStatusTip(tip);
    ui->ParamSlider->setStatusTip(tip);
    QFrame::setStatusTip(tip);
}

void TavilParam::setSuffix(const QString& suffix)
{
    ui->ParamBox->setSuffix(suffix);
}

void TavilParam::setPrefix(const QString& prefix)
{
    ui->ParamBox->setPrefix(prefix);
}

void TavilParam::setIntRange(int minimum, int maximum)
{
    const int kept = ui->ParamSlider->value();
    ui->ParamBox->setRange(minimum, maximum);
    ui->ParamSlider->setRange(minimum, maximum);
    setIntValue(std::max(minimum, std::min(kept, maximum)));
}

void TavilParam::setRange(int intMin, int intMax, double atMin, double atMax)
{
    setIntRange(intMin, intMax);
    // Both bounds 0 means that no double range is given.
    if (atMin != 0.0 || atMax != 0.0)
        setDoubleRange(atMin, atMax);
}

void TavilParam::setDoubleRange(double atMin, double atMax)
{
    ui->ParamSlider->setDoubleRange(atMin, atMax);
    lastValue = -1;
}

int TavilParam::intValue() const
{
    return ui->ParamSlider->value();
}

double TavilParam::doubleValue() const
{
    return ui->ParamSlider->getDoubleValue();
}

QFont TavilParam::font() const
{
    return ui->label->font();
}

void TavilParam::setRepeatTime(int milliseconds)
{
    repeatTimer.setInterval(milliseconds);
}

void TavilParam::setSpinBoxFixedWidth(int width)
{
    ui->ParamBox->setFixedWidth(width);
}

void TavilParam::setLineEditFixedWidth(int width)
{
    if (auto* edit = ui->ParamBox->findChild<QLineEdit*>())
        edit->setFixedWidth(width);
}

void TavilParam::setIntValue(int value)
{
    ui->ParamBox->setValue(value);
    ui->ParamSlider->setValue(value);
    lastValue = -1; // the next user commit goes through, even of this value
}

void TavilParam::setDoubleValue(double value)
{
    ui->ParamSlider->setDoubleValue(value);
    lastValue = -1;
}

void TavilParam::setSteps(int n)
{
    steps = n;
    if (n >= 0)
        ui->ParamBox->setSingleStep(n);
    ui->ParamSlider->setSingleStep(n);
}

void TavilParam::ParamBoxEndEditing()
{
    const int a = ui->ParamBox->value();
    if (a == lastValue)
        return;
    if (steps < 1) {
        lastValue = a;
        ui->ParamSlider->setValue(a);
    } else {
        lastValue = Tavil::GUI::snappedToSteps(a, steps);
        ui->ParamSlider->setValue(lastValue);
        ui->ParamBox->setValue(lastValue);
    }
    calculateNowSignal();
}

void TavilParam::sliderValueChanged(int value)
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

void TavilParam::calculateNowSignal()
{
    repeatTimer.stop();
    if (!isEnabled())
        return;
    emit valueChanged(doubleValue());
    emit valueChanged(intValue());
    emit valueChanged(QString::number(intValue()));
}

void TavilParam::enterEvent(QEnterEvent*)
{
    emit doCalc(textHint);
}
