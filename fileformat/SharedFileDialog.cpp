#include "fileformat/SharedFileDialog.h"

#include "fileformat/SaveFileDialog.h"
#include "fileformat/TavilFileDialog.h"

#include <QPixmapCache>
#include <QPointer>

namespace Tavil::Document::FileFormat {

namespace {

// Guarded: a parent given at creation may still take the dialog with it.
QPointer<TavilFileDialog> sharedDialog;
QSize firstSize(-1, -1);

} // namespace

TavilFileDialog* GetFileDialog(QWidget* parent, SaveFileDialog* saveDialog)
{
    if (!sharedDialog) {
        QPixmapCache::clear();
        sharedDialog = new TavilFileDialog(parent, QString(), QString());
        firstSize = sharedDialog->size();
    } else {
        sharedDialog->resize(firstSize);
    }
    sharedDialog->saveDialog = saveDialog;
    return sharedDialog;
}

QSize SharedFileDialogFirstSize()
{
    return firstSize;
}

} // namespace Tavil::Document::FileFormat
