#pragma once
// The one check every reader makes before it allocates for an image whose
// size comes from a file: the dimensions, the pixel total against a cap and
// the declared byte counts against what the device holds. All in 64 bits.

#include <QtGlobal>

class QIODevice;

namespace Tavil::Document::FileFormat {

/// Largest width or height of any image.
inline constexpr qint64 kMaxImageDimension = 1048576;
/// Largest pixel count of a full load (large images live in tiled storage).
inline constexpr qint64 kMaxFullLoadPixels = qint64(1) << 30;
/// Largest pixel count decoded for a thumbnail, after any scaled decode.
inline constexpr qint64 kMaxThumbnailPixels = qint64(64) << 20;

enum class DecodePurpose { FullLoad, Thumbnail };

/// Throws FileFormatError "Bad image size!" for a width or height below 1 or
/// above the dimension cap, and "Image is too large!" for a pixel total above
/// the purpose's cap. Returns the byte total of `bytesPerPixel` per pixel.
qint64 CheckImageSize(qint64 width, qint64 height, qint64 bytesPerPixel, DecodePurpose purpose);

/// Throws FileFormatError "Read error!" when `declaredBytes` is negative or
/// more than the device holds after its position. Sequential devices have
/// no known end: only the sign is checked.
void CheckDeclaredSize(const QIODevice& device, qint64 declaredBytes);

} // namespace Tavil::Document::FileFormat
