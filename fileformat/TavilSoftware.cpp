/*
 * Builds the text afresh on each call from the AppVars name and version, joined by one space.
 */
#include "fileformat/TavilSoftware.h"

#include "appframework/AppVars.h"

namespace Tavil::Document::FileFormat {

QString TavilSoftware()
{
    return AppVars::applicationName() + QLatin1Char(' ') + AppVars::applicationVersion();
}

} // namespace Tavil::Document::FileFormat
