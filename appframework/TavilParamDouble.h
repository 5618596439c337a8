#pragma once
// The decimal twin of TavilParam: the spin box holds the double itself and
// the slider's integer range sets the dragging resolution. Commit rules are
// TavilParam's; a commit emits the int first, then the double and its text.

#include <QFrame>
#include <QTimer>

#include <memory>

class QEnterEvent;
class Ui_TavilParamDoubleClass;

class TavilParamDouble : public QFrame
{
    Q_OBJECT

public:
    explicit TavilParamDouble(QWidget* parent = nullptr);
    ~TavilParamDouble() override;

    void setText(const QString& text);
    QString getText() const;
    void setStatusTip(const QString& tip);
    void setSuffix(const QString& suffix);
    void setPrefix(const QString& prefix);
    /// The slider's range only: the resolution of dragging.
    void setIntRange(int minimum, int maximum);
    /// The spin box's range and (when `decimals` > 0) decimals, and the
    /// slider's double range.
    void setDoubleRange(double minimum, double maximum, int decimals);
    void setRange(int intMin, int intMax, double atMin, double atMax);
    /// One spin-box step is one slider position, or `steps` of them.
    void updateSteps();
    int intValue() const;
    double doubleValue() const;
    /// The caption takes 1.4 times the font's point size and its weight.
    void setFont(const QFont& font);
    QFont font() const;
    void setTextHint(const QString& hint) { textHint = hint; }
    void setRepeatTime(int milliseconds);
    void setSpinBoxFixedWidth(int width);
    void setLineEditFixedWidth(int width);

signals:
    void valueChanged(int value);
    void valueChanged(double value);
    void valueChanged(const QString& value);
    void doCalc(const QString& hint);
    void sliderChanged(int value);

public slots:
    void setIntValue(int value);
    void setDoubleValue(double value);
    void setSteps(int steps);
    void ParamBoxEndEditing();
    void sliderValueChanged(int value);
    void calculateNowSignal();

protected:
    void enterEvent(QEnterEvent* event) override;

private:
    /// The spin box takes the slider's double value when they differ.
    void showSliderValue();

    QString textHint;
    int steps = 0;
    int lastValue = 0;
    QTimer repeatTimer;
    std::unique_ptr<Ui_TavilParamDoubleClass> ui;
    bool boxDrivesSlider = false;
};
