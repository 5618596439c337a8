// The in-memory tag reader's header comes first here on purpose: the file
// layer's headers after it must still find Tavil::Detail's geometry
// (SizeT, RectT), which a namespace of the same name inside the file layer
// would hide. This unit failing to compile is the fault.

#include "metadata/MemFileStruct.h"

#include "codecs/BmpRows.h"
#include "codecs/FileFormatBMP.h"
#include "codecs/FileFormatJpeg.h"
#include "codecs/FileFormatPNG.h"
#include "codecs/FileFormatTiff.h"
#include "codecs/PngRows.h"
#include "codecs/RowStrips.h"
#include "fileformat/FileFormatBase.h"
#include "fileformat/FileSaveOptions.h"

#include <gtest/gtest.h>

namespace {

using namespace Tavil::Document::FileFormat;

TEST(HeaderOrder, FileLayerHeadersFollowTheMemoryTagReader)
{
    const QByteArray bytes("II*\0\x08\0\0\0", 8);
    MemFileStruct memory(bytes, 0x4949);
    EXPECT_EQ(memory.Data(), bytes);
    const FileFormatPNG png;
    const Tavil::Detail::SizeT<int> size(3, 2);
    const Tavil::SmartPtr<FileSaveOptionsBase> options =
        png.CreateSaveOptions(Tavil::DataStorage::ColorSpace_Gray, Tavil::DataStorage::Type_8bit, size, {}, {});
    EXPECT_TRUE(options);
}

} // namespace
