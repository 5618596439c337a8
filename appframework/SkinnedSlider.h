#pragma once
// A slider whose integer position also stands for a double: the integer
// range maps linearly onto doubleMin..doubleMax (decreasing when doubleMin is
// the larger). While the two bounds are equal the double view is off and
// reads 0.

#include <QSlider>

namespace Tavil::GUI {

class SkinnedSlider : public QSlider
{
    Q_OBJECT

public:
    explicit SkinnedSlider(QWidget* parent = nullptr);
    explicit SkinnedSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

    /// Stores the double bounds; nothing moves and nothing is emitted.
    void setDoubleRange(double atMinimum, double atMaximum);
    double doubleMinimum() const { return doubleMin; }
    double doubleMaximum() const { return doubleMax; }
    bool hasDoubleRange() const { return doubleMin != doubleMax; }

    /// The position as a double; 0 while the double range is empty.
    double getDoubleValue() const;
    double convertIntToDouble(int position) const;
    /// Nearest position, halves up; not clamped into the range. NaN gives the
    /// minimum, values beyond int saturate.
    int convertDoubleToInt(double x) const;

signals:
    void valueDoubleChanged(double value);

public slots:
    // Hides QAbstractSlider::setValue, which is not virtual: callers and
    // connections must name this class's slot.
    void setValue(int value);
    void setDoubleValue(double value);

protected:
    void sliderChange(SliderChange change) override;

private:
    double doubleMin = 0.0;
    double doubleMax = 0.0;
};

} // namespace Tavil::GUI
