/*
 * Keeps the layers twice: as a tree under the group at id 0, which visitors walk, and as a flat
 * map that finds a layer by id. internalAddLayer enters a new layer in both and hands out the next
 * id. The snapshot methods at the end choose which document of a list to use.
 */
#include "document/DocumentData.h"

#include "document/LayerVisitor.h"

#include <algorithm>

namespace Tavil::Document {

DocumentData::DocumentData()
{
    // VisitLayers reads this entry with at(0), which throws if it is missing. Ids for added layers
    // start at 1, so 0 can also stand for failure.
    m_layers[0] = shared_ptr<Layer>(new LayerGroup);
}

DocumentData::DocumentData(const DocumentData& other) = default;

unsigned DocumentData::internalAddLayer(shared_ptr<Layer>& layer, unsigned parent, unsigned sibling, eInsertMode mode)
{
    auto parentIt = m_layers.find(parent);
    if (parentIt == m_layers.end() || !layer || !dynamic_cast<const LayerGroup*>(parentIt->second.get()))
        return 0;
    auto* group = static_cast<LayerGroup*>(parentIt->second.rw());
    std::vector<shared_ptr<Layer>>& children = group->Children();
    // Children run from bottom to top, so above means after. With A, B, C and sibling B,
    // InsertAbove gives A, B, new, C and InsertBelow gives A, new, B, C. A sibling not found among
    // these children leaves the position at the end, on top.
    auto position = children.end();
    if (sibling != 0) {
        auto siblingIt = m_layers.find(sibling);
        if (siblingIt != m_layers.end()) {
            position = std::find(children.begin(), children.end(), siblingIt->second);
            if (position != children.end() && mode == InsertAbove)
                ++position;
        }
    }
    children.insert(position, layer);
    const unsigned id = m_nextId++;
    m_layers[id] = layer;
    return id;
}

void DocumentData::UpdateThumbnail(unsigned id, const QImage& image, bool mask) const
{
    m_thumbnails[{id, mask}] = image;
}

QImage DocumentData::Thumbnail(unsigned id, bool mask) const
{
    auto it = m_thumbnails.find({id, mask});
    return it == m_thumbnails.end() ? QImage() : it->second;
}

void DocumentData::VisitLayers(LayerVisitor* visitor) const
{
    if (visitor)
        m_layers.at(0)->Accept(*visitor);
}

const Layer* DocumentData::GetLayer(unsigned id) const
{
    auto it = m_layers.find(id);
    return it == m_layers.end() ? nullptr : it->second.get();
}

const SnapshotInfo* snapshots_t::Picked() const
{
    if (list.empty())
        return nullptr;
    // An index past the end counts as none: with three snapshots, 1 gives the second, while -1 and
    // 3 both give the last.
    if (current >= 0 && current < static_cast<int>(list.size()))
        return &list[static_cast<std::size_t>(current)];
    return &list.back();
}

SnapshotInfo* snapshots_t::Picked()
{
    return const_cast<SnapshotInfo*>(static_cast<const snapshots_t*>(this)->Picked());
}

} // namespace Tavil::Document
