/*
 * Flattens transparency for output without an alpha channel. UniteWithWhite picks the sample type
 * and runs a tile kernel over the whole plane; the kernel reads Alpha, blends the other channels
 * in place, and only then is Alpha dropped. For each tile the order is prepareForCheck, checkTile,
 * prepareForProcessing, as the later steps read the alpha cursor placed by the first.
 */
#include "fileformat/FileFormatBase.h"

#include "drawing/PointProcessing.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Tavil::Document::FileFormat {

using namespace DataStorage;

namespace {

// Left undefined, so a sample type without its own specialisation fails to compile.
template <class T>
struct Opacity;
template <>
struct Opacity<std::uint8_t> {
    static constexpr std::uint8_t full = 255;
    // Alpha 128 over sample 100 gives 12800 / 255 = 50, plus 127 of white = 177. Alpha 0 gives 255
    // and alpha 255 gives the sample; the sum cannot exceed 255.
    static std::uint8_t over(std::uint32_t a, std::uint32_t c) { return static_cast<std::uint8_t>(a * c / 255u + (255u - a)); }
};
template <>
struct Opacity<std::uint16_t> {
    static constexpr std::uint16_t full = 65535;
    static std::uint16_t over(std::uint32_t a, std::uint32_t c)
    {
        // The largest product, 65535 * 65535 = 4294836225, still fits in 32 unsigned bits.
        return static_cast<std::uint16_t>(a * c / 65535u + (65535u - a));
    }
};
template <>
struct Opacity<float> {
    static constexpr float full = 1.0f;
};
template <>
struct Opacity<double> {
    static constexpr double full = 1.0;
};

} // namespace

/// Composites every colour, alpha and mask channel but Alpha over white.
/// The walker picks the tiles: a single-value opaque Alpha tile is skipped
/// without being locked, so it stays shared. A tile that needs work is
/// composited as a whole piece when it is prepared (channel by channel, in
/// loops the compiler vectorises); a pixel at full opacity comes out of the
/// formula unchanged, so the per-element hooks have nothing left to do.
template <class T>
class tilePP_applyAlpha : public SimplePointProcessingT<tilePP_applyAlpha<T>> {
public:
    explicit tilePP_applyAlpha(PixelPlane& plane) : m_alpha(plane.channel(Channel_Alpha))
    {
        for (Channel id : plane.channelSet(Filter_Color | Filter_Extra)) {
            // Alpha is the weight for all the others and must stay unchanged while they are
            // blended.
            if (id == Channel_Alpha)
                continue;
            m_targets.emplace_back(&plane.channelWriteOnly(id));
        }
        m_count = static_cast<int>(m_targets.size());
    }

    void prepareForCheck(const Detail::PointT<int>& tile) { m_alpha.prepare(tile); }
    // Returns 0 for a uniformly opaque tile, 1 for another uniform alpha and 2 for alpha that
    // varies within the tile.
    int checkTile(const Detail::PointT<int>&) const
    {
        const DataChannel::TileReadOnly& cursor = m_alpha.cursor();
        if (!cursor.isMonotone())
            return 2;
        return cursor.template monotoneValue<T>() == Opacity<T>::full ? 0 : 1;
    }
    void prepareForProcessing(const Detail::PointT<int>& tile)
    {
        // Tiles at the border reach past the rectangle; the intersection limits blending to the
        // samples inside it.
        const Detail::RectT<int> piece = TileGrid::Node2ElementRect(tile.x, tile.y) & this->processedRect();
        const DataChannel::TileReadOnly& alphaCursor = m_alpha.cursor();
        const T* alpha = static_cast<const T*>(alphaCursor.data());
        std::vector<T> uniform;
        // A single-value tile has no sample array, so its value is spread over a full tile and the
        // loop below can index both cases alike.
        if (!alpha) {
            uniform.assign(std::size_t(DataChannel::kTileElements), alphaCursor.template monotoneValue<T>());
            alpha = uniform.data();
        }
        for (int i = 0; i < m_count; ++i) {
            RWDataChannelPositionHolder& target = m_targets[std::size_t(i)];
            target.prepare(tile);
            T* samples = static_cast<T*>(target.cursor().data());
            for (int y = piece.y0; y < piece.y1; ++y) {
                // Tiles are 64 samples wide and stored row by row: x 70, y 130 lies at 2 * 64 + 6
                // = 134.
                const unsigned first = unsigned((y & 63) * 64 + (piece.x0 & 63));
                compositeRun(samples + first, alpha + first, piece.width());
            }
        }
    }
    bool isElementSelected(unsigned int) const { return false; }
    void processPoint(unsigned int) {}

private:
    // The __restrict promise holds because Alpha is never among the targets, so the two runs
    // cannot overlap.
    static void compositeRun(T* __restrict c, const T* __restrict a, int n)
    {
        for (int k = 0; k < n; ++k) {
            // The branch is settled at compile time, as the floating-point specialisations have no
            // over().
            if constexpr (std::is_integral_v<T>)
                c[k] = Opacity<T>::over(a[k], c[k]);
            else
                c[k] = a[k] * c[k] + (T(1) - a[k]);
        }
    }

    int m_count = 0;
    std::vector<RWDataChannelPositionHolder> m_targets;
    RODataChannelPositionHolder m_alpha;
};

namespace {

template <class T>
void applyAlpha(PixelPlane& plane)
{
    tilePP_applyAlpha<T> kernel(plane);
    kernel.processRectImpl(plane.rect(), nullptr);
}

} // namespace

void FileFormatBase::UniteWithWhite(PixelPlane& plane)
{
    // An empty plane has nothing to blend but still loses its Alpha below.
    if (plane.hasChannel(Channel_Alpha) && !plane.rect().isEmpty()) {
        switch (plane.colorChannelType()) {
        case Type_8bit: applyAlpha<std::uint8_t>(plane); break;
        case Type_16bit: applyAlpha<std::uint16_t>(plane); break;
        case Type_float: applyAlpha<float>(plane); break;
        case Type_double: applyAlpha<double>(plane); break;
        default: break;
        }
    }
    // Comes last because the kernel reads Alpha; the colours now include its effect, and a second
    // blend would apply it twice.
    if (plane.hasChannel(Channel_Alpha))
        plane.dropChannel(Channel_Alpha);
}

} // namespace Tavil::Document::FileFormat
