/*
 * Reads and writes a single settings value through a settings object made for each call.
 */
#include "fileformat/FileDialogStateStore.h"

#include <QSettings>

namespace Tavil::Document::FileFormat {

namespace {

const char* const kKey = "Qt/filedialog";

} // namespace

QByteArray readStoredDialogState()
{
    // A missing entry gives an empty array, not an error.
    return QSettings(QSettings::UserScope, QStringLiteral("Trolltech")).value(QLatin1String(kKey)).toByteArray();
}

void storeDialogState(const QByteArray& record)
{
    QSettings(QSettings::UserScope, QStringLiteral("Trolltech")).setValue(QLatin1String(kKey), record);
}

} // namespace Tavil::Document::FileFormat
