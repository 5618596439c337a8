/*
 * Passes the URL to QDesktopServices and returns its answer unchanged.
 */
#include "appframework/LaunchUrl.h"

#include <QDesktopServices>

namespace Tavil {

bool MyLaunchURL(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace Tavil
