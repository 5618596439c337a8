// The TIFF reads of the 8-bit sample adapters.

#include "codecs/tiffpixels/TiffAdapters.h"
#include "codecs/tiffpixels/TiffProcessing.h"

using Tavil::DataStorage::Type_8bit;

// Instantiates both reads for the adapters that deliver unsigned char samples, from 1-bit up to
// 8-bit ones. Each line emits two explicit instantiations, one with a preview and one without, and
// may appear only once in the program. Samples narrower than a byte still fill whole 8-bit
// channels in the planes.
LUMBRA_TIFF_PROCESSING(unsigned char, Array1pixel, Type_8bit)
LUMBRA_TIFF_PROCESSING(unsigned char, Array1pixelInv, Type_8bit)
LUMBRA_TIFF_PROCESSING(unsigned char, Array2pixel, Type_8bit)
LUMBRA_TIFF_PROCESSING(unsigned char, Array2pixelInv, Type_8bit)
LUMBRA_TIFF_PROCESSING(unsigned char, Array2palette, Type_8bit)
LUMBRA_TIFF_PROCESSING(unsigned char, Array4pixel, Type_8bit)
LUMBRA_TIFF_PROCESSING(unsigned char, Array4pixelInv, Type_8bit)
LUMBRA_TIFF_PROCESSING(unsigned char, Array4palette, Type_8bit)
LUMBRA_TIFF_PROCESSING(unsigned char, Array6pixel, Type_8bit)
LUMBRA_TIFF_PROCESSING(unsigned char, Array6pixelInv, Type_8bit)
LUMBRA_TIFF_PROCESSING(unsigned char, Array6palette, Type_8bit)
LUMBRA_TIFF_PROCESSING(unsigned char, Array8, Type_8bit)
LUMBRA_TIFF_PROCESSING(unsigned char, InvertedArray8, Type_8bit)
LUMBRA_TIFF_PROCESSING(unsigned char, Array8Lab, Type_8bit)
