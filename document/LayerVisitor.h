#pragma once
// Walks the layer tree. Every layer kind reaches UnhandledVisit unless a
// visitor overrides its own operation; entering a group also visits it.

namespace Tavil::Document {

class Layer;
class LayerGroup;
class RasterLayer;

class LayerVisitor {
public:
    virtual ~LayerVisitor() = default;
    virtual void EnterLayerGroup(const LayerGroup& group) { VisitLayerGroup(group); }
    virtual void ExitLayerGroup(const LayerGroup&) {}
    virtual void VisitLayerGroup(const LayerGroup& group);
    virtual void VisitAdjustLayer(const Layer& layer) { UnhandledVisit(layer); }
    virtual void VisitRasterLayer(const RasterLayer& layer);
    virtual void VisitVectorLayer(const Layer& layer) { UnhandledVisit(layer); }
    virtual void UnhandledVisit(const Layer&) {}
};

} // namespace Tavil::Document
