/*
 * Reads one integer setting and falls back to 72 when there is no store, no entry or a text that
 * is no number.
 */
#include "fileformat/ScreenResolution.h"

#include "fileformat/FileOptionsStore.h"

#include <QSettings>

namespace Tavil::Document::FileFormat {

int ScreenResolutionSetting()
{
    constexpr int kDefault = 72;
    QSettings* store = FileOptionsStore();
    if (!store)
        return kDefault;
    bool ok = false;
    const int value = store->value(QStringLiteral("Units/ScreenResolution"), kDefault).toInt(&ok);
    return ok ? value : kDefault;
}

} // namespace Tavil::Document::FileFormat
