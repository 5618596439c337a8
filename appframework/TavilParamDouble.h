#pragma once
// The decimal parameter row: the spin box holds the double itself and the
// slider's integer range sets the dragging resolution. The commit rule is
// TavilParamRow's; a commit emits the int first, then the double and its
// text.

#include "appframework/TavilParamRow.h"

#include <memory>

class Ui_TavilParamDoubleClass;

class TavilParamDouble : public TavilParamRow
{
    Q_OBJECT

public:
    explicit TavilParamDouble(QWidget* parent = nullptr);
    ~TavilParamDouble() override;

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
    /// The caption takes 1.4 times the font's point size and its weight.
    void setFont(const QFont& font);

public slots:
    void setIntValue(int value);
    void setSteps(int steps);

private:
    /// The spin box takes the slider's double value when they differ.
    void showSliderValue();

    int positionFromBox() override;
    void showCommittedPosition(int position) override;
    void emitCommit() override;

    std::unique_ptr<Ui_TavilParamDoubleClass> ui;
    bool boxDrivesSlider = false;
};
