#pragma once
// The Software text the writers put into files: the program's name and version.

#include <QString>

namespace Tavil::Document::FileFormat {

QString TavilSoftware();

} // namespace Tavil::Document::FileFormat
