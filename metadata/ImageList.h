#pragma once
// The images a TIFF-structured file holds (pages, reduced copies, masks,
// thumbnails, camera previews) as the tag reader's image list describes them.

#include <QString>

namespace Tavil::Document::FileFormat {

struct ImageData_t {
    // Kind bits: TIFF's NewSubfileType bits, and one of our own.
    static constexpr unsigned int kReduced = 1;
    static constexpr unsigned int kPage = 2;   // also every image of kind 0
    static constexpr unsigned int kMask = 4;
    static constexpr unsigned int kOther = 8;  // compressed data of unknown size

    unsigned int page = 0;
    QString path;
    unsigned int width = 0;
    unsigned int height = 0;
    unsigned int compression = 0;
    unsigned int kind = 0;
    unsigned int offset = 0;
};

/// True when `a` comes before `b`: by the first of page, reduced, mask and
/// other present in each kind; pages by page number; then the larger image
/// first. A strict weak order also for kinds that combine bits.
struct Greater {
    bool operator()(const ImageData_t& a, const ImageData_t& b) const;
};

} // namespace Tavil::Document::FileFormat
