// Fuzz target: the tag reader over an EXIF/TIFF metadata block in memory,
// as the JPEG codec reads an APP1 segment: the tree, the image list and the
// conversion into the metadata store with its value texts.

#include "tests/fuzz/targets/FuzzTarget.h"

#include "codecs/JpegSizedTags.h"
#include "metadata/MemFileStruct.h"
#include "metadata/TagTreeConverters.h"

using namespace Tavil::Document;
using namespace Tavil::Document::FileFormat;

int fuzzOne(const QString& path)
{
    const QByteArray block = readInput(path);
    // Byte order 0: the block's own header decides, as for a JPEG's block.
    JpegSizedTags<MemFileStruct> reader(block, quint16(0));
    PContainerNode root;
    reader.ReadMetaData(root);
    reader.GetListOfImages(root, ~0u);
    shared_ptr<MetaData> store(new MetaData);
    NodeContainerToMetaData(store, root);
    return 0;
}
