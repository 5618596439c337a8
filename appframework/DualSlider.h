#pragma once
// An 8-pixel strip with two thumbs selecting a sub-range. The thumbs are
// doubles in a real range, also reported in an integer user range; they keep
// a minimum distance. Dragging a thumb moves it, dragging between them moves
// the selection. Painted from five brushes of the product's bundle.

#include <QBrush>
#include <QWidget>

class DualSlider : public QWidget
{
    Q_OBJECT

public:
    enum DragMode { DragNone = 0, DragLeft = 1, DragRight = 2, DragRange = 3 };

    explicit DualSlider(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    int user(double x) const;
    double real(int u) const;
    /// Widget x of a real value; 0 for a degenerate range or a widget too
    /// narrow to map onto.
    int real2mouse(double v) const;
    /// Real value at widget x; realMin for a widget too narrow to map from.
    double mouse2real(int x) const;

    double leftRealValue() const { return leftReal; }
    double rightRealValue() const { return rightReal; }
    int leftUserValue() const { return user(leftReal); }
    int rightUserValue() const { return user(rightReal); }
    DragMode dragMode() const { return dragMode_; }

signals:
    void leftUserValueChanged(int value) const;
    void leftRealValueChanged(double value) const;
    void rightUserValueChanged(int value) const;
    void rightRealValueChanged(double value) const;
    void userRangeChanged(int minimum, int maximum) const;
    void realRangeChanged(double minimum, double maximum) const;
    void doCalc(const QString& hint) const;
    void editingFinished() const;

public slots:
    void setLeftUserValue(int u);
    void setLeftRealValue(double v);
    void setRightUserValue(int u);
    void setRightRealValue(double v);
    void setMinDelta(double d);
    void setUserRange(int minimum, int maximum);
    void setRealRange(double minimum, double maximum);
    void setTextHint(const QString& hint) { textHint = hint; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    /// Whether widget x and real values map onto each other.
    bool canMap() const;

    QString textHint;
    int userMin = 0, userMax = 100;
    double realMin = 0, realMax = 100;
    double leftReal = 0, rightReal = 100;
    double minDelta = 3;
    double pressSum = -1;
    DragMode dragMode_ = DragNone;
    int lastX = 0;
    QBrush blueBrush, greyBrush, rightBrush, leftBrush, thumbBrush;
};
