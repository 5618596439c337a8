#include "appframework/TavilParamDouble.h"

#include "ui_TavilParamDouble.h"

#include <QScopedValueRollback>

#include <cmath>

TavilParamDouble::TavilParamDouble(QWidget* parent)
    : TavilParamRow(parent), ui(std::make_unique<Ui_TavilParamDoubleClass>())
{
    ui->setupUi(this);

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
    attachWidgets(ui->label, ui->ParamBox, ui->ParamSlider);

    QFont small;
    small.setPointSize(11);
    ui->ParamBox->setFont(small);
    ui->label->setFont(small);
}

TavilParamDouble::~TavilParamDouble() = default;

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

void TavilParamDouble::setFont(const QFont& font)
{
    QFont caption;
    const int pointSize = static_cast<int>(static_cast<float>(font.pointSize()) * 1.4f);
    if (pointSize > 0) // a font sized in pixels has no point size
        caption.setPointSize(pointSize);
    caption.setWeight(font.weight());
    ui->label->setFont(caption);
}

void TavilParamDouble::setIntValue(int value)
{
    ui->ParamSlider->setValue(value);
    lastValue = -1;
}

void TavilParamDouble::setSteps(int n)
{
    steps = n;
    updateSteps();
}

// Commits compare slider positions: digits that map to the position
// committed last commit nothing.
int TavilParamDouble::positionFromBox()
{
    ui->ParamSlider->setDoubleValue(ui->ParamBox->value());
    showSliderValue();
    return ui->ParamSlider->value();
}

void TavilParamDouble::showCommittedPosition(int position)
{
    ui->ParamSlider->setValue(position);
    ui->ParamBox->setValue(ui->ParamSlider->getDoubleValue());
}

void TavilParamDouble::emitCommit()
{
    emit valueChanged(intValue());
    emit valueChanged(doubleValue());
    emit valueChanged(QString::number(doubleValue(), 'g', 6));
}
