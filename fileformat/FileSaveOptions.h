#pragma once
// The save requests of the writable formats: each reads the user's last
// choices for its format from the settings store, fits them to the image,
// and writes them back when the last reference goes.

#include "core/Channel.h"
#include "core/Point.h"
#include "fileformat/FileSaveOptionsBase.h"

#include <cstdint>

namespace Tavil::Document::FileFormat {

class FileSaveOptionsBMP : public FileSaveOptionsBase {
public:
    FileSaveOptionsBMP(const FileFormatBase* codec, DataStorage::ColorSpace space, DataStorage::ChannelType type,
                       CapsFlags present, LostFlags lost);
    ~FileSaveOptionsBMP() override;
    void LoadOptions();
    void SaveOptions();
    /// bitsPerPixel from the colour space and whether alpha is written:
    /// Gray 32 with alpha (the writer stores it) else 8 with its palette,
    /// RGB 32 or 24, Indexed 8, any other space 0.
    void UpdateBitsPerPixel();

    std::int32_t bitsPerPixel = 0;
    bool compress = false;
    bool flipped = false;
    bool canCompress = false;
    DataStorage::ColorSpace colorSpace;
};

class FileSaveOptionsJpeg : public FileSaveOptionsBase {
public:
    FileSaveOptionsJpeg(const FileFormatBase* codec, DataStorage::ColorSpace space, DataStorage::ChannelType type,
                        CapsFlags present, LostFlags lost);
    ~FileSaveOptionsJpeg() override;
    void LoadOptions();
    void SaveOptions();

    std::uint32_t quality = 100;
    std::int32_t colorModel = 2;
};

class FileSaveOptionsPNG : public FileSaveOptionsBase {
public:
    FileSaveOptionsPNG(const FileFormatBase* codec, DataStorage::ColorSpace space, DataStorage::ChannelType type,
                       CapsFlags present, LostFlags lost);
    ~FileSaveOptionsPNG() override;
    void LoadOptions();
    void SaveOptions();
    /// colorType from the colour space and whether alpha is written.
    void UpdateColorType();

    std::int32_t bitDepth = 8;
    std::int32_t compression = 6;
    bool interlaced = false;
    bool resolution = false;
    std::uint8_t colorType = 2;
    DataStorage::ColorSpace colorSpace;
};

class FileSaveOptionsTiff : public FileSaveOptionsBase {
public:
    FileSaveOptionsTiff(const FileFormatBase* codec, DataStorage::ColorSpace space, DataStorage::ChannelType type,
                        const Detail::SizeT<int>& size, CapsFlags present, LostFlags lost);
    ~FileSaveOptionsTiff() override;
    void LoadOptions();
    void SaveOptions();

    std::uint32_t quality = 100;
    std::uint16_t compression = 1;
    std::uint16_t planar = 1;
    DataStorage::ColorSpace colorSpace;
    bool invertGray = false;
    std::uint16_t byteOrder = 0x4949;
    std::int32_t division = 0;
    std::uint32_t tileWidth = 64;
    std::uint32_t tileHeight = 64;
    std::uint32_t rowsPerStrip = 20;
    std::uint8_t allowedCompressions = 0x1F;
    bool wholeAllowed = true;
    std::uint16_t bitsPerSample = 8;
};

} // namespace Tavil::Document::FileFormat
