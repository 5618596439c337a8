// The paper texture on the surface page: the library page opened from the
// texture button, its thumbnails and file route, the last choice restored
// at start-up and kept in the settings, and the texture handed to the run.
#include "app/PluginUI.h"

#include "app/myListModel.h"
#include "appframework/TavilApplication.h"

#include <QApplication>
#include <QFileInfo>

#include <cstring>
#include <exception>

namespace {

const char* const kDefaultFolder = "3-Surface";

TavilApplication* tavilApplication()
{
    return qobject_cast<TavilApplication*>(QCoreApplication::instance());
}

} // namespace

bool PluginUI::showLibraryFolder(const QString& defaultFolder, const QString& name, QModelIndex& entry)
{
    entry = QModelIndex();
    if (!textureLibrary.listModel || !textureLibrary.folderModel)
        return false;
    QModelIndex folder;
    if (!name.isEmpty())
        folder = textureLibrary.getTreeIndexByName(name);
    if (name.isEmpty() || !folder.isValid()) {
        // The first folder down the default path that holds pictures.
        folder = textureLibrary.getTreeIndexByPath(defaultFolder);
        while (folder.isValid()) {
            textureLibrary.listModel->setList(folder);
            if (textureLibrary.listModel->rowCount() > 0)
                break;
            folder = textureLibrary.folderModel->index(0, 0, folder);
        }
    }
    if (!textureLibrary.listModel->setList(folder))
        return false;
    if (!name.isEmpty())
        entry = textureLibrary.getListIndexByName(folder, name);
    // A name no longer in the library falls back to the folder's first picture.
    if (!entry.isValid() && textureLibrary.listModel->rowCount() > 0)
        entry = textureLibrary.listModel->index(0, 0);
    return true;
}

void PluginUI::loadLastFrame(const QString& defaultFolder, const QString& name, TexturePrew* button)
{
    QModelIndex entry;
    if (!showLibraryFolder(defaultFolder, name, entry)) {
        qCritical("zlib_.list_model->setList('%s') failed\n", defaultFolder.toLocal8Bit().constData());
        return;
    }
    if (!entry.isValid())
        return;
    const QImage image = entry.data(Qt::DecorationRole).value<QImage>();
    if (image.isNull())
        return; // an undecodable member is no texture
    button->setImage(image);
    // The stored name stays, also when the first picture stood in for it.
    button->libraryName = name;
}

void PluginUI::faceTexture_Dbl_clicked()
{
    my_texture_Dbl_clicked(faceTexture_2, kDefaultFolder);
}

void PluginUI::my_texture_Dbl_clicked(TexturePrew* button, const char* defaultFolder)
{
    if (!button || !button->useLibrary)
        return;
    QModelIndex entry;
    if (!showLibraryFolder(QString::fromUtf8(defaultFolder), button->libraryName, entry) || !entry.isValid())
        return;
    textureTarget = button;
    stackedRight->setCurrentIndex(1);
    libList->setCurrentIndex(entry);
    QApplication::processEvents();
    libList->scrollTo(entry, QAbstractItemView::EnsureVisible);
    libList->setFocus();
}

void PluginUI::my_libList_activated(const QModelIndex& index)
{
    if (!index.isValid() || !textureTarget)
        return;
    const QImage image = index.data(Qt::DecorationRole).value<QImage>();
    if (image.isNull())
        return;
    textureTarget->setImage(image);
    textureTarget->libraryName = index.data(Qt::UserRole).toString();
    stackedRight->setCurrentIndex(0);
}

void PluginUI::on_btnLibLoad_clicked()
{
    if (!textureTarget)
        return;
    QString start = textureTarget->texturePath;
    if (start.isEmpty())
        start = textureTarget->getTextureDir();
    const QString name =
        TexturePrew::askTextureFile(this, QCoreApplication::translate("Lumbra", "Select user texture"), start);
    if (name.isEmpty())
        return;
    bool loaded = false;
    try {
        loaded = textureTarget->LoadTextureFromFile(name);
    } catch (const std::exception& error) {
        // Out of memory for a huge picture: stay on the library page.
        qCritical("texture %s not loaded: %s\n", name.toLocal8Bit().constData(), error.what());
    }
    if (loaded)
        stackedRight->setCurrentIndex(0);
}

void PluginUI::on_btnLibExit_clicked()
{
    stackedRight->setCurrentIndex(0);
}

void PluginUI::fillTextureFields(SurfaceOption& surface) const
{
    surface.textureSource = faceTexture_2->fromLibrary;
    const QByteArray name =
        (faceTexture_2->fromLibrary ? faceTexture_2->libraryName : faceTexture_2->texturePath).toUtf8();
    // Truncated to fit with its terminating zero.
    const std::size_t length = std::min<std::size_t>(std::size_t(name.size()), sizeof surface.textureName - 1);
    std::memcpy(surface.textureName, name.constData(), length);
    surface.textureName[length] = '\0';
    QImage& image = faceTexture_2->textureImage;
    surface.texture = (image.isNull() || image.width() == 0 || image.height() == 0) ? nullptr : &image;
}

void PluginUI::restoreTextureSettings()
{
    if (TavilApplication* app = tavilApplication())
        faceTexture_2->texturePath = app->settings.value(QStringLiteral("textureDlgFile")).toString();
}

void PluginUI::restoreLibraryChoice()
{
    faceTexture_2->useLibrary = libraryAvailable;
    if (!libraryAvailable)
        return;
    QString name;
    if (TavilApplication* app = tavilApplication())
        name = app->settings.value(QStringLiteral("textureZipFile")).toString();
    // Restoring the last paper is no user change: the surface stays as the
    // options set it.
    const bool wasSetting = settingOptions;
    settingOptions = true;
    loadLastFrame(QString::fromUtf8(kDefaultFolder), name, faceTexture_2);
    settingOptions = wasSetting;
}

void PluginUI::storeTextureSettings() const
{
    if (TavilApplication* app = tavilApplication()) {
        app->settings.setValue(QStringLiteral("textureDlgFile"), faceTexture_2->texturePath);
        app->settings.setValue(QStringLiteral("textureZipFile"), faceTexture_2->libraryName);
    }
}
