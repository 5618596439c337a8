#pragma once
// Where the per-format save options live: the application object's
// settings store. Without the program's application object there is none,
// and the records keep their defaults.

#include <QString>
#include <QVariant>

class QSettings;

namespace Tavil::Document::FileFormat {

/// The store in use, or null.
QSettings* FileOptionsStore();
/// Puts `store` (not owned) in place of the application's; null restores
/// the application's. For tests and tools that run without the program.
void SetFileOptionsStore(QSettings* store);

/// Reads "FileOptions/<format>/<key>". Unsigned values are read as 64-bit
/// signed ones (a stored -5 stays large once taken as unsigned); a value of
/// the wrong type reads as the default.
bool ReadFileOption(const char* format, const char* key, bool fallback);
quint32 ReadFileOptionUnsigned(const char* format, const char* key, int fallback);
void WriteFileOption(const char* format, const char* key, const QVariant& value);

} // namespace Tavil::Document::FileFormat
