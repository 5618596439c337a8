#pragma once
// The interface every image file format implements, with the logic all
// codecs share: what a save would lose, converting a plane to what the
// format stores, loading into a one-layer document. Created and owned by
// the codec registry. Every operation is const; a codec keeps only its
// error text and demosaic mode between calls.

#include "cmm/Profile.h"
#include "core/PixelPlane.h"
#include "core/ProgressData.h"
#include "core/SharedPtr.h"
#include "core/SmartPtr.h"
#include "document/DocumentData.h"
#include "document/LayerVisitor.h"
#include "fileformat/FileFormatFlags.h"
#include "fileformat/FileSaveOptionsBase.h"
#include "metadata/MetaData.h"

#include <QImage>
#include <QString>

class QIODevice;

namespace Tavil::Document::FileFormat {

class FileFormatBase {
public:
    FileFormatBase() = default;
    virtual ~FileFormatBase() = default;
    FileFormatBase(const FileFormatBase&) = delete;
    FileFormatBase& operator=(const FileFormatBase&) = delete;

    virtual int Priority() const = 0;
    /// The main extension without the dot.
    virtual const char* Extension() const = 0;
    /// The filter text: a description and "*." patterns in parentheses.
    virtual const char* SupportedExtensions() const = 0;
    /// True when the device holds this format; else false with the error text set.
    virtual bool CanLoadFile(QIODevice* device) const = 0;
    virtual CapsFlags BaseCaps() const = 0;
    virtual DataStorage::ColorSpace TrueColorSpace(DataStorage::ColorSpace space) const { return space; }
    virtual DataStorage::ChannelType TrueChannelType(DataStorage::ChannelType type) const { return type; }
    virtual DataStorage::ChannelSet TrueChannelSet(const DataStorage::ChannelSet& set) const { return set; }

    virtual void CollectFeatures(const snapshots_t& snapshots, const DataStorage::PixelPlane& plane,
                                 CapsFlags& caps, LostFlags& lost) const;
    virtual void CollectFeatures(const DataStorage::PixelPlane& plane, const SmartPtr<CMM::cProfile>& profile,
                                 const shared_ptr<MetaData>& metadata, CapsFlags& caps,
                                 LostFlags& lost) const;
    virtual bool LoadData(QIODevice* device, snapshots_t& snapshots, DataStorage::ProgressData* progress) const;
    virtual bool LoadPlane(QIODevice* device, DataStorage::PixelPlane& plane, SmartPtr<CMM::cProfile>& profile,
                           shared_ptr<MetaData>& metadata, QImage* thumbnail,
                           DataStorage::ProgressData* progress) const = 0;
    virtual bool LoadMetaInfo(QIODevice* device, shared_ptr<MetaData>& metadata) const = 0;
    /// Base: declines with "Bad File Format".
    virtual bool LoadThumbnail(QIODevice* device, QImage& image, unsigned maxSize,
                               DataStorage::ProgressData* progress) const;
    /// Base: false, the channel untouched.
    virtual bool LoadMask(QIODevice* device, SharedPtr<DataStorage::DataChannel>& mask) const;
    virtual SmartPtr<FileSaveOptionsBase> CreateSaveOptions(DataStorage::ColorSpace space,
                                                            DataStorage::ChannelType type,
                                                            const Detail::SizeT<int>& size,
                                                            CapsFlags present,
                                                            LostFlags lost) const = 0;
    virtual void FinalizeSaveOptions(SmartPtr<FileSaveOptionsBase>& request, const snapshots_t& snapshots,
                                     const DataStorage::PixelPlane& plane) const;
    virtual void FinalizeSaveOptions(SmartPtr<FileSaveOptionsBase>& request, const DataStorage::PixelPlane& plane,
                                     const SmartPtr<CMM::cProfile>& profile,
                                     const shared_ptr<MetaData>& metadata) const;
    /// Converts the request's plane in place to what the codec stores and
    /// flattens lost alpha over white. Throws FileFormatError when a colour
    /// space change has no converter; the registry reports it.
    virtual void ConvertDataToCaps(const SmartPtr<FileSaveOptionsBase>& request) const;
    virtual bool Save(const SmartPtr<FileSaveOptionsBase>& request, DataStorage::ProgressData* progress) const = 0;

    /// Composites the plane over white and drops its Alpha channel.
    static void UniteWithWhite(DataStorage::PixelPlane& plane);
    /// Renders the plane into an image of at most maxSize on its longer
    /// side; may empty the plane. False for an empty plane or an image that
    /// cannot be allocated.
    static bool ThumbnailToQImage(QImage& image, DataStorage::PixelPlane& plane, unsigned maxSize);

    eDemosaicMode demosaicMode = DemosaicFull;
    mutable QString errorText;
};

/// Counts every layer of a tree except groups.
class LayersCountVisitor : public LayerVisitor {
public:
    void VisitLayerGroup(const LayerGroup&) override {}
    void UnhandledVisit(const Layer&) override { ++count; }
    int count = 0;
};

} // namespace Tavil::Document::FileFormat
