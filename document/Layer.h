#pragma once
// The layers of a document: a named, blended element of the layer tree.
// Only what loading and saving need exists so far: groups and raster layers.

#include "core/ChannelSet.h"
#include "core/DataChannel.h"
#include "core/PixelPlane.h"
#include "core/SharedPtr.h"
#include "core/SmartPtr.h"
#include "metadata/ScriptablePtr.h"

#include <QString>

#include <vector>

namespace Tavil::Document {

class LayerVisitor;

/// How a layer meets what lies below it; the default is the normal combiner.
class LayerCombiner : public Scriptable {
    Q_OBJECT
public:
    LayerCombiner() = default;
    LayerCombiner(const LayerCombiner& other) = default;
    LayerCombiner* Clone() const override { return new LayerCombiner(*this); }
};

class Layer : public Scriptable {
    Q_OBJECT
public:
    Layer() = default;
    Layer(const Layer& other) = default;
    Layer* Clone() const override = 0;

    /// Runs the visitor's operation for this kind of layer.
    virtual void Accept(LayerVisitor& visitor) const = 0;

    void SetName(const QString& name) { m_name = name; }
    const QString& Name() const { return m_name; }
    void SetBlendChannels(const DataStorage::ChannelSet& channels) { m_blendChannels = channels; }
    const DataStorage::ChannelSet& BlendChannels() const { return m_blendChannels; }
    void SetCombiner(const shared_ptr<LayerCombiner>& combiner) { m_combiner = combiner; }
    const shared_ptr<LayerCombiner>& Combiner() const { return m_combiner; }

private:
    QString m_name;
    DataStorage::ChannelSet m_blendChannels;
    shared_ptr<LayerCombiner> m_combiner;
};

/// A layer of other layers, in stacking order; children are shared.
class LayerGroup : public Layer {
    Q_OBJECT
public:
    LayerGroup() = default;
    LayerGroup(const LayerGroup& other) = default;
    LayerGroup* Clone() const override { return new LayerGroup(*this); }
    void Accept(LayerVisitor& visitor) const override;

    std::vector<shared_ptr<Layer>>& Children() { return m_children; }
    const std::vector<shared_ptr<Layer>>& Children() const { return m_children; }

private:
    std::vector<shared_ptr<Layer>> m_children;
};

/// Pixels: a shared plane and an optional shared mask channel.
class RasterLayer : public Layer {
    Q_OBJECT
public:
    RasterLayer() = default;
    RasterLayer(const RasterLayer& other) = default;
    RasterLayer* Clone() const override { return new RasterLayer(*this); }
    void Accept(LayerVisitor& visitor) const override;

    SmartPtr<DataStorage::PixelPlane> plane;
    SharedPtr<DataStorage::DataChannel> mask;
};

} // namespace Tavil::Document
