/*
 * Binds an integer spin box and a slider of equal range into one parameter row. A change in either
 * widget is passed to the other; committing is left to the base class, which calls back here for
 * the box's position, the display of the committed one and the signals. Setters reset the shared
 * lastValue, so the next end of editing commits even an unchanged number.
 */
#include "appframework/TavilParam.h"

#include "ui_TavilParam.h"

TavilParam::TavilParam(QWidget* parent) : TavilParamRow(parent), ui(std::make_unique<Ui_TavilParamClass>())
{
    ui->setupUi(this);
    // The loop between the two ends by itself, since setValue with an equal value emits nothing.
    // Both links precede attachWidgets, so the box already holds a new slider value when
    // sliderValueChanged reads it.
    connect(ui->ParamBox, &QSpinBox::valueChanged, ui->ParamSlider, &Tavil::GUI::SkinnedSlider::setValue);
    connect(ui->ParamSlider, &QSlider::valueChanged, ui->ParamBox, &QSpinBox::setValue);
    attachWidgets(ui->label, ui->ParamBox, ui->ParamSlider);

    QFont small;
    small.setPixelSize(11);
    ui->ParamBox->setFont(small);
    ui->label->setFont(small);
    ui->label->setStyleSheet(QStringLiteral("QLabel { font-size:  11px  }"));
}

TavilParam::~TavilParam() = default;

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
    // Read first, because either setRange may clamp the slider. A kept 50 becomes 10 in the range
    // 0 to 10.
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

void TavilParam::setIntValue(int value)
{
    ui->ParamBox->setValue(value);
    ui->ParamSlider->setValue(value);
    lastValue = -1; // the next user commit goes through, even of this value
}

void TavilParam::setSteps(int n)
{
    steps = n;
    if (n >= 0)
        ui->ParamBox->setSingleStep(n);
    ui->ParamSlider->setSingleStep(n);
}

int TavilParam::positionFromBox()
{
    return ui->ParamBox->value();
}

void TavilParam::showCommittedPosition(int position)
{
    ui->ParamSlider->setValue(position);
    ui->ParamBox->setValue(position);
}

void TavilParam::emitCommit()
{
    emit valueChanged(doubleValue());
    emit valueChanged(intValue());
    emit valueChanged(QString::number(intValue()));
}
