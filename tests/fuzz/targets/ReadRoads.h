#pragma once
// Reads one file on every road the program reads files: the registry's
// load (with metadata and thumbnail), the file dialog's thumbnail, each
// recognising codec's metadata read, the tag reader's image list of a
// TIFF-structured file or a JPEG's EXIF block, and the document load.

#include <QString>

class QTextStream;

namespace Tavil::Document::FileFormat {
class FileFormatManager;
}

/// One line per road to `report` when given: "<road> ok <details>" or
/// "<road> refused <error text>". A non-empty `only` reads that road alone
/// ("load", "thumbnail", "metadata", "imagelist", "document").
void readEveryRoad(const Tavil::Document::FileFormat::FileFormatManager& registry, const QString& path,
                   QTextStream* report, const QString& only = {});
