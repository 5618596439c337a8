/*
 * Maintains an area as a list of disjoint rectangles while areas are added, removed, clipped or
 * resized. Include and Exclude cut overlapped members through splitAround, which puts the first
 * remaining piece in the old slot and appends the others, so their loops must take care which
 * indices they visit. Include also joins neighbours when the union is exactly a rectangle. Edits
 * either store the new bounding box or mark it stale, and BoundsBox recomputes it on the next
 * request.
 */
#include "core/Region.h"

#include <utility>

namespace Tavil::Detail {

namespace {

using Rect = RectT<int>;

// Compares rows only, so a rect far to the side passes too; the caller must check the columns
// before merging.
bool touchesVertically(const Rect& c, const Rect& r)
{
    return c.y1 == r.y0 || c.y0 == r.y1;
}

// Equal rows guarantee that the union is a rectangle: (0, 0, 10, 5) and (10, 0, 20, 5) give (0, 0,
// 20, 5).
bool touchesHorizontallyInSameRows(const Rect& c, const Rect& r)
{
    return c.y0 == r.y0 && c.y1 == r.y1 && (c.x1 == r.x0 || r.x1 == c.x0);
}

} // namespace

tRegion<int>& tRegion<int>::operator=(const Rect& r)
{
    SetEmpty();
    Include(r);
    return *this;
}

void tRegion<int>::swap(tRegion& other) noexcept
{
    m_rects.swap(other.m_rects);
    std::swap(m_bounds, other.m_bounds);
    std::swap(m_boundsStale, other.m_boundsStale);
}

void tRegion<int>::SetEmpty()
{
    m_rects.clear();
    m_bounds = Rect();
    m_boundsStale = false;
}

// The rect at i must overlap `cut`. For (0, 0, 10, 10) cut by (4, 4, 20, 6), the top band (0, 0,
// 10, 4) stays at i, while (0, 4, 4, 6) and (0, 6, 10, 10) are appended.
std::size_t tRegion<int>::splitAround(std::size_t i, const Rect& cut)
{
    Rect pieces[4];
    const Rect c = m_rects[i];
    const int n = Rect::piecesOutside(c, c & cut, pieces);
    if (n == 0) {
        eraseAt(i);
        return 0;
    }
    m_rects[i] = pieces[0];
    m_rects.insert(m_rects.end(), pieces + 1, pieces + n);
    return static_cast<std::size_t>(n);
}

// The new rect wins over old ones: adding (5, 0, 15, 10) to (0, 0, 10, 10) trims the old one to
// (0, 0, 5, 10) and appends the new one whole. An area covered only by several members together
// still counts as a change.
bool tRegion<int>::Include(const Rect& r)
{
    if (r.isEmpty())
        return false;
    if (m_rects.empty()) {
        m_rects.push_back(r);
        m_bounds = r;
        m_boundsStale = false;
        return true;
    }

    m_boundsStale = true;
    Rect grown = r;
    int candidates = 0;
    // Only the rects present at the start are compared; pieces appended by
    // splitting lie outside `grown` already.
    std::size_t visit = m_rects.size();
    for (std::size_t i = 0; i < visit;) {
        const Rect c = m_rects[i];
        if (c.overlaps(grown)) {
            if (c.contains(grown))
                return false;
            if (grown.contains(c)) {
                eraseAt(i);
                // Erasing shifts the later rects down, so the limit drops by one and i stays to
                // meet the rect that moved in.
                --visit;
                continue;
            }
            splitAround(i, grown);
        } else if (touchesHorizontallyInSameRows(c, grown)) {
            // The rows of `grown` stay the same and only cells of c are added, so the merge
            // creates no overlap with another member.
            grown |= c;
            eraseAt(i);
            --visit;
            continue;
        } else if (touchesVertically(c, grown)) {
            ++candidates;
        }
        ++i;
    }

    // A neighbour above or below merges when it spans the same columns.
    for (std::size_t i = 0; candidates > 0 && i < m_rects.size();) {
        const Rect c = m_rects[i];
        if (touchesVertically(c, grown)) {
            --candidates;
            // With differing columns the union would cover cells belonging to neither rect.
            if (c.x0 == grown.x0 && c.x1 == grown.x1) {
                grown |= c;
                eraseAt(i);
                continue;
            }
        }
        ++i;
    }

    m_rects.push_back(grown);
    return true;
}

bool tRegion<int>::Include(const tRegion& other)
{
    if (other.m_rects.empty())
        return false;
    // Copy first: including a region into itself must not walk a vector it grows.
    const std::vector<Rect> incoming = other.m_rects;
    bool changed = false;
    // The compound assignment does not short-circuit, so each rect is included even after a change
    // was seen.
    for (const Rect& r : incoming)
        changed |= Include(r);
    return changed;
}

bool tRegion<int>::Exclude(const Rect& r)
{
    if (m_rects.empty() || r.isEmpty())
        return false;
    bool changed = false;
    // Last to first: pieces appended by splitting are not visited again.
    for (std::size_t i = m_rects.size(); i-- > 0;) {
        const Rect c = m_rects[i];
        if (r.contains(c)) {
            eraseAt(i);
            changed = true;
        } else if (c.overlaps(r)) {
            // Full cover was handled above, so at least one piece remains and slot i stays in use.
            splitAround(i, r);
            changed = true;
        }
    }
    if (changed)
        m_boundsStale = true;
    return changed;
}

bool tRegion<int>::Exclude(const tRegion& other)
{
    if (m_rects.empty() || other.m_rects.empty())
        return false;
    // The copy lets a region be excluded from itself, which empties it.
    const std::vector<Rect> outgoing = other.m_rects;
    bool changed = false;
    for (const Rect& r : outgoing)
        changed |= Exclude(r);
    return changed;
}

void tRegion<int>::ClipTo(const Rect& clip)
{
    if (clip.isEmpty())
        return;
    // Going backwards, an erase moves only rects that were already clipped.
    for (std::size_t i = m_rects.size(); i-- > 0;) {
        m_rects[i] &= clip;
        if (m_rects[i].isEmpty())
            eraseAt(i);
    }
    m_boundsStale = true;
}

tRegion<int>::Rect tRegion<int>::BoundsBox() const
{
    if (m_boundsStale) {
        if (m_rects.empty()) {
            m_bounds = Rect();
        } else {
            // Starts from a real member, because joining with (0, 0, 0, 0) would stretch the box
            // to the origin: (5, 5, 9, 9) would become (0, 0, 9, 9).
            m_bounds = m_rects.front();
            for (const Rect& r : m_rects)
                m_bounds |= r;
        }
        m_boundsStale = false;
    }
    return m_bounds;
}

bool tRegion<int>::intersects(const Rect& r) const
{
    if (m_rects.empty() || !BoundsBox().overlaps(r))
        return false;
    for (const Rect& c : m_rects)
        if (c.overlaps(r))
            return true;
    return false;
}

tRegion<int>& tRegion<int>::adjust(int dx0, int dy0, int dx1, int dy1)
{
    if (m_rects.empty())
        return *this;
    if (m_rects.size() == 1) {
        Rect& only = m_rects.front();
        only = Rect(only.x0 + dx0, only.y0 + dy0, only.x1 + dx1, only.y1 + dy1);
        m_bounds = only;
        m_boundsStale = false;
        return *this;
    }

    // Shrinking moves the outer edge of the whole region, not of each rect. For (0, 0, 10, 10) and
    // (20, 0, 30, 10), dx0 = 5 clips the first to (5, 0, 10, 10) and leaves the second alone.
    if (dx0 > 0 || dy0 > 0 || dx1 < 0 || dy1 < 0) {
        const Rect b = BoundsBox();
        const Rect clip(b.x0 + dx0, b.y0 + dy0, b.x1 + dx1, b.y1 + dy1);
        // ClipTo ignores an empty clip rect; a shrink past the bounds means
        // nothing of the region is left.
        if (clip.isEmpty()) {
            SetEmpty();
            return *this;
        }
        ClipTo(clip);
        // Shrinking offsets are spent by the clip and must not be applied again in the growing
        // pass.
        if (dx0 > 0)
            dx0 = 0;
        if (dy0 > 0)
            dy0 = 0;
        if (dx1 < 0)
            dx1 = 0;
        if (dy1 < 0)
            dy1 = 0;
    }

    if (dx0 != 0 || dy0 != 0 || dx1 != 0 || dy1 != 0) {
        // Grown rects can overlap or touch, so they go through Include in a fresh region: with dx1
        // = 10, (0, 0, 10, 10) and (20, 0, 30, 10) become the single rect (0, 0, 40, 10).
        tRegion grown;
        for (const Rect& r : m_rects)
            grown.Include(Rect(r.x0 + dx0, r.y0 + dy0, r.x1 + dx1, r.y1 + dy1));
        grown.m_boundsStale = true;
        swap(grown);
    }
    return *this;
}

int tRegion<int>::localSubstract(const Rect& inner, const Rect& outer, Rect out[4]) const
{
    return Rect::piecesOutside(outer, inner, out);
}

} // namespace Tavil::Detail
