#pragma once
// Opening a URL with the desktop's default handler.

#include <QUrl>

namespace Tavil {

/// Hands the URL to the desktop's handler; true when the handler accepted it.
/// Shows nothing itself.
bool MyLaunchURL(const QUrl& url);

} // namespace Tavil
