/*
 * Turns a bundled image into a cursor; a failed load just leaves a null pixmap, so each fallback
 * is picked by testing for null and the caller gets no error.
 */
#include "view/LoadResourceCursor.h"

#include <QPixmap>

namespace Tavil::DataStorage {

QCursor LoadResourceCursor(const char* name, int hotX, int hotY)
{
    const QString file = QString::fromUtf8(name);
    QPixmap pixmap(QStringLiteral(":/cursors/") + file);
    if (pixmap.isNull())
        pixmap = QPixmap(QStringLiteral(":/cursors/Resources/") + file);
    if (pixmap.isNull()) {
        qCritical("Resource %s not found (searched: :/cursors and :/cursors/Resources)\n", name);
        return QCursor(Qt::ArrowCursor);
    }
    return QCursor(pixmap, hotX, hotY);
}

} // namespace Tavil::DataStorage
