// The TIFF reads of the float sample adapters (24, 32 and 64 bits).

#include "codecs/tiffpixels/TiffAdapters.h"
#include "codecs/tiffpixels/TiffProcessing.h"

using Tavil::DataStorage::Type_float;

LUMBRA_TIFF_PROCESSING(float, Array24, Type_float)
LUMBRA_TIFF_PROCESSING(float, Array24Inv, Type_float)
LUMBRA_TIFF_PROCESSING(float, Array32, Type_float)
LUMBRA_TIFF_PROCESSING(float, Array32Inv, Type_float)
LUMBRA_TIFF_PROCESSING(float, ArrayFloat, Type_float)
LUMBRA_TIFF_PROCESSING(float, ArrayDbl, Type_float)
