#pragma once
// The tags the EXIF writer can make from metadata entries that carry no tag
// attribute: id, allowed field types, expected count and entry name.

#include <QByteArray>

#include <vector>

namespace Tavil::Document::FileFormat {

struct TiffTag_t {
    quint16 id;
    /// Bit n set when TIFF field type n is allowed.
    quint32 types;
    /// Expected value count; 0 means any.
    quint32 count;
    QByteArray name;
};

/// In ascending tag order; built before main, never changed.
extern const std::vector<TiffTag_t> TiffTagTable;

} // namespace Tavil::Document::FileFormat
