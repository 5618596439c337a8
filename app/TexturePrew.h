#pragma once
// The surface page's texture button: owns the paper texture at full size,
// paints a copy fitted to itself, loads a picture file on a double click (or
// asks for the texture library when that is in use) and clears the texture
// after a question on a right or control-left click.

#include <QImage>
#include <QString>
#include <QToolButton>

class TexturePrew : public QToolButton
{
    Q_OBJECT

public:
    explicit TexturePrew(QWidget* parent = nullptr);
    ~TexturePrew() override;

    /// Loads the picture at `path` (whose suffix is `suffix`) as a 32-bit
    /// image into `image`; shows its own error boxes. `image` changes only
    /// when the result is true. Touches no member of the button.
    bool LoadTextureFromFile(QImage& image, const QString& path, const QString& suffix);
    /// Loads the picture at `path` as the texture; false (silently) for an
    /// empty path.
    bool LoadTextureFromFile(const QString& path);
    /// The default start folder of texture file dialogs: none.
    QString getTextureDir() const;
    /// Refits the painted copy to the button; after every texture change.
    void scaleImg();
    /// Puts a texture from the library into the button.
    void setImage(const QImage& image);

    /// Asks for one texture picture with the open-file dialog (run through
    /// the modal-dialog runner); empty when cancelled.
    static QString askTextureFile(QWidget* parent, const QString& caption, const QString& startFolder);
    /// Whether `suffix` (any case) names a texture picture kind.
    static bool isTextureSuffix(const QString& suffix);

    QImage textureImage;
    QString texturePath;
    QString libraryName;
    bool useLibrary = false;
    bool fromLibrary = false;

    const QImage& fittedImage() const { return scaledImage; }

signals:
    void doCalc(QString hint);
    void mouseDblClickEvent();
    void imageChanged();

public slots:
    void myClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void adoptLoaded(const QString& path);
    void showError(const QString& text);

    QImage scaledImage;
    QString hintText;
};
