#pragma once
// The print dialog's page view: the printable area as a white rectangle of the
// page's aspect on dark grey, the picture drawn at its placement, moved by
// dragging it and resized proportionally by its corners and edges. Works in
// widget pixels and reports the placement as fractions of the page; emits
// only for the user's drags. The picture is not owned. GUI thread only.

#include <QFrame>
#include <QImage>
#include <QRect>

class TavilPagePreview : public QFrame
{
    Q_OBJECT
public:
    explicit TavilPagePreview(QWidget* parent = nullptr);

    /// A positive printable width / height enables the view and lays out the
    /// page; anything else disables it. No repaint.
    void setAspect(double aspect);
    /// The picture to draw (kept by pointer) and its width / height ratio.
    void setImage(const QImage& image, double aspect);
    /// Picture width as a fraction of the page width; the top-left corner stays.
    void setImageScale(double scale);
    /// The picture's offsets from the page's top-left as page fractions.
    void setImageShift(double top, double left);
    /// true: outline and handles shown, dragging allowed; false: locked.
    void showBound(bool show);
    /// The fractions that put the picture at position 2 (top left) to 10
    /// (bottom right), row by row.
    void getModeValues(int mode, double& top, double& left) const;
    /// The hit code of a point: 0 nothing, 2/4/8/10 corners, 3/5/7/9 edges
    /// (top, left, right, bottom), 6 inside.
    int calcEnter(const QPoint& p) const;

    const QRect& pageRect() const { return m_page; }
    const QRect& imageRect() const { return m_image; }
    bool isViewEnabled() const { return m_enabled; }

signals:
    void valueChanged();
    void scaleChanged(double scale);
    void shiftChanged(double top, double left);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    static constexpr int kLocked = 1;

    void calcAspect();
    void updateFractions();
    void dragTo(const QPoint& pos);
    void updateHoverCursor(const QPoint& pos);

    bool m_enabled = false;
    bool m_pressed = false;
    int m_dragCode = 0;
    int m_hoverCode = 0;
    double m_pageAspect = 0.0;
    double m_imageAspect = 0.0;
    QRect m_page;
    QRect m_image;
    QRect m_imageAtPress;
    int m_pressX = 0;
    int m_pressY = 0;
    const QImage* m_picture = nullptr;
    double m_scale = 0.0;
    double m_top = 0.0;
    double m_left = 0.0;
};
