/*
 * Tests where a new layer lands in the stacking order, how copies of a document separate when one
 * is written, and which snapshot counts as picked. The layer tests send a Recorder through
 * VisitLayers and judge the document by the events it collects.
 */
#include "document/DocumentData.h"
#include "document/LayerVisitor.h"

#include <gtest/gtest.h>

using namespace Tavil::Document;

namespace {

/// Records the walk: "enter", "exit" and the name of each layer reached.
class Recorder : public LayerVisitor {
public:
    void EnterLayerGroup(const LayerGroup& group) override
    {
        events.push_back("enter");
        // The base method passes the group itself on to UnhandledVisit, which adds the group's
        // name after "enter".
        LayerVisitor::EnterLayerGroup(group);
    }
    void ExitLayerGroup(const LayerGroup&) override { events.push_back("exit"); }
    void UnhandledVisit(const Layer& layer) override { events.push_back(layer.Name().toStdString()); }
    std::vector<std::string> events;
};

shared_ptr<Layer> raster(const char* name)
{
    auto* layer = new RasterLayer;
    layer->SetName(QString::fromLatin1(name));
    return shared_ptr<Layer>(layer);
}

} // namespace

TEST(DocumentData, LayersJoinTheRootGroupInStackingOrder)
{
    DocumentData document;
    shared_ptr<Layer> bottom = raster("bottom"), top = raster("top"), middle = raster("middle");
    // A group id of 0 means the root, and a neighbour id of 0 names no neighbour, so the layer
    // goes on top. The third call names "top" as neighbour and lands directly below it.
    const unsigned bottomId = document.internalAddLayer(bottom, 0, 0, InsertAbove);
    const unsigned topId = document.internalAddLayer(top, 0, 0, InsertAbove);
    const unsigned middleId = document.internalAddLayer(middle, 0, topId, InsertBelow);
    EXPECT_NE(bottomId, 0u);
    EXPECT_NE(bottomId, topId);
    EXPECT_NE(topId, middleId);
    shared_ptr<Layer> orphan = raster("orphan");
    EXPECT_EQ(document.internalAddLayer(orphan, topId, 0, InsertAbove), 0u); // a raster layer is no group

    Recorder recorder;
    document.VisitLayers(&recorder);
    // The root group itself reaches UnhandledVisit once when entered (it has no name).
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"enter", "", "bottom", "middle", "top", "exit"}));
}

TEST(DocumentData, CopiesShareUntilWritten)
{
    shared_ptr<DocumentData> original(new DocumentData);
    shared_ptr<Layer> layer = raster("one");
    original.rw()->internalAddLayer(layer, 0, 0, InsertAbove);
    shared_ptr<DocumentData> copy = original;
    shared_ptr<Layer> second = raster("two");
    // Writing through rw() must first separate the copy from the original. The original then shows
    // 4 events (enter, the empty root name, "one", exit) and the copy 5.
    copy.rw()->internalAddLayer(second, 0, 0, InsertAbove);
    Recorder a, b;
    original->VisitLayers(&a);
    copy->VisitLayers(&b);
    EXPECT_EQ(a.events.size(), 4u);
    EXPECT_EQ(b.events.size(), 5u);
}

TEST(Snapshots, PickedIsTheCurrentOrElseTheLast)
{
    snapshots_t snapshots;
    EXPECT_EQ(snapshots.Picked(), nullptr);
    snapshots.list.emplace_back(shared_ptr<DocumentData>(new DocumentData), QStringLiteral("a"));
    snapshots.list.emplace_back(shared_ptr<DocumentData>(new DocumentData), QStringLiteral("b"));
    // No current index has been set, so the last entry is picked; index 0 then overrides that.
    EXPECT_EQ(snapshots.Picked()->name, QStringLiteral("b"));
    snapshots.current = 0;
    EXPECT_EQ(snapshots.Picked()->name, QStringLiteral("a"));
}
