/*
 * Holds a texture at full size in textureImage and paints scaledImage, a copy derived from it. A
 * new texture arrives either from a file, through LoadTextureFromFile() and then adoptLoaded(), or
 * from the library through setImage(). Both ways refit the copy before they request a repaint and
 * emit imageChanged(), so listeners find the new state in place. Mouse presses can clear the
 * texture, and a double click starts the choice of a new one.
 */
#include "app/TexturePrew.h"

#include "appframework/ModalDialogRunner.h"
#include "appframework/WarningDlg.h"
#include "colorconv/DataStorage2QImage.h"
#include "core/PixelPlane.h"
#include "fileformat/FileFormatManager.h"
#include "metadata/MetaData.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

TexturePrew::TexturePrew(QWidget* parent) : QToolButton(parent) {}

TexturePrew::~TexturePrew() = default;

bool TexturePrew::isTextureSuffix(const QString& suffix)
{
    static const char* const kinds[] = {"bmp", "png", "jpg", "jpeg", "tif", "tiff"};
    const QString lower = suffix.toLower();
    for (const char* kind : kinds)
        if (lower == QLatin1String(kind))
            return true;
    return false;
}

QString TexturePrew::askTextureFile(QWidget* parent, const QString& caption, const QString& startFolder)
{
    // The toolkit's dialog separates patterns with blanks.
    QFileDialog dialog(parent, caption, startFolder,
                       QCoreApplication::translate("Lumbra", "Texture image (*.bmp *.png *.jpg *.jpeg *.tif *.tiff)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (Tavil::GUI::runModal(dialog) != QDialog::Accepted)
        return QString();
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

void TexturePrew::showError(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QCoreApplication::translate("TexturePrew", "Error"), text,
                    QMessageBox::Ok, this);
    Tavil::GUI::runModal(box);
}

bool TexturePrew::LoadTextureFromFile(QImage& image, const QString& path, const QString& suffix)
{
    // Only the name's ending is judged here, before the file is touched; whether the content can
    // be read shows in LoadPlane().
    if (!isTextureSuffix(suffix)) {
        showError(QCoreApplication::translate("TexturePrew", "The pattern must be only:  JPEG, BMP, TIFF or PNG"));
        return false;
    }
    // Decoding goes into a local image, which lets callers pass textureImage itself: after a
    // failure the old texture is still there.
    QImage loaded;
    {
        // The inner scope releases the codec registry, the plane and the metadata before an error
        // box can open and wait for the user.
        const Tavil::Document::FileFormat::FileFormatManager registry;
        Tavil::DataStorage::PixelPlane plane;
        Tavil::Document::shared_ptr<Tavil::Document::MetaData> metadata(new Tavil::Document::MetaData);
        // A codec failing part way leaves a partial plane: that is no texture.
        if (!registry.LoadPlane(path, plane, metadata, nullptr, nullptr)
            || !Tavil::DataStorage::DataStorage2QImage(loaded, plane))
            loaded = QImage();
    }
    if (loaded.isNull()) {
        showError(QCoreApplication::translate("TexturePrew", "Error loading texture image"));
        return false;
    }
    image = loaded;
    return true;
}

// Completes a load that has already filled textureImage. The signal comes last, when the fitted
// copy, the path and fromLibrary all describe the new picture.
void TexturePrew::adoptLoaded(const QString& path)
{
    fromLibrary = false;
    scaleImg();
    texturePath = path;
    update();
    emit imageChanged();
}

bool TexturePrew::LoadTextureFromFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    const bool loaded = LoadTextureFromFile(textureImage, path, QFileInfo(path).suffix());
    if (loaded)
        adoptLoaded(path);
    return loaded;
}

QString TexturePrew::getTextureDir() const
{
    return QString();
}

// Derives scaledImage from textureImage and the button's size at the time of the call, leaving 4
// pixels free in each direction. Without a texture the copy becomes null, which makes paintEvent()
// draw nothing.
void TexturePrew::scaleImg()
{
    if (textureImage.isNull()) {
        scaledImage = QImage();
        return;
    }
    const int bw = width();
    const int bh = height();
    const int iw = textureImage.width();
    const int ih = textureImage.height();
    // A picture that already fits is shown at its own size and never enlarged.
    if (iw <= bw - 4 && ih <= bh - 4) {
        scaledImage = textureImage;
        return;
    }
    const float sx = static_cast<float>(bw - 4) / static_cast<float>(iw);
    const float sy = static_cast<float>(bh - 4) / static_cast<float>(ih);
    // The smaller factor makes both sides fit. A 400 × 200 picture in a 100 × 80 button has
    // factors 0.24 and 0.38, so it becomes 96 × 48.
    const float s = sy < sx ? sy : sx;
    const int w = static_cast<int>(static_cast<float>(iw) * s + 0.5f);
    const int h = static_cast<int>(static_cast<float>(ih) * s + 0.5f);
    scaledImage = textureImage.scaled(w, h, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void TexturePrew::setImage(const QImage& image)
{
    // texturePath is not changed here, so the next file dialog still starts in the folder of the
    // last loaded file.
    fromLibrary = true;
    textureImage = image;
    scaleImg();
    update();
    emit imageChanged();
}

void TexturePrew::myClicked()
{
    QString start;
    if (!texturePath.isEmpty())
        start = QFileInfo(texturePath).dir().path();
    if (start.isEmpty())
        start = getTextureDir();
    const QString name =
        askTextureFile(this, QCoreApplication::translate("Lumbra", "Select a texture image"), start);
    if (name.isEmpty())
        return;
    if (LoadTextureFromFile(textureImage, name, QFileInfo(name).suffix()))
        adoptLoaded(name);
}

void TexturePrew::mousePressEvent(QMouseEvent* event)
{
    // buttons() lists everything held down, so a left press made while the right button is down
    // counts as clearing too.
    const Qt::MouseButtons held = event->buttons();
    const bool clears = (held & Qt::RightButton)
                        || ((held & Qt::LeftButton) && (event->modifiers() & Qt::ControlModifier));
    // Other presses go to QToolButton, which keeps its usual pressed state and click handling; a
    // clearing press never reaches it.
    if (!clears) {
        QToolButton::mousePressEvent(event);
        return;
    }
    event->accept();
    if (textureImage.isNull())
        return;
    const int answer = WarningDlg::MsgBox(this, QCoreApplication::translate("Corvane", "Texture will be clean, you certain?"),
                                          QCoreApplication::translate("TexturePrew", "Warning"));
    // Any answer but Yes, including closing the box, keeps the texture.
    if (answer != QDialogButtonBox::Yes)
        return;
    textureImage = QImage();
    scaleImg();
    update();
}

void TexturePrew::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    // mouseDblClickEvent is this class's own signal, not the Qt handler it is emitted from;
    // whoever is connected opens the library.
    if (useLibrary)
        emit mouseDblClickEvent();
    else
        myClicked();
}

void TexturePrew::enterEvent(QEnterEvent*)
{
    emit doCalc(hintText);
}

void TexturePrew::paintEvent(QPaintEvent*)
{
    if (scaledImage.isNull())
        return;
    const QRect r = rect().adjusted(0, 0, -1, -1);
    const int W = r.width();
    const int H = r.height();
    // Centres the copy: in a 100 pixel wide button r is 99 wide, so a 96 pixel copy gets (99 - 96)
    // × 0.5 + 1 = 2.5, cut to 2, which leaves 2 pixels on both sides.
    const int x = r.left() + static_cast<int>(static_cast<float>((W - scaledImage.width()) * 0.5 + 1.0));
    const int y = r.top() + static_cast<int>(static_cast<float>((H - scaledImage.height()) * 0.5 + 1.0));
    QPainter painter(this);
    painter.drawImage(QPoint(x, y), scaledImage);
}
