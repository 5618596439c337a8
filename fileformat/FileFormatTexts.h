#pragma once
// The user texts of the file layer, translated in one context.

#include <QCoreApplication>
#include <QString>

namespace Tavil::Document::FileFormat {

inline QString FileFormatText(const char* source)
{
    return QCoreApplication::translate("FileFormat", source);
}

/// The text a codec sets when a file is not in its format; the registry
/// moves on to the next codec when an error text contains it.
inline QString BadFileFormatText()
{
    return FileFormatText("Bad File Format");
}

} // namespace Tavil::Document::FileFormat
