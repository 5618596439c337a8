#pragma once
// A parameter row whose spin box holds the integer the user sees; the slider
// also maps it onto a double range for the filter. The commit rule is
// TavilParamRow's; a commit emits the double first, then the int and its
// text.

#include "appframework/TavilParamRow.h"

#include <memory>

class Ui_TavilParamClass;

class TavilParam : public TavilParamRow
{
    Q_OBJECT

public:
    explicit TavilParam(QWidget* parent = nullptr);
    ~TavilParam() override;

    void setSuffix(const QString& suffix);
    void setPrefix(const QString& prefix);
    /// Both widgets' ranges; the value is kept, clamped into the new range.
    void setIntRange(int minimum, int maximum);
    /// setIntRange, then the double range unless both bounds are 0.
    void setRange(int intMin, int intMax, double atMin, double atMax);
    void setDoubleRange(double atMin, double atMax);
    /// The row keeps its 11-pixel font.
    void setFont(const QFont&) {}

public slots:
    void setIntValue(int value);
    void setSteps(int steps);

private:
    int positionFromBox() override;
    void showCommittedPosition(int position) override;
    void emitCommit() override;

    std::unique_ptr<Ui_TavilParamClass> ui;
};
