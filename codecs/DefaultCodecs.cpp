// The registry with the program's codecs, in their trial order: PNG, BMP,
// JPEG, CR2, NEF, TIFF. Each codec joins this list where its order says.

#include "codecs/FileFormatBMP.h"
#include "codecs/FileFormatJpeg.h"
#include "codecs/FileFormatPNG.h"
#include "codecs/FileFormatTiff.h"
#include "fileformat/FileFormatManager.h"
#include "raw/FileFormatRaw.h"

namespace Tavil::Document::FileFormat {

namespace {

std::vector<std::unique_ptr<FileFormatBase>> programCodecs()
{
    std::vector<std::unique_ptr<FileFormatBase>> codecs;
    codecs.reserve(6);
    codecs.push_back(std::make_unique<FileFormatPNG>());
    codecs.push_back(std::make_unique<FileFormatBMP>());
    codecs.push_back(std::make_unique<FileFormatJpeg>());
    codecs.push_back(std::make_unique<FileFormatCr2>());
    codecs.push_back(std::make_unique<FileFormatNef>());
    codecs.push_back(std::make_unique<FileFormatTiff>());
    return codecs;
}

} // namespace

FileFormatManager::FileFormatManager() : FileFormatManager(programCodecs()) {}

} // namespace Tavil::Document::FileFormat
