// The texture library: opening the archive at start and attaching its list
// to the library page.

#include "app/IconViewDelegate.h"
#include "app/PluginUI.h"
#include "app/ResourceFolder.h"
#include "app/myListModel.h"
#include "appframework/ModalDialogRunner.h"

#include <QMessageBox>

// Attaches the library's list to the page only when the archive opens and its directory can be
// read. Otherwise libraryAvailable stays false, the user gets a message, and the method returns
// normally so the program can go on.
void PluginUI::openTextureLibrary()
{
    const QString path = Lumbra::resourcePath(QStringLiteral("LumbraTextureLibrary.zip"));
    const char* failure = nullptr;
    if (!textureLibrary.open(path))
        failure = "zlib_.open('%s') failed\n";
    else if (!textureLibrary.readDir())
        failure = "zlib_.readDir('%s') failed\n";
    libraryAvailable = failure == nullptr;
    if (libraryAvailable) {
        libList->setModel(textureLibrary.listModel);
        libList->setItemDelegate(textureLibrary.iconDelegate);
        return;
    }
    qCritical(qPrintable(tr(failure)), path.toLocal8Bit().constData());
    QMessageBox box(QMessageBox::Critical, tr("ERROR"), tr("Error opening texture library"), QMessageBox::Ok, this);
    Tavil::GUI::runModal(box);
}

void PluginUI::closeTextureLibrary()
{
    // The view must let go of the model and delegate, which belong to the library, before the
    // library is closed.
    libList->setModel(nullptr);
    libList->setItemDelegate(nullptr);
    textureLibrary.close();
}
