/*
 * Keeps a spin box and a slider in step and reports changes through one ValueChanged signal per
 * row. In Param both hold the same integer. In ParamDbl the spin box holds the real value and the
 * slider a pixel position, with m_step converting between them. Each handler blocks the other
 * control's signals while updating it, so a change does not bounce back.
 */
#include "Param.h"

#include "TavilApplication.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace Tavil::GUI {

namespace {

// The rows follow the interface language when an application object of ours runs.
template <typename Row>
void followLanguage(Row* row, void (Row::*retranslate)())
{
    // Without an application object, or with one of another class, nothing is connected. The row
    // is the context object, so the connection ends with it.
    if (auto* app = qobject_cast<TavilApplication*>(QCoreApplication::instance()))
        QObject::connect(app, &TavilApplication::languageChanged, row, [row, retranslate] { (row->*retranslate)(); });
}

} // namespace

Param::Param(QWidget* parent) : QWidget(parent)
{
    ui.setupUi(this);
    // Typed digits are not reported one by one; the value arrives on Enter or when focus leaves.
    ui.spinBox->setKeyboardTracking(false);
    connect(ui.spinBox, &QSpinBox::valueChanged, this, &Param::OnSpinBoxChanged);
    connect(ui.slider, &QAbstractSlider::valueChanged, this, &Param::OnSliderChanged);
    connect(ui.slider, &GeneralSlider::ValueChanged, this, &Param::ValueChanged, Qt::QueuedConnection);
    followLanguage(this, &Param::retranslate);
}

void Param::retranslate()
{
    ui.retranslateUi(this);
    // retranslateUi has just overwritten the label. The separate flag lets an empty text set by
    // the owner survive too.
    if (m_hasText)
        ui.label->setText(m_text);
}

void Param::setText(const QString& text)
{
    m_text = text;
    m_hasText = true;
    ui.label->setText(text);
}

void Param::setRange(int minimum, int maximum)
{
    ui.spinBox->setRange(minimum, maximum);
    ui.slider->setRange(minimum, maximum);
}

void Param::setValue(int value)
{
    // Goes through the slider, whose signals update the spin box and queue the report. An
    // unchanged value reports nothing.
    ui.slider->setValue(value);
}

void Param::setColor(const QColor& color)
{
    ui.slider->SetColor(color);
}

void Param::setColors(const QColor& start, const QColor& end)
{
    ui.slider->SetColors(start, end);
}

void Param::OnSpinBoxChanged(int value)
{
    if (value == ui.slider->value())
        return;
    {
        // Blocked so that the slider's own relay does not report the edit a second time.
        const QSignalBlocker block(ui.slider);
        ui.slider->setValue(value);
    }
    ui.slider->update();
    // During a drag the slider's release does the reporting.
    if (!ui.slider->isPressed())
        emit ValueChanged(value);
}

void Param::OnSliderChanged(int value)
{
    const QSignalBlocker block(ui.spinBox);
    ui.spinBox->setValue(value);
}

ParamDbl::ParamDbl(QWidget* parent) : QWidget(parent)
{
    ui.setupUi(this);
    ui.spinBox->setKeyboardTracking(false);
    ui.spinBox->setSingleStep(0.01);
    connect(ui.spinBox, &QDoubleSpinBox::valueChanged, this, &ParamDbl::OnSpinBoxChanged);
    connect(ui.slider, &QAbstractSlider::valueChanged, this, &ParamDbl::OnSliderChanged);
    connect(ui.slider, &GeneralSlider::ValueChanged, this, &ParamDbl::OnValueChanged, Qt::QueuedConnection);
    followLanguage(this, &ParamDbl::retranslate);
}

void ParamDbl::retranslate()
{
    ui.retranslateUi(this);
    if (m_hasText)
        ui.label->setText(m_text);
}

void ParamDbl::setText(const QString& text)
{
    m_text = text;
    m_hasText = true;
    ui.label->setText(text);
}

void ParamDbl::setRange(double minimum, double maximum)
{
    ui.spinBox->setRange(minimum, maximum);
    updateStep();
}

void ParamDbl::setValue(double value)
{
    // Goes through the spin box, so a changed value is reported directly from OnSpinBoxChanged,
    // before this call returns.
    ui.spinBox->setValue(value);
}

void ParamDbl::setColor(const QColor& color)
{
    ui.slider->SetColor(color);
}

void ParamDbl::setColors(const QColor& start, const QColor& end)
{
    ui.slider->SetColors(start, end);
}

// A row without width has no step: every slider position stands for the
// minimum instead of dividing by zero.
void ParamDbl::updateStep()
{
    const int w = width();
    // A range of 0 to 1 on a row 200 pixels wide gives 0.005 per slider unit.
    m_step = w > 0 ? (ui.spinBox->maximum() - ui.spinBox->minimum()) / w : 0.0;
}

void ParamDbl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateStep();
    // A narrower row can clamp the slider's position; unblocked, that would overwrite the exact
    // value in the spin box.
    const QSignalBlocker block(ui.slider); // the slider's value is not recomputed
    ui.slider->setRange(0, std::max(width(), 0));
}

void ParamDbl::OnSpinBoxChanged(double value)
{
    if (m_step > 0.0) {
        // Adding 0.5 before truncation rounds to the nearest position: 0.5 with step 0.005 gives
        // 100.5, hence 100.
        const double position = (value - ui.spinBox->minimum()) / m_step + 0.5;
        const int p = static_cast<int>(std::clamp(position, -2147483648.0, 2147483647.0));
        if (p != ui.slider->value()) {
            {
                // Otherwise OnSliderChanged would replace the typed value by the slider's coarser
                // one: with step 0.025, 0.33 lands on position 13, which stands for 0.325.
                const QSignalBlocker block(ui.slider);
                ui.slider->setValue(p);
            }
            ui.slider->update();
        }
    }
    if (!ui.slider->isPressed())
        emit ValueChanged(value);
}

void ParamDbl::OnSliderChanged(int position)
{
    // Unblocked, each drag step would run OnSpinBoxChanged, and a keyboard or program change of
    // the slider would be reported twice.
    const QSignalBlocker block(ui.spinBox);
    ui.spinBox->setValue(position * m_step + ui.spinBox->minimum());
}

void ParamDbl::OnValueChanged(int position)
{
    // Computed from the position rather than read from the spin box, so it is not rounded to the
    // box's decimals.
    emit ValueChanged(position * m_step + ui.spinBox->minimum());
}

} // namespace Tavil::GUI
