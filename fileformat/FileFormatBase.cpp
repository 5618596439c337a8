/*
 * Works out what a save through a codec would lose, converts a save request's pixels to what the
 * codec stores, and wraps a loaded plane in a one-layer document. On the save path CollectFeatures
 * yields the flags a request is created with, FinalizeSaveOptions fills in plane, profile and
 * metadata, and ConvertDataToCaps then rewrites that plane in place according to the lost flags.
 * The codec steers this through its BaseCaps and True... answers, and loading through its
 * LoadPlane and LoadMask.
 */
#include "fileformat/FileFormatBase.h"

#include "cmm/ProfileRegistry.h"
#include "colorconv/ConverterSelection.h"
#include "core/Copy.h"
#include "core/ConvertingCopy.h"
#include "core/MarkMonotones.h"
#include "fileformat/FileFormatError.h"
#include "fileformat/FileFormatTexts.h"

#include <cstdint>

namespace Tavil::Document::FileFormat {

using namespace DataStorage;

namespace {

constexpr ChannelFilter kColorAndExtra = Filter_Color | Filter_Extra;

template <class T>
bool isFullOpacity(const DataChannel& alpha, T full)
{
    return alpha.getMonotoneT<T>() == full;
}

/// Alpha counts unless the whole channel is one fully opaque value.
bool alphaCounts(const PixelPlane& plane)
{
    const DataChannel* alpha = plane.channel(Channel_Alpha);
    if (!alpha)
        return false;
    // Marked on a tile-sharing copy, so the caller's plane stays as it was.
    PixelPlane alphaOnly(*alpha, Channel_Alpha);
    markMonotones(alphaOnly, alphaOnly.rect());
    const DataChannel& marked = *alphaOnly.channel(Channel_Alpha);
    // Mixed values mean some pixel is not opaque, so the value itself is read only for a uniform
    // channel. A uniform 8-bit channel of 255 does not count, one of 254 does.
    if (!marked.isMonotone())
        return true;
    switch (marked.type()) {
    case Type_8bit: return !isFullOpacity<std::uint8_t>(marked, 255);
    case Type_16bit: return !isFullOpacity<std::uint16_t>(marked, 65535);
    case Type_float: return !isFullOpacity<float>(marked, 1.0f);
    case Type_double: return !isFullOpacity<double>(marked, 1.0);
    // For a type without a known full value, alpha is taken to count, so a loss is reported rather
    // than missed.
    default: return true;
    }
}

/// The profile counts when it is not the default of its colour space (any
/// profile of CMYK data counts).
bool profileCounts(const SmartPtr<CMM::cProfile>& profile, ColorSpace space)
{
    if (!profile)
        return false;
    if (space == ColorSpace_CMYK)
        return true;
    // Compares the objects, not their contents: a separate profile object holding the same data as
    // the default still counts.
    return profile.get() != ManagerCMM_Profile()->GetDefault(space).get();
}

} // namespace

void FileFormatBase::CollectFeatures(const PixelPlane& plane, const SmartPtr<CMM::cProfile>& profile,
                                     const shared_ptr<MetaData>& metadata, CapsFlags& caps, LostFlags& lost) const
{
    caps = {};
    lost = {};
    const CapsFlags own = BaseCaps();
    const ColorSpace space = plane.channelSet(kColorAndExtra).colorSpace();
    const auto type = static_cast<ChannelType>(plane.colorChannelType());
    // A codec returns a space or type it can store unchanged, so a different answer is the loss.
    // If TrueChannelType turns Type_16bit into Type_8bit, LostChannelType is set.
    if (TrueColorSpace(space) != space)
        lost |= LostColorSpace;
    if (TrueChannelType(type) != type)
        lost |= LostChannelType;

    // The capability records what the image holds, whether or not the codec can store it; the loss
    // is added only when it cannot. Both flags are passed because their bits may differ:
    // CapMetaInfo is 0x40, LostMetaInfo 0x10.
    auto add = [&](eBaseCaps cap, eLostFeatures loss) {
        caps |= cap;
        if (!own.testFlag(cap))
            lost |= loss;
    };
    if (profileCounts(profile, space))
        add(CapProfile, LostProfile);
    if (alphaCounts(plane))
        add(CapAlpha, LostAlpha);
    if (metadata && !metadata->IsEmpty()) {
        if (metadata->IsExistSection("/TAVIL"))
            add(CapMetaInfo, LostMetaInfo);
        // Either section is enough, and both share one flag, so IPTC data alone is reported as
        // CapExif.
        if (metadata->IsExistSection("/IFD0/EXIF") || metadata->IsExistSection("/IPTC"))
            add(CapExif, LostExif);
    }
}

void FileFormatBase::CollectFeatures(const snapshots_t& snapshots, const PixelPlane& plane, CapsFlags& caps,
                                     LostFlags& lost) const
{
    const SnapshotInfo* picked = snapshots.Picked();
    const DocumentData* document = picked ? picked->document.get() : nullptr;
    // Must run before the snapshot and layer checks, because this overload clears both flag sets.
    // Without a picked document it gets a null profile and null metadata, which add no flags.
    CollectFeatures(plane, document ? document->Profile() : SmartPtr<CMM::cProfile>(),
                    document ? document->GetMetaData() : shared_ptr<MetaData>(), caps, lost);
    const CapsFlags own = BaseCaps();
    // Decided by `current`, not by the length of the list: entries with a negative `current` add
    // no snapshot flag.
    if (snapshots.current >= 0) {
        caps |= CapSnapshots;
        if (!own.testFlag(CapSnapshots))
            lost |= LostSnapshots;
    }
    if (document) {
        LayersCountVisitor counter;
        document->VisitLayers(&counter);
        // Groups add nothing to the count, so a group around a single layer is not reported as
        // layers.
        if (counter.count > 1) {
            caps |= CapLayers;
            if (!own.testFlag(CapLayers))
                lost |= LostLayers;
        }
    }
}

void FileFormatBase::FinalizeSaveOptions(SmartPtr<FileSaveOptionsBase>& request, const PixelPlane& plane,
                                         const SmartPtr<CMM::cProfile>& profile,
                                         const shared_ptr<MetaData>& metadata) const
{
    if (!request)
        return;
    request->plane = plane;
    // Replaces whatever profile the copied plane carried, even with null. ConvertDataToCaps later
    // takes the source profile from here.
    request->plane.setProfile(profile);
    request->metadata = metadata;
}

void FileFormatBase::FinalizeSaveOptions(SmartPtr<FileSaveOptionsBase>& request, const snapshots_t& snapshots,
                                         const PixelPlane& plane) const
{
    const SnapshotInfo* picked = snapshots.Picked();
    const DocumentData* document = picked ? picked->document.get() : nullptr;
    FinalizeSaveOptions(request, plane, document ? document->Profile() : SmartPtr<CMM::cProfile>(),
                        document ? document->GetMetaData() : shared_ptr<MetaData>());
}

void FileFormatBase::ConvertDataToCaps(const SmartPtr<FileSaveOptionsBase>& request) const
{
    if (!request)
        return;
    PixelPlane& plane = request->plane;
    // A profile the codec cannot store will not be written, whatever the
    // user chose: the pixels must then be in the default profile.
    const bool keepProfile = request->ActualUsedProfile() && !request->lost.testFlag(LostProfile);
    // Conversion can be needed with nothing lost: if the image has a profile and the user chose
    // not to embed it, the pixels still have to move to the default profile. A loss of alpha alone
    // does not count here, as the last step handles it.
    const bool needed = (request->lost & (LostColorSpace | LostChannelType | LostProfile)) ||
                        (request->HaveProfile() && !keepProfile);
    if (needed) {
        const ChannelSet sourceSet = plane.channelSet(kColorAndExtra);
        const auto sourceType = static_cast<ChannelType>(plane.colorChannelType());
        ChannelSet targetSet = TrueChannelSet(sourceSet);
        // Alpha follows the source whatever TrueChannelSet answered. It has to survive the
        // conversion so that UniteWithWhite can still blend with it.
        if (sourceSet.hasChannel(Channel_Alpha))
            targetSet.addChannel(Channel_Alpha);
        else
            targetSet.removeChannel(Channel_Alpha);
        PixelPlane target(targetSet, TrueChannelType(sourceType), plane.size(), nullptr);
        const SmartPtr<CMM::cProcessing> converter =
            GetProcessingCMM(plane.pixelFormat(Filter_Color), plane.profile(), target.pixelFormat(Filter_Color), nullptr);
        const bool spaceChanges = sourceSet.colorSpace() != targetSet.colorSpace();
        const Detail::PointT<int> origin(0, 0);
        // A kept profile in an unchanged colour space skips the colour conversion, so a mere
        // change of channel type does not touch the colours' meaning.
        if (converter && (!keepProfile || spaceChanges)) {
            // Into the target space's default profile. A kept profile of
            // another colour space cannot describe the converted pixels, so
            // nothing is embedded then.
            copy(target, plane, converter.get(), plane.rect(), origin);
            // The converter was built from the colour channels' formats only, so alpha needs a
            // copy of its own.
            if (targetSet.hasChannel(Channel_Alpha))
                copy(target, plane, ChannelSet(1, Channel_Alpha), plane.rect(), origin);
            if (spaceChanges)
                request->SetUsedProfile(false);
        } else if (spaceChanges) {
            throw FileFormatError(FileFormatText("Unsupported color space!"));
        } else {
            // Reached only when the colour space stays the same. The pixels keep their profile,
            // which must be handed over because the target was created without one.
            copy(target, plane, sourceSet & targetSet, plane.rect(), origin);
            target.setProfile(plane.profile());
        }
        // `plane` refers to the request's own plane, so the swap puts the result into the request;
        // the former pixels go with `target` at the end of the block.
        plane.swap(target);
    }
    // Last, so that the blending sees the converted pixels, and outside the block above, so that
    // it also runs when no conversion was needed.
    if (request->lost.testFlag(LostAlpha))
        UniteWithWhite(plane);
}

bool FileFormatBase::LoadData(QIODevice* device, snapshots_t& snapshots, ProgressData* progress) const
{
    shared_ptr<MetaData> metadata(new MetaData);
    PixelPlane plane;
    SmartPtr<CMM::cProfile> profile;
    QImage thumbnail;
    // A failure returns before `snapshots` is touched, so another codec can be tried on the same
    // list.
    if (!LoadPlane(device, plane, profile, metadata, &thumbnail, progress))
        return false;

    shared_ptr<DocumentData> document(new DocumentData);
    DocumentData* doc = document.rw();
    // Set, type and size come from the loaded plane and must be in place before the layer is
    // built, which takes its blend channels from the document.
    doc->SetChannelSet(plane.channelSet(Filter_Color | Filter_Extra | Filter_User));
    doc->SetChannelType(static_cast<ChannelType>(plane.colorChannelType()));
    doc->SetSize(plane.size());
    doc->SetProfile(profile);
    doc->SetMetaData(metadata);

    auto* raster = new RasterLayer;
    // The shared pointer owns the layer from here on; `raster` stays only as a typed way to its
    // members.
    shared_ptr<Layer> layer(raster);
    raster->SetName(QStringLiteral("Layer 1"));
    raster->SetBlendChannels(doc->ChannelSet());
    raster->plane = SmartPtr<PixelPlane>(new PixelPlane(plane));
    SharedPtr<DataChannel> mask(new DataChannel(plane.size(), Type_8bit));
    // The device is not rewound after LoadPlane, so a codec with a mask must find its own
    // position. The mask is attached only on true; otherwise the new channel is dropped.
    if (LoadMask(device, mask))
        raster->mask = mask;
    raster->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
    const unsigned id = doc->internalAddLayer(layer, 0, 0, InsertAbove);
    doc->SetActiveLayer(id);
    if (!thumbnail.isNull()) {
        doc->UpdateThumbnail(0, thumbnail, false);
        doc->UpdateThumbnail(id, thumbnail, false);
    }
    // Added as the last step, once the document is complete, and appended: existing entries stay.
    snapshots.list.emplace_back(document, QString());
    return true;
}

bool FileFormatBase::LoadThumbnail(QIODevice*, QImage&, unsigned, ProgressData*) const
{
    // This text matters to the caller: FileFormatManager::TryCodecs goes on to the next codec only
    // when the error contains it.
    errorText = BadFileFormatText();
    return false;
}

bool FileFormatBase::LoadMask(QIODevice*, SharedPtr<DataChannel>&) const
{
    return false;
}

} // namespace Tavil::Document::FileFormat
