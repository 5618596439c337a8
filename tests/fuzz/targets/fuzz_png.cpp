// Fuzz target: the PNG codec alone, on every road a file is read.

#include "tests/fuzz/targets/FuzzTarget.h"
#include "tests/fuzz/targets/ReadRoads.h"

#include "codecs/FileFormatPNG.h"
#include "fileformat/FileFormatManager.h"

using namespace Tavil::Document::FileFormat;

int fuzzOne(const QString& path)
{
    std::vector<std::unique_ptr<FileFormatBase>> codecs;
    codecs.push_back(std::make_unique<FileFormatPNG>());
    FileFormatManager registry(std::move(codecs));
    registry.SetSilentMode(true);
    readEveryRoad(registry, path, nullptr);
    return 0;
}
