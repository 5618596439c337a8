// The TIFF reads of the 16-bit sample adapters.

#include "codecs/tiffpixels/TiffAdapters.h"
#include "codecs/tiffpixels/TiffProcessing.h"

using Tavil::DataStorage::Type_16bit;

// Instantiates both reads for the adapters that deliver unsigned short samples. The element type
// sizes the staging strides and the channel type formats the planes, so the two must describe the
// same width in each line. An adapter used elsewhere without a line like these fails at link time.
LUMBRA_TIFF_PROCESSING(unsigned short, Array10pixel, Type_16bit)
LUMBRA_TIFF_PROCESSING(unsigned short, Array10pixelInv, Type_16bit)
LUMBRA_TIFF_PROCESSING(unsigned short, Array10palette, Type_16bit)
LUMBRA_TIFF_PROCESSING(unsigned short, Array12pixel, Type_16bit)
LUMBRA_TIFF_PROCESSING(unsigned short, Array12pixelInv, Type_16bit)
LUMBRA_TIFF_PROCESSING(unsigned short, Array12palette, Type_16bit)
LUMBRA_TIFF_PROCESSING(unsigned short, Array14pixel, Type_16bit)
LUMBRA_TIFF_PROCESSING(unsigned short, Array14pixelInv, Type_16bit)
LUMBRA_TIFF_PROCESSING(unsigned short, Array14palette, Type_16bit)
LUMBRA_TIFF_PROCESSING(unsigned short, Array16, Type_16bit)
LUMBRA_TIFF_PROCESSING(unsigned short, InvertedArray16, Type_16bit)
LUMBRA_TIFF_PROCESSING(unsigned short, Array16Lab, Type_16bit)
