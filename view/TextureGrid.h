#pragma once
// One level of one pyramid shown through 128 x 128 textures: one texture
// per visible node, filled from the pyramid's display source, uploaded
// within a measured budget per paint, nearest the pivot first.
//
// The owner picks level, visible nodes, transform and filters, draws the
// nodes from their corners and textures, and repaints while UpdateTextures
// reports nodes still waiting. GUI thread only, inside the paint path with
// the view's context current.

#include "core/AffineTransform.h"
#include "core/Matrix.h"
#include "core/Region.h"
#include "view/DisplayCache.h"
#include "view/Texture.h"

#include <vector>

namespace Tavil::GPU {

class cTextureGrid {
public:
    static constexpr int kNodeSide = 128;
    using sCacheEntry = GPU::sCacheEntry;

    struct sNodeInfo {
        /// Bit 0: the texture holds current content; bit 1: drawn since the
        /// screen position was last computed.
        int flags = 0;
        cTexture2D* texture = nullptr;
        Detail::PointT<float> corners[4];
        Detail::RectT<int> bounds;
        Detail::SizeT<int> contentSize;
        /// The texture to draw, marking the node drawn; null while waiting.
        cTexture2D* Texture();
        void Release();
    };

    struct sTexGenPriority {
        int distance;
        Detail::RectT<int> content;
        sNodeInfo* node;
    };

    cTextureGrid() = default;
    ~cTextureGrid();
    cTextureGrid(const cTextureGrid&) = delete;
    cTextureGrid& operator=(const cTextureGrid&) = delete;

    /// Attaches the pyramid's display source when a full-dirty mark is
    /// pending; whether the source is usable.
    bool InitCache(const DataStorage::DataPyramid* pyramid, const SmartPtr<CMM::cProfile>& monitorProfile);
    bool IsValidCache() const;
    eTexFormat TextureFmt() const { return m_cache ? m_cache->textureFormat : TexFmt_None; }
    /// Adapts the grid to the view and uploads within the budget; the
    /// number of nodes still waiting.
    int UpdateTextures(const Detail::RectT<int>& visibleNodes, int level, double zoom,
                       const tAffineTransform<double>& levelToScreen, eTexFilter minFilter, eTexFilter magFilter,
                       bool check);
    /// Adds the clipped screen rectangles of nodes not drawn since their
    /// position was last computed.
    void AddDirtyBackground(Detail::tRegion<int>& region, const Detail::RectT<int>& clip) const;
    void MarkFullDirty(int changeId);
    void MarkPartialDirty(int changeId);
    void CleanupGPU();
    bool IsResourcesGPU() const;
    void ResetCacheEntry();

    // Read access for owners and tests.
    const Detail::RectT<int>& nodeRect() const { return m_nodeRect; }
    int level() const { return m_level; }
    int waiting() const { return m_waiting; }
    int budget() const { return m_budget; }
    void setBudget(int budget) { m_budget = budget; }
    const std::vector<sTexGenPriority>& queue() const { return m_queue; }
    MatrixDynamic<sNodeInfo>& nodes() { return m_nodes; }
    const SmartPtr<sCacheEntry>& cache() const { return m_cache; }
    /// Node (nx, ny) of the range held.
    sNodeInfo& node(int nx, int ny) { return m_nodes(nx - m_nodeRect.x0, ny - m_nodeRect.y0); }
    Detail::RectT<int> contentOf(int nx, int ny) const;

private:
    void InitGrid(const Detail::RectT<int>& nodes, const Detail::RectT<int>& levelRect, int level, double zoom,
                  const tAffineTransform<double>& transform, eTexFilter minFilter, eTexFilter magFilter);
    void UpdateScreenCoord(const tAffineTransform<double>& transform);
    void CreateQueue(const Detail::PointT<int>& direction);
    void FillNodeTexture(sNodeInfo& node, const Detail::RectT<int>& content, eTexFilter minFilter,
                         eTexFilter magFilter, bool check);
    int nodeCount() const { return m_nodes.width() * m_nodes.height(); }

    Detail::RectT<int> m_levelRect;
    Detail::RectT<int> m_nodeRect;
    int m_level = -1;
    double m_zoom = 0;
    Detail::PointT<int> m_origin;
    eTexFilter m_filterMin = TexFilter_NotSet;
    eTexFilter m_filterMag = TexFilter_Nearest;
    MatrixDynamic<sNodeInfo> m_nodes;
    int m_waiting = 0;
    std::vector<sTexGenPriority> m_queue;
    int m_budget = -1;
    bool m_fullDirty = true;
    int m_changeId = 0;
    SmartPtr<sCacheEntry> m_cache;
};

/// The integer rectangle around four corners (coordinates truncated).
Detail::RectT<int> OBB2AABB(const Detail::PointT<float>* corners);

} // namespace Tavil::GPU
