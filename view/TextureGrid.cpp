/*
 * Keeps a matrix of nodes, each with its own texture, in step with the visible part of a pyramid
 * level. InitCache must first attach a shared cache entry; UpdateTextures then lets InitGrid adapt
 * the matrix and hands waiting nodes to FillNodeTexture, which reads texels from that entry. The
 * node flags, m_waiting, m_queue and m_budget tie these steps together: the Mark methods clear
 * flags and raise the waiting count, and the next update works it off. Queue entries point into
 * the node matrix, so a resize of the matrix has to be followed by a new queue.
 */
#include "view/TextureGrid.h"

#include "core/FillBySample.h"
#include "core/Grid.h"
#include "core/RoundCast.h"
#include "view/ViewClock.h"

#include <algorithm>
#include <cmath>

namespace Tavil::GPU {

using Nodes = DataStorage::tGrid<128, 128>;
using Detail::PointT;
using Detail::RectT;
using Detail::SizeT;

namespace {

constexpr int kMaxSpare = 256;

// Ties in distance are broken by the content's top-left corner, which differs between queued
// nodes, so std::sort yields the same order each time.
bool texGenPriorityLess(const cTextureGrid::sTexGenPriority& a, const cTextureGrid::sTexGenPriority& b)
{
    if (a.distance != b.distance)
        return a.distance < b.distance;
    if (a.content.y0 != b.content.y0)
        return a.content.y0 < b.content.y0;
    return a.content.x0 < b.content.x0;
}

// The limits are applied in long long, before narrowing, so a very high measured rate cannot wrap
// around as int.
int clampRate(long long rate)
{
    return static_cast<int>(std::clamp<long long>(rate, 5, 500));
}

} // namespace

// Casting truncates toward zero, but UpdateScreenCoord passes corners already rounded to whole
// pixels, so nothing is lost for its nodes.
RectT<int> OBB2AABB(const PointT<float>* corners)
{
    RectT<int> r(static_cast<int>(corners[0].x), static_cast<int>(corners[0].y), static_cast<int>(corners[0].x),
                 static_cast<int>(corners[0].y));
    for (int i = 1; i < 4; ++i) {
        r.x0 = std::min(r.x0, static_cast<int>(corners[i].x));
        r.y0 = std::min(r.y0, static_cast<int>(corners[i].y));
        r.x1 = std::max(r.x1, static_cast<int>(corners[i].x));
        r.y1 = std::max(r.y1, static_cast<int>(corners[i].y));
    }
    r.normalize();
    return r;
}

// Asking for the texture has a side effect: bit 1 is set, and AddDirtyBackground then leaves the
// node out. Call it only when the node is really going to be drawn.
cTexture2D* cTextureGrid::sNodeInfo::Texture()
{
    if (!(flags & 1) || !texture || !texture->hasObject())
        return nullptr;
    flags |= 2;
    return texture;
}

// The cTexture2D itself stays with the node for the next fill; clearing the flags makes the node
// count as unfilled.
void cTextureGrid::sNodeInfo::Release()
{
    flags = 0;
    if (texture)
        texture->Release();
}

// Nodes have no destructor that frees their raw texture pointer, so the grid deletes each one
// here.
cTextureGrid::~cTextureGrid()
{
    ResetCacheEntry();
    m_queue.clear();
    for (sNodeInfo& node : m_nodes)
        delete node.texture;
}

// The node's 128 x 128 element square is clipped to the level, so border nodes get less and nodes
// outside get an empty rectangle. In a level spanning 0 to 300, node 2 covers 256 to 300, a width
// of 44.
RectT<int> cTextureGrid::contentOf(int nx, int ny) const
{
    return Nodes::Node2ElementRect(nx, ny) & m_levelRect;
}

bool cTextureGrid::InitCache(const DataStorage::DataPyramid* pyramid, const SmartPtr<CMM::cProfile>& monitorProfile)
{
    // The lookup runs once per full-dirty mark; calls without a pending mark just report whether
    // the present entry is usable.
    if (m_fullDirty) {
        m_fullDirty = false;
        SmartPtr<sCacheEntry> found = findCacheEntry(pyramid);
        if (!found) {
            // The former entry is let go before m_cache is overwritten, since ResetCacheEntry
            // decides by m_cache whether to take it off the shared list. The new entry is listed
            // so that other grids can find it.
            ResetCacheEntry();
            m_cache = new sCacheEntry(pyramid, monitorProfile);
            cacheEntryListInstance().push_back(m_cache);
        } else {
            if (found.get() != m_cache.get()) {
                ResetCacheEntry();
                m_cache = found;
            }
            // An id of 0 means no change was reported, and an entry already at the pending id is
            // not initialised a second time.
            if (m_changeId != 0 && m_changeId != m_cache->changeId)
                m_cache->InitData(m_changeId, monitorProfile);
        }
    }
    return IsValidCache();
}

bool cTextureGrid::IsValidCache() const
{
    return m_cache && m_cache->pyramid && m_cache->pyramid->levelCount() > 0 && m_cache->textureFormat != TexFmt_None;
}

void cTextureGrid::ResetCacheEntry()
{
    if (!m_cache)
        return;
    // Only the list and this grid hold it: nobody else shows the pyramid.
    if (m_cache->refCount() <= 2) {
        auto& list = cacheEntryListInstance();
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [this](const SmartPtr<sCacheEntry>& e) { return e.get() == m_cache.get(); }),
                   list.end());
    }
    // The reference is dropped last because the list search above still compares against it.
    m_cache.reset();
}

// Work is done in one of two ways: with a queue, one batch of at most m_budget nodes; without one,
// all unfilled nodes in this call. Nodes with empty content are counted in m_waiting but never
// queued, so after the queue has drained it is the unqueued pass that brings the count to 0.
int cTextureGrid::UpdateTextures(const RectT<int>& visibleNodes, int level, double zoom,
                                 const tAffineTransform<double>& levelToScreen, eTexFilter minFilter,
                                 eTexFilter magFilter, bool check)
{
    if (!m_cache || !m_cache->pyramid || level < 0 || level >= m_cache->pyramid->levelCount())
        return 0;
    InitGrid(visibleNodes, m_cache->pyramid->Level(level).rect(), level, zoom, levelToScreen, minFilter, magFilter);
    if (m_waiting == 0)
        return 0;
    const qint64 start = viewClockTicks();
    if (!m_queue.empty() && m_budget >= 0) {
        const int n = std::min<int>(m_budget, static_cast<int>(m_queue.size()));
        for (int i = 0; i < n; ++i)
            FillNodeTexture(*m_queue[static_cast<std::size_t>(i)].node, m_queue[static_cast<std::size_t>(i)].content,
                            minFilter, magFilter, check);
        // The queue is not empty here, so n is 0 only for a budget of 0: nothing is uploaded and
        // the nodes go on waiting.
        if (n == 0)
            return m_waiting;
        // Only a full batch adjusts the budget; a short last one would say little about speed.
        if (n == m_budget) {
            const qint64 elapsed = viewClockTicks() - start;
            if (elapsed > 0) {
                // The rate is the number of nodes that fit into three clock ticks. With a budget
                // of 20, 20 nodes in 2 ticks raise it to 30 at once; in 4 ticks the rate of 15
                // lowers it to 17, the mean. A rate below half the budget, such as 5 after 12
                // ticks, leaves it unchanged.
                const int rate = clampRate(static_cast<long long>(n) * 3 / elapsed);
                if (rate > m_budget)
                    m_budget = rate;
                else if (rate >= m_budget / 2)
                    m_budget = (rate + m_budget) / 2;
            }
        }
        m_queue.erase(m_queue.begin(), m_queue.begin() + n);
        m_waiting -= n;
        // Nodes dirtied by MarkPartialDirty raise m_waiting without entering the queue. When the
        // queue is nearly drained but clearly more nodes wait, it is rebuilt to take them in.
        if (static_cast<int>(m_queue.size()) <= m_budget && m_waiting > m_budget * 3 / 2)
            CreateQueue(PointT<int>(0, 0));
        return m_waiting;
    }
    const int before = m_waiting;
    for (int ny = m_nodeRect.y0; ny < m_nodeRect.y1; ++ny)
        for (int nx = m_nodeRect.x0; nx < m_nodeRect.x1; ++nx) {
            sNodeInfo& n = node(nx, ny);
            const RectT<int> content = contentOf(nx, ny);
            if (!content.isEmpty() && !(n.flags & 1))
                FillNodeTexture(n, content, minFilter, magFilter, check);
        }
    // The first measurement comes from this unqueued pass. Three ticks or less are too short to
    // judge, so the budget stays negative and the next pass is unqueued as well. For example, 60
    // nodes in 12 ticks give 60 * 3 / 12 = 15.
    if (m_budget < 0) {
        const qint64 elapsed = viewClockTicks() - start;
        if (elapsed > 3)
            m_budget = clampRate(static_cast<long long>(before) * 3 / elapsed);
    }
    m_waiting = 0;
    return 0;
}

// Cases are tried from cheapest to dearest: nothing changed, only the screen position, first
// build, new filters, a jump to other content, and a scroll. The last two replace the matrix and
// carry over as many textures as they can.
void cTextureGrid::InitGrid(const RectT<int>& nodeRange, const RectT<int>& levelRect, int level, double zoom,
                            const tAffineTransform<double>& transform, eTexFilter minFilter, eTexFilter magFilter)
{
    // The origin is compared in whole pixels, so a shift too small to change the rounded value
    // does not cause the corners to be recomputed.
    const PointT<int> origin = round_cast(transform.map(0.0, 0.0));
    const bool built = nodeCount() > 0;
    if (built && nodeRange == m_nodeRect && level == m_level && minFilter == m_filterMin && magFilter == m_filterMag) {
        if (levelRect == m_levelRect && zoom == m_zoom && origin == m_origin)
            return;
        m_levelRect = levelRect;
        m_zoom = zoom;
        m_origin = origin;
        UpdateScreenCoord(transform);
        return;
    }
    m_levelRect = levelRect;
    m_origin = origin;
    const SizeT<int> newSize(std::max(nodeRange.width(), 0), std::max(nodeRange.height(), 0));
    if (!built) {
        m_nodeRect = nodeRange;
        m_level = level;
        m_filterMin = minFilter;
        m_filterMag = magFilter;
        m_zoom = zoom;
        m_nodes.Resize(newSize);
        for (sNodeInfo& n : m_nodes)
            n.texture = new cTexture2D;
        UpdateScreenCoord(transform);
        m_waiting = nodeCount();
        CreateQueue(PointT<int>(0, 0));
        return;
    }
    if (minFilter != m_filterMin || magFilter != m_filterMag) {
        m_filterMin = minFilter;
        m_filterMag = magFilter;
        // A filter change leaves the texels valid, so no flag is cleared. Textures still at
        // TexFilter_NotSet are passed over.
        for (sNodeInfo& n : m_nodes)
            if (n.texture && n.texture->filterMin() != TexFilter_NotSet) {
                n.texture->SetFilterMin(minFilter);
                n.texture->SetFilterMag(magFilter);
            }
        if (nodeRange == m_nodeRect && level == m_level) {
            m_zoom = zoom;
            UpdateScreenCoord(transform);
            return;
        }
    }
    m_zoom = zoom;
    // The old nodes are swapped out so that m_nodes can be resized. From here each texture pointer
    // in old must be moved or deleted and then nulled, or it would leak or have two owners.
    MatrixDynamic<sNodeInfo> old;
    old.swap(m_nodes);
    m_nodes.Resize(newSize);
    const RectT<int> oldRect = m_nodeRect;
    const int oldCount = old.width() * old.height();
    const int newCount = nodeCount();
    if (level != m_level || !nodeRange.overlaps(oldRect)) {
        // A jump: textures are reused in matrix order, contents are not.
        const int reused = std::min(oldCount, newCount);
        // With 12 old and 10 new nodes, ten textures move over and two are deleted. The new nodes
        // keep flags of 0, so reused textures are filled again.
        auto target = m_nodes.begin();
        int i = 0;
        for (sNodeInfo& n : old) {
            if (i++ < reused) {
                (target++)->texture = n.texture;
            } else {
                n.texture->Release();
                delete n.texture;
            }
            n.texture = nullptr;
        }
        for (sNodeInfo& n : m_nodes)
            if (!n.texture)
                n.texture = new cTexture2D;
        m_waiting = newCount;
        m_nodeRect = nodeRange;
        m_level = level;
        UpdateScreenCoord(transform);
        CreateQueue(PointT<int>(0, 0));
        return;
    }
    // Scrolling: nodes of the overlap move with their textures and content.
    const RectT<int> overlap = nodeRange & oldRect;
    // All nodes start as waiting, and each one that arrives with valid content is subtracted in
    // the loop.
    m_waiting = newCount;
    int movedWithObject = 0;
    for (int ny = overlap.y0; ny < overlap.y1; ++ny)
        for (int nx = overlap.x0; nx < overlap.x1; ++nx) {
            sNodeInfo& from = old(nx - oldRect.x0, ny - oldRect.y0);
            sNodeInfo& to = m_nodes(nx - nodeRange.x0, ny - nodeRange.y0);
            to.texture = from.texture;
            // Only the content bit moves along; the drawn bit belongs to the old screen position.
            to.flags = from.flags & 1;
            from.texture = nullptr;
            if (to.flags & 1)
                --m_waiting;
            if (to.texture->hasObject())
                ++movedWithObject;
        }
    // This limits how many textures with an object survive a scroll. With 100 old nodes, 90 new
    // ones and 80 moved with an object, 10 more may be kept. The result can be negative when many
    // have moved, and then none is reserved.
    const int spare = std::min({newCount, oldCount, kMaxSpare}) - movedWithObject;
    std::vector<cTexture2D*> reserve;
    for (sNodeInfo& n : old) {
        if (!n.texture)
            continue;
        if (n.texture->hasObject() && static_cast<int>(reserve.size()) < spare) {
            reserve.push_back(n.texture);
        } else {
            n.texture->Release();
            delete n.texture;
        }
        n.texture = nullptr;
    }
    for (sNodeInfo& n : m_nodes) {
        if (!n.texture) {
            if (!reserve.empty()) {
                n.texture = reserve.back();
                reserve.pop_back();
            } else {
                n.texture = new cTexture2D;
            }
        } else if (!n.texture->hasObject() && !reserve.empty() && !(n.flags & 1)) {
            // A moved node without content or object takes a ready texture, and its bare one goes
            // into the reserve, to be used by a later node or deleted below.
            std::swap(n.texture, reserve.back());
        }
    }
    for (cTexture2D* texture : reserve) {
        texture->Release();
        delete texture;
    }
    // The range is replaced before the next two calls, because both find their nodes through
    // m_nodeRect.
    m_nodeRect = nodeRange;
    UpdateScreenCoord(transform);
    // The direction is old minus new. Scrolling from column 10 to 12 gives -2, which puts the
    // pivot on the right edge, where new nodes have appeared.
    CreateQueue(PointT<int>(oldRect.x0 - nodeRange.x0, oldRect.y0 - nodeRange.y0));
}

// Corners run from (x0, y0) through (x1, y0) and (x1, y1) to (x0, y1). Each is rounded to a whole
// pixel, so neighbours that share a corner get the same point and leave no gap between them.
void cTextureGrid::UpdateScreenCoord(const tAffineTransform<double>& transform)
{
    for (int ny = m_nodeRect.y0; ny < m_nodeRect.y1; ++ny)
        for (int nx = m_nodeRect.x0; nx < m_nodeRect.x1; ++nx) {
            sNodeInfo& n = node(nx, ny);
            const RectT<int> content = contentOf(nx, ny);
            n.flags &= ~2;
            if (content.isEmpty()) {
                // Equal edges make the bounds empty, so AddDirtyBackground skips the node.
                n.bounds = RectT<int>(content.y0, content.y0, content.y0, content.y0);
                continue;
            }
            n.contentSize = content.size();
            const PointT<double> corners[4] = {{double(content.x0), double(content.y0)},
                                               {double(content.x1), double(content.y0)},
                                               {double(content.x1), double(content.y1)},
                                               {double(content.x0), double(content.y1)}};
            for (int i = 0; i < 4; ++i) {
                const PointT<int> p = round_cast(transform.map(corners[i]));
                n.corners[i] = PointT<float>(static_cast<float>(p.x), static_cast<float>(p.y));
            }
            n.bounds = OBB2AABB(n.corners);
        }
}

void cTextureGrid::CreateQueue(const PointT<int>& direction)
{
    m_queue.clear();
    // With no measured budget, or one that covers all waiting nodes, the queue stays empty, which
    // tells UpdateTextures to fill everything in one call.
    if (m_budget < 0 || m_budget >= m_waiting)
        return;
    const RectT<int>& r = m_nodeRect;
    // A negative direction picks the last column, zero the middle one and a positive one the
    // first; rows follow the same rule.
    const int pivotX = direction.x < 0 ? r.x1 - 1 : direction.x == 0 ? (r.x0 + r.x1) / 2 : r.x0;
    const int pivotY = direction.y < 0 ? r.y1 - 1 : direction.y == 0 ? (r.y0 + r.y1) / 2 : r.y0;
    for (int ny = r.y0; ny < r.y1; ++ny)
        for (int nx = r.x0; nx < r.x1; ++nx) {
            sNodeInfo& n = node(nx, ny);
            const RectT<int> content = contentOf(nx, ny);
            if (content.isEmpty() || (n.flags & 1))
                continue;
            // The squared distance sorts like the true one and needs no root: from pivot (5, 5),
            // node (7, 4) gets 4 + 1 = 5.
            const int distance = (nx - pivotX) * (nx - pivotX) + (ny - pivotY) * (ny - pivotY);
            m_queue.push_back({distance, content, &n});
        }
    std::sort(m_queue.begin(), m_queue.end(), texGenPriorityLess);
}

void cTextureGrid::FillNodeTexture(sNodeInfo& n, const RectT<int>& content, eTexFilter minFilter, eTexFilter magFilter,
                                   bool check)
{
    const eTexFormat format = m_cache->textureFormat == TexFmt_None ? TexFmt_L8 : m_cache->textureFormat;
    cTexture2D* texture = n.texture;
    sTexLockInfo lock;
    bool locked;
    // The existing object is rewritten only if it has the wanted format and is not marked
    // monotone; otherwise Init sets the texture up again at full node size.
    if (texture->hasObject() && texture->monotone() == 0 && texture->format() == format) {
        locked = texture->Lock(lock, RectT<int>(0, 0, kNodeSide, kNodeSide), check ? 1 : 0);
    } else {
        texture->Init(kNodeSide, kNodeSide, format, TexAddr_Clamp, false, minFilter, magFilter);
        locked = texture->Lock(lock, check ? 1 : 0);
    }
    if (!locked)
        return;
    if (lock.bits) {
        if (!m_cache->GetData(m_level, content, lock.bits, static_cast<unsigned>(lock.pitch))) {
            lock.monotone = sTexLockInfo::kUnconvertible;
        } else if (check) {
            // Texel (0, 0) everywhere outside the content, so that uniform
            // content is recognised as uniform.
            const int pixel = TexPixelSize(format);
            // For content of 44 x 128 the rest is a strip of 84 x 128 to its right, filled from
            // the texel at lock.bits. GetData has to run first, as it supplies that texel.
            RectT<int> pieces[4];
            const int count = RectT<int>::piecesOutside(RectT<int>(0, 0, kNodeSide, kNodeSide),
                                                        RectT<int>(0, 0, content.width(), content.height()), pieces);
            for (int i = 0; i < count; ++i)
                fillBySample2D(lock.bits + pieces[i].y0 * lock.pitch + pieces[i].x0 * pixel, lock.bits, pixel,
                               pieces[i].width(), pieces[i].height(), lock.pitch);
        }
    }
    texture->Unlock(lock);
    // Plain assignment also clears the drawn bit, so new content counts as not yet drawn. The node
    // is marked filled even if GetData failed, and is not tried again until something clears the
    // bit.
    n.flags = 1;
}

void cTextureGrid::AddDirtyBackground(Detail::tRegion<int>& region, const RectT<int>& clip) const
{
    for (const sNodeInfo& n : m_nodes)
        if (!n.bounds.isEmpty() && !(n.flags & 2))
            region.Include(n.bounds & clip);
}

// Texture objects are kept and only their content is declared stale. The change id waits here
// until InitCache uses it. With the queue emptied, an update with an unchanged view refills all
// nodes in one call.
void cTextureGrid::MarkFullDirty(int changeId)
{
    m_fullDirty = true;
    m_changeId = changeId;
    m_queue.clear();
    m_waiting = nodeCount();
    for (sNodeInfo& n : m_nodes)
        n.flags = 0;
}

void cTextureGrid::MarkPartialDirty(int changeId)
{
    // Without a usable source there is nothing to update in part, so the change becomes a
    // full-dirty mark.
    if (!IsValidCache()) {
        m_fullDirty = true;
        m_changeId = changeId;
        return;
    }
    if (m_fullDirty)
        m_changeId = changeId;
    else
        m_cache->SourcePartialDirty(changeId);
    if (m_level < 0)
        return;
    const int scale = 1 << m_level;
    for (const RectT<int>& r : m_cache->pyramid->changedRegion()) {
        // The low edge is rounded down and the high edge up, so partly covered elements are
        // included: at level 2, with scale 4, the span 5 to 9 becomes 1 to 3.
        const RectT<int> scaled(r.x0 / scale, r.y0 / scale, (r.x1 + scale - 1) / scale, (r.y1 + scale - 1) / scale);
        const RectT<int> touched = Nodes::ElementRect2Nodes(scaled) & m_nodeRect;
        for (int ny = touched.y0; ny < touched.y1; ++ny)
            for (int nx = touched.x0; nx < touched.x1; ++nx) {
                sNodeInfo& n = node(nx, ny);
                // A node without content is already counted as waiting, so this test keeps
                // overlapping rectangles from counting it twice.
                if (n.flags & 1) {
                    n.flags = 0;
                    ++m_waiting;
                }
            }
    }
}

// The matrix and its texture wrappers remain, so a later update can refill the same nodes without
// rebuilding the grid.
void cTextureGrid::CleanupGPU()
{
    m_waiting = nodeCount();
    m_queue.clear();
    for (sNodeInfo& n : m_nodes)
        n.Release();
}

bool cTextureGrid::IsResourcesGPU() const
{
    for (const sNodeInfo& n : m_nodes)
        if (n.texture && n.texture->hasObject())
            return true;
    return false;
}

} // namespace Tavil::GPU
