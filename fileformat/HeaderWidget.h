#pragma once
// The strip above the thumbnail view that sets the thumbnail size: a number,
// "-", a slider and "+". Keeps one value inside the slider's range and
// reports changes one event-loop turn after the slider moved. GUI thread only.

#include "ui_HeaderWidget.h"

#include <QWidget>

namespace Tavil::Document::FileFormat {

class HeaderWidget : public QWidget, public ::Ui::HeaderWidgetClass {
    Q_OBJECT

public:
    explicit HeaderWidget(QWidget* parent = nullptr);
    ~HeaderWidget() override;

    /// The slider's range becomes max(lo, 0) .. min(hi, 1000); nothing when hi < lo.
    void SetRange(int lo, int hi);
    /// The step of "-" and "+", at most the width of the current range.
    void SetInterval(int step);
    int Value() const { return value; }
    int Interval() const { return step; }

signals:
    void valueChanged(int value);

public slots:
    /// Stores `v` limited to the slider's range and shows it.
    void SetValue(int v);
    void OnPlus(bool checked = false);
    void OnMinus(bool checked = false);

private:
    void Update();

    int value = 0;
    // Neither button moves anything until the owner sets a step.
    int step = 0;
};

} // namespace Tavil::Document::FileFormat
