#pragma once
// A memory block of the EXIF writer that knows where its offset fields are,
// so that they can be shifted when the block moves into a larger one.

#include "metadata/MemFileStruct.h"

#include <vector>

namespace Tavil::Document::FileFormat {

class MemIfdStruct : public MemFileStruct {
public:
    explicit MemIfdStruct(quint16 byteOrder) : MemFileStruct(byteOrder) {}

    /// Byte positions, inside this block, of 32-bit offsets still relative
    /// to the block's start.
    std::vector<quint32> relocations;
};

} // namespace Tavil::Document::FileFormat
