#pragma once
// The program's data folder: "share/lumbra" beside the folder of the
// executable (the help pages, the texture library). LUMBRA_SHARE_DIR, when
// set and not empty, names it instead (tests run from another folder).

#include <QString>

namespace Lumbra {

/// Absolute path without a trailing separator.
QString resourcesFolder();
/// resourcesFolder() + "/" + name, with no doubled separator.
QString resourcePath(const QString& name);

} // namespace Lumbra
