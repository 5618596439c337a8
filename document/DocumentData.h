#pragma once
// A layered document: its channels, sample type, size, profile, metadata
// store and a root group of layers. Layers have ids; the root group is 0.

#include "core/ChannelSet.h"
#include "core/Point.h"
#include "core/SmartPtr.h"
#include "cmm/Profile.h"
#include "document/Layer.h"
#include "metadata/MetaData.h"

#include <QImage>
#include <QString>

#include <map>
#include <vector>

namespace Tavil::Document {

class LayerVisitor;

enum eInsertMode { InsertAbove = 0, InsertBelow = 1 };

class DocumentData : public Scriptable {
    Q_OBJECT
public:
    /// An empty document with an empty root group.
    DocumentData();
    DocumentData(const DocumentData& other);
    DocumentData* Clone() const override { return new DocumentData(*this); }

    void SetChannelSet(const DataStorage::ChannelSet& set) { m_channelSet = set; }
    const DataStorage::ChannelSet& ChannelSet() const { return m_channelSet; }
    void SetChannelType(DataStorage::ChannelType type) { m_channelType = type; }
    DataStorage::ChannelType ChannelType() const { return m_channelType; }
    void SetSize(const Detail::SizeT<int>& size) { m_size = size; }
    const Detail::SizeT<int>& Size() const { return m_size; }
    void SetProfile(const SmartPtr<CMM::cProfile>& profile) { m_profile = profile; }
    const SmartPtr<CMM::cProfile>& Profile() const { return m_profile; }
    void SetMetaData(const shared_ptr<MetaData>& metadata) { m_metadata = metadata; }
    const shared_ptr<MetaData>& GetMetaData() const { return m_metadata; }
    shared_ptr<MetaData>& rwMetaData() { return m_metadata; }

    /// Adds `layer` to the group `parent` (0: the root group), at the top
    /// for sibling 0, else above or below the sibling. Returns the new
    /// layer's id, 0 when the parent is not a group.
    unsigned internalAddLayer(shared_ptr<Layer>& layer, unsigned parent, unsigned sibling, eInsertMode mode);
    void SetActiveLayer(unsigned id) const { m_activeLayer = id; }
    unsigned ActiveLayer() const { return m_activeLayer; }
    /// Keeps a layer's (or its mask's) thumbnail picture.
    void UpdateThumbnail(unsigned id, const QImage& image, bool mask) const;
    QImage Thumbnail(unsigned id, bool mask) const;
    /// Runs the visitor over the layer tree from the root group.
    void VisitLayers(LayerVisitor* visitor) const;
    /// The layer of an id; null when there is none.
    const Layer* GetLayer(unsigned id) const;

private:
    DataStorage::ChannelSet m_channelSet;
    DataStorage::ChannelType m_channelType = DataStorage::Type_8bit;
    Detail::SizeT<int> m_size;
    SmartPtr<CMM::cProfile> m_profile;
    shared_ptr<MetaData> m_metadata;
    std::map<unsigned, shared_ptr<Layer>> m_layers; // id 0: the root group
    unsigned m_nextId = 1;
    mutable unsigned m_activeLayer = 0;
    mutable std::map<std::pair<unsigned, bool>, QImage> m_thumbnails;
};

/// One snapshot: a shared document and its name.
struct SnapshotInfo {
    SnapshotInfo(const shared_ptr<DocumentData>& doc, const QString& snapshotName) : document(doc), name(snapshotName) {}
    shared_ptr<DocumentData> document;
    QString name;
};

/// The snapshots handed to and from the codecs; a negative current index
/// means none is current (the file layer then uses the last one).
struct snapshots_t {
    std::vector<SnapshotInfo> list;
    int current = -1;

    /// The current snapshot, or the last when none is current; null when empty.
    const SnapshotInfo* Picked() const;
    SnapshotInfo* Picked();
};

} // namespace Tavil::Document
