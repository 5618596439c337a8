#pragma once
// A parameter row: caption, spin box and skinned slider. The integer is what
// the user sees; the slider also maps it onto a double range for the filter.
// Typing and dragging only keep the two in step; the row commits (emits
// valueChanged) on Enter or focus loss in the spin box, on slider release, or
// after an optional pause. Setters called by the program never commit.

#include <QFrame>
#include <QTimer>

#include <memory>

class QEnterEvent;
class Ui_TavilParamClass;

class TavilParam : public QFrame
{
    Q_OBJECT

public:
    explicit TavilParam(QWidget* parent = nullptr);
    ~TavilParam() override;

    void setText(const QString& text);
    QString getText() const;
    /// The same tip on the caption, the spin box, the slider and the row.
    void setStatusTip(const QString& tip);
    void setSuffix(const QString& suffix);
    void setPrefix(const QString& prefix);
    /// Both widgets' ranges; the value is kept, clamped into the new range.
    void setIntRange(int minimum, int maximum);
    /// setIntRange, then the double range unless both bounds are 0.
    void setRange(int intMin, int intMax, double atMin, double atMax);
    void setDoubleRange(double atMin, double atMax);
    int intValue() const;
    double doubleValue() const;
    /// The row keeps its 11-pixel font.
    void setFont(const QFont&) {}
    QFont font() const;
    void setTextHint(const QString& hint) { textHint = hint; }
    /// 0: commit only on release or end of editing; > 1: also after the slider
    /// has stood still this long; 1: on every slider change.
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
    QString textHint;
    int steps = 0;
    int lastValue = 0;
    QTimer repeatTimer;
    std::unique_ptr<Ui_TavilParamClass> ui;
};
