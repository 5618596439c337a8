/*
 * Supplies textures with texels of an image pyramid in the monitor's colours. InitData picks the
 * texel layout and one of three routes: read the pyramid as it is, read a converted copy, or read
 * through a converted palette. GetData then follows that route and converts only what is still
 * marked dirty. SourcePartialDirty and SwapXForm merely mark work, which the next GetData carries
 * out. When the transform cache replaces a transform, the watch swaps it into the entries that
 * used it and announces their pyramids.
 */
#include "view/DisplayCache.h"

#include "cmm/ProfileRegistry.h"
#include "cmm/XFormCache.h"
#include "colorconv/ConverterSelection.h"
#include "colorconv/PixelFormatCode.h"
#include "core/InterleavedAccess.h"

#include <algorithm>

namespace Tavil::GPU {

using namespace DataStorage;

namespace {

PixelFormat format8(std::initializer_list<Channel> ids)
{
    PixelFormat format;
    for (Channel id : ids)
        format.addChannel(id, Type_8bit);
    return format;
}

} // namespace

// ---- entry ------------------------------------------------------------

sCacheEntry::sCacheEntry(const DataPyramid* source, const ProfilePtr& monitorProfile) : pyramid(source)
{
    // Starts at change id 0, so SourcePartialDirty has no effect until it is given another id.
    InitData(0, monitorProfile);
}

// The order matters: the pixel codes decide whether a transform can exist, and the converter
// obtained from it decides the mode.
void sCacheEntry::InitData(int id, const ProfilePtr& monitorProfile)
{
    changeId = id;
    const PixelFormat format = pyramid->pixelFormat(Filter_Color | Filter_Extra);
    const ChannelSet set = format.channels();
    const bool alpha = set.hasChannel(Channel_Alpha) || set.hasChannel(Channel_Mask);
    const ColorSpace space = set.colorSpace();
    textureFormat = TexFmt_None;
    imagePF = 0;
    displayPF = 0;
    if (pyramid->levelCount() > 0) {
        if (space == ColorSpace_None && format.count() == 1 && alpha) {
            // A lone alpha or mask channel has no colour to convert: imagePF stays 0, which rules
            // out a transform below and leaves mode 0.
            textureFormat = TexFmt_A8;
            outFormat = cacheFormat = format8({format.id(0)});
        } else if (space == ColorSpace_Gray) {
            textureFormat = alpha ? TexFmt_L8A8 : TexFmt_L8;
            displayPF = alpha ? CMM::PF::BGRA8 : CMM::PF::BGR8;
            // The display layout is BGR or BGRA, but a gray texel keeps one colour byte. Skipping
            // the first two bytes lines this format up with displayPF and lets red stand for gray.
            outFormat = alpha ? format8({Channel_None, Channel_None, Channel_Red, Channel_Alpha})
                              : format8({Channel_None, Channel_None, Channel_Red});
            cacheFormat = alpha ? format8({Channel_Gray, Channel_Alpha}) : format8({Channel_Gray});
        } else if (space == ColorSpace_RGB || space == ColorSpace_CMYK || space == ColorSpace_Lab) {
            textureFormat = alpha ? TexFmt_BGRA8 : TexFmt_BGRX8;
            displayPF = alpha ? CMM::PF::BGRA8 : CMM::PF::BGR8;
            outFormat = alpha ? format8({Channel_Blue, Channel_Green, Channel_Red, Channel_Alpha})
                              : format8({Channel_Blue, Channel_Green, Channel_Red});
            // BGRX texels take four bytes while displayPF has three, so the copy's format carries
            // a skipped fourth channel.
            cacheFormat = alpha ? outFormat : format8({Channel_Blue, Channel_Green, Channel_Red, Channel_None});
        } else if (space == ColorSpace_Indexed) {
            textureFormat = TexFmt_BGRA8;
            displayPF = PixelFormat2CMM_PF(PixelFormat::qrgbaFormat());
            outFormat = cacheFormat = format;
        }
        if (textureFormat != TexFmt_None && textureFormat != TexFmt_A8) {
            // For indexed images the palette entries are converted, not the indices, so the input
            // code is that of the entries.
            imagePF = space == ColorSpace_Indexed ? displayPF : PixelFormat2CMM_PF(format);
            if (imagePF == 0)
                textureFormat = TexFmt_None;
        }
    }
    if (textureFormat == TexFmt_None) {
        // The entry may have been usable before this call, so its old copy and transform are
        // dropped; GetData returns false until a later InitData finds a usable format.
        mode = 0;
        cache.Clear();
        displayPF = 0;
        cacheFormat.clear();
        xform.reset();
        processing.reset();
        qCritical("Unsupported channel set format\n");
        return;
    }

    // CMYK and Lab pixels read "directly" would fill the BGR texels with
    // nothing: without a profile of their own they are in the registry's
    // default profile of their space.
    ProfilePtr imageProfile = pyramid->profile();
    if (!imageProfile && (space == ColorSpace_CMYK || space == ColorSpace_Lab))
        imageProfile = ManagerCMM_Profile()->GetDefault(space);
    // Profiles are compared by pointer, so two separate objects with equal content still go
    // through the transform cache.
    if (imagePF != 0 && imageProfile && monitorProfile && imageProfile.get() != monitorProfile.get()) {
        CMM::cXForm::ptr_t transform = ManagerCMM_XForm()->Get(
            imageProfile, imagePF, monitorProfile, displayPF, CMM::cProfile::ptr_t(), cManagerCMM_XForm::DefaultIntent,
            cManagerCMM_XForm::DefaultIntent, cManagerCMM_XForm::DefaultFlags());
        if (transform.get() != xform.get()) {
            xform = transform;
            processing = GetXFormForTextures(transform.get());
        }
    } else if (xform) {
        xform.reset();
        processing.reset();
    }
    if (processing && textureFormat != TexFmt_None) {
        if (!pyramid->palette()) {
            mode = 1;
            paletteDirty = false;
            // A copy of the right size and channels keeps its planes and is only marked dirty.
            // Skipped channels are left out of the comparison, so BGRX padding does not force a
            // new Init.
            if (cache.size() == pyramid->size()
                && cache.channelSet(Filter_Color | Filter_Extra) == cacheFormat.withoutSkips().channels())
                cache.SetDirty();
            else
                cache.Init(cacheFormat, pyramid->size());
        } else {
            mode = 2;
            paletteDirty = true;
            cache.Clear();
        }
    } else {
        mode = 0;
        paletteDirty = false;
        cache.Clear();
    }
}

bool sCacheEntry::GetData(int level, const Detail::RectT<int>& rect, void* destination, unsigned pitch)
{
    if (textureFormat == TexFmt_None || level < 0 || level >= pyramid->levelCount())
        return false;
    const PyramidLevel& source = pyramid->Level(level);
    if (mode == 1 && level < cache.levelCount()) {
        cache.Validate(*pyramid, level, rect, cacheFormat, outFormat, processing.get());
        getData(cache.Level(level).plane, rect, destination, pitch, cacheFormat);
    } else if (mode == 2) {
        // Runs once after InitData or SwapXForm sets the flag; later calls reuse the converted
        // palette. The entry count must not exceed kMaxEntries, the size of the buffer.
        if (paletteDirty) {
            paletteDirty = false;
            const DataPalette& own = *pyramid->palette();
            palette.setRgbCount(own.rgbCount());
            palette.setSmooth(own.isSmooth());
            std::uint32_t converted[DataPalette::kMaxEntries] = {};
            processing->Do(own.entries(), converted, static_cast<int>(own.rgbCount()));
            for (unsigned i = 0; i < own.rgbCount(); ++i)
                palette.setRgb(i, converted[i]);
        }
        getData(source, rect, destination, pitch, palette);
    } else if (pyramid->palette()) {
        getData(source, rect, destination, pitch, *pyramid->palette());
    } else {
        getData(source, rect, destination, pitch, cacheFormat);
    }
    return true;
}

// Several users of a shared entry may report the same change; the id check turns the repeats into
// no-ops. Modes 0 and 2 hold no copied pixels, so they have nothing to mark.
void sCacheEntry::SourcePartialDirty(int id)
{
    if (id == changeId)
        return;
    changeId = id;
    if (mode == 1)
        cache.SetDirty(pyramid->changedRegion());
}

void sCacheEntry::SwapXForm(const CMM::cXForm::ptr_t& newXForm)
{
    xform = newXForm;
    processing = GetXFormForTextures(newXForm.get());
    if (!processing) {
        mode = 0;
        cache.Clear();
    } else if (mode == 1) {
        // Size and format still fit; only the converted colours are stale, so marking is enough.
        cache.SetDirty();
    } else if (mode == 2) {
        paletteDirty = true;
    }
}

std::vector<CacheEntryPtr>& cacheEntryListInstance()
{
    static std::vector<CacheEntryPtr> list;
    return list;
}

CacheEntryPtr findCacheEntry(const DataPyramid* pyramid)
{
    for (const CacheEntryPtr& entry : cacheEntryListInstance())
        if (entry->pyramid == pyramid)
            return entry;
    return CacheEntryPtr();
}

SmartPtr<CMM::cProcessing> GetXFormForTextures(const CMM::cXForm* transform)
{
    if (!transform)
        return SmartPtr<CMM::cProcessing>();
    // The colour space sits in bits 16 to 20 of the format code.
    const unsigned space = (transform->GetInputFormat() >> 16) & 31;
    if (space != CMM::PF::SpaceLab && space != CMM::PF::SpaceGray && space != CMM::PF::SpaceRGB
        && space != CMM::PF::SpaceCMYK)
        return SmartPtr<CMM::cProcessing>();
    // The static converter of the pair is the view kernel of the 24; the
    // palette layout and images with two extras get the generic one.
    return GetXFormProcessing(CMM::cXForm::ptr_t(const_cast<CMM::cXForm*>(transform)));
}

// ---- watch of replaced transforms --------------------------------------

cDisplaySourceWatch::cDisplaySourceWatch()
{
    connect(ManagerCMM_XForm(), &cManagerCMM_XForm::XFormChanged, this, &cDisplaySourceWatch::XFormChanged);
}

cDisplaySourceWatch* cDisplaySourceWatch::instance()
{
    static cDisplaySourceWatch* watch = new cDisplaySourceWatch;
    return watch;
}

void cDisplaySourceWatch::XFormChanged(CMM::cXForm::ptr_t rNewXForm, CMM::cXForm::ptr_t rOldXForm)
{
    // Entries without a transform hold a null xform, which would match a null old transform.
    if (!rOldXForm)
        return;
    // Copied: a receiver may let go of entries meanwhile.
    const std::vector<CacheEntryPtr> entries = cacheEntryListInstance();
    for (const CacheEntryPtr& entry : entries)
        if (entry->xform.get() == rOldXForm.get()) {
            // Swapped before the signal, so a receiver that refills its textures at once gets the
            // new colours. The loop goes on because several pyramids can share one transform.
            entry->SwapXForm(rNewXForm);
            emit DisplayColorsChanged(entry->pyramid);
        }
}

} // namespace Tavil::GPU
