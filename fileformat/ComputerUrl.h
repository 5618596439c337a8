#pragma once
// The URL of the computer entry of the places and the folder box: a local
// file URL with an empty path, the top of the file system. (The toolkit's
// QUrl::fromLocalFile of an empty path gives an empty URL without the
// "file" scheme, which the place lists would skip.)

#include <QUrl>

namespace Tavil::Document::FileFormat {

inline QUrl computerUrl()
{
    return QUrl(QStringLiteral("file:"));
}

} // namespace Tavil::Document::FileFormat
