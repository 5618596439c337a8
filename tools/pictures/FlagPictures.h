#pragma once
// The language menu's flags, 19 x 13, with a dark rim so that white
// stripes stay apart from a white menu.

#include <QImage>
#include <QStringList>

namespace Pictures {

/// The file codes of the flags: en, de, fr, es, ru, it, pt, jp.
const QStringList& flagCodes();
/// The flag of a file code; a null image for an unknown code.
QImage languageFlag(const QString& code);

} // namespace Pictures
