#pragma once
// What the integer and the decimal parameter rows share: the caption, the
// spin box and the skinned slider under it, their signals, and the commit
// rule. Typing and dragging only keep the box and the slider in step; a row
// commits (emits valueChanged) on Enter or focus loss in the spin box, on
// slider release, or after an optional pause. Setters called by the program
// never commit. Commits compare slider positions with the one committed
// last. GUI thread only.

#include <QFrame>
#include <QTimer>

class QAbstractSpinBox;
class QEnterEvent;
class QLabel;
class TavilSlider;

class TavilParamRow : public QFrame
{
    Q_OBJECT

public:
    void setText(const QString& text);
    QString getText() const;
    /// The same tip on the caption, the spin box, the slider and the row.
    void setStatusTip(const QString& tip);
    int intValue() const;
    double doubleValue() const;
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
    void setDoubleValue(double value);
    void ParamBoxEndEditing();
    void sliderValueChanged(int value);
    void calculateNowSignal();

protected:
    explicit TavilParamRow(QWidget* parent);
    ~TavilParamRow() override;

    /// Called by the subclass once its form is set up: wires the widgets and
    /// gives the spin box its fixed size.
    void attachWidgets(QLabel* label, QAbstractSpinBox* box, TavilSlider* slider);

    /// The slider position the spin box's value stands for, after the box
    /// has shown what the slider holds.
    virtual int positionFromBox() = 0;
    /// Shows the committed position (snapped to the steps) in both widgets.
    virtual void showCommittedPosition(int position) = 0;
    /// The commit's three valueChanged signals, in the row's order.
    virtual void emitCommit() = 0;

    void enterEvent(QEnterEvent* event) override;

    int steps = 0;
    /// The position committed last; −1 lets the next commit through.
    int lastValue = 0;

private:
    QString textHint;
    QTimer repeatTimer;
    QLabel* label = nullptr;
    QAbstractSpinBox* box = nullptr;
    TavilSlider* slider = nullptr;
};
