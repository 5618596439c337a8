#pragma once
// Parameter rows of the development panel: a label and a spin box above a
// gradient slider, kept in step. A drag reports once, at the release, and
// after the event has been handled (queued); a spin-box edit reports when
// editing ends; setValue reports through the queued relay too. GUI thread only.

#include "ui_Param.h"
#include "ui_ParamDbl.h"

#include <QWidget>

namespace Tavil::GUI {

class Param : public QWidget
{
    Q_OBJECT
public:
    explicit Param(QWidget* parent = nullptr);

    void setText(const QString& text);
    void setRange(int minimum, int maximum);
    void setValue(int value);
    void setColor(const QColor& color);
    void setColors(const QColor& start, const QColor& end);

signals:
    void ValueChanged(int value);

public slots:
    void OnSliderChanged(int value);
    void OnSpinBoxChanged(int value);

private:
    void retranslate();

    Ui_ParamClass ui;
    QString m_text; // the owner's label text, kept over a language switch
    bool m_hasText = false;
};

class ParamDbl : public QWidget
{
    Q_OBJECT
public:
    explicit ParamDbl(QWidget* parent = nullptr);

    void setText(const QString& text);
    /// The spin box's range; the slider gets one unit per pixel of the row.
    void setRange(double minimum, double maximum);
    void setValue(double value);
    void setColor(const QColor& color);
    void setColors(const QColor& start, const QColor& end);

    /// The value of one slider unit.
    double step() const { return m_step; }

signals:
    void ValueChanged(double value);

public slots:
    void OnSliderChanged(int position);
    void OnSpinBoxChanged(double value);
    void OnValueChanged(int position);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void retranslate();
    void updateStep();

    Ui_ParamDblClass ui;
    double m_step = 0.0;
    QString m_text;
    bool m_hasText = false;
};

} // namespace Tavil::GUI
