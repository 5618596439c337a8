#pragma once
// A tool button showing a colour swatch; the colour dialog picks a new one.
// A button may allow no colour at all (transparent black, drawn as a grey
// cross-hatch), set with a right click or Alt/Ctrl + left click.

#include <QColor>
#include <QToolButton>

class colorButton : public QToolButton
{
    Q_OBJECT

public:
    enum DialogMode { DialogOnClick = 0, DialogOnDoubleClick = 1, DialogNever = 2 };

    explicit colorButton(QWidget* parent = nullptr);

    /// Stores a differing colour, repaints and emits its ARGB value.
    void SetButtonColor(const QColor& color);
    QColor GetButtonColor() const { return buttonColor; }
    void setEmptyAllowed(bool allowed) { emptyAllowed_ = allowed; }
    bool emptyAllowed() const { return emptyAllowed_; }
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    void setDialogMode(DialogMode mode);
    DialogMode dialogMode() const { return mode_; }

signals:
    void valueChanged(int argb);
    void mouseDblClickEvent();

public slots:
    /// The colour dialog through the modal runner; nothing when disabled.
    void showDialog();
    /// An opaque colour from the low 24 bits; the top byte is ignored.
    void setColor(int rgba);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor buttonColor{192, 220, 192};
    bool emptyAllowed_ = false;
    bool selected_ = false;
    DialogMode mode_ = DialogNever;
};
