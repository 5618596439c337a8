/*
 * Dispatches visitors over the layer tree: Accept calls the operation for its own kind of layer,
 * and a group visits its non-null children in order between the enter and exit calls.
 */
#include "document/Layer.h"

#include "document/LayerVisitor.h"

namespace Tavil::Document {

void LayerGroup::Accept(LayerVisitor& visitor) const
{
    visitor.EnterLayerGroup(*this);
    for (const shared_ptr<Layer>& child : m_children)
        if (child)
            child->Accept(visitor);
    visitor.ExitLayerGroup(*this);
}

void RasterLayer::Accept(LayerVisitor& visitor) const
{
    visitor.VisitRasterLayer(*this);
}

void LayerVisitor::VisitLayerGroup(const LayerGroup& group)
{
    UnhandledVisit(group);
}

void LayerVisitor::VisitRasterLayer(const RasterLayer& layer)
{
    UnhandledVisit(layer);
}

} // namespace Tavil::Document
