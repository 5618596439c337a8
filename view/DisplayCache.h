#pragma once
// The display source of a pyramid: turns rectangles of its levels into
// texels in the monitor's colours. One entry per pyramid, shared by every
// texture grid that shows it; when a colour transform is needed it keeps a
// display-colour copy converted tile by tile only where textures ask.
//
// GUI thread only (the grids run in the paint path); the entry list is not
// locked. The transform cache may announce replaced transforms from any
// thread; the entries follow in the GUI thread.

#include "cmm/Profile.h"
#include "cmm/XForm.h"
#include "colorconv/Processing.h"
#include "core/DataPalette.h"
#include "core/DataPyramid.h"
#include "core/PixelFormat.h"
#include "core/PixelPlane.h"
#include "core/RefCounted.h"
#include "core/Region.h"
#include "core/SmartPtr.h"
#include "view/TexFormat.h"

#include <QObject>

#include <vector>

namespace Tavil::GPU {

class CMM_CachePyramid;

/// One level of the display-colour copy.
class CMM_CachePyramidLevel {
public:
    void Init(CMM_CachePyramid* owner, int index, const DataStorage::PixelFormat& format,
              const Detail::SizeT<int>& size);
    /// Converts (or reduces from the finer level) the dirty part of `rect`.
    void Validate(const DataStorage::DataPyramid& pyramid, const Detail::RectT<int>& rect,
                  const DataStorage::PixelFormat& sourceFormat, const DataStorage::PixelFormat& cacheFormat,
                  const DataStorage::PixelFormat& outFormat, const CMM::cProcessing* converter);

    Detail::tRegion<int> dirty;
    DataStorage::PixelPlane plane;
    int index = -1;
    CMM_CachePyramid* owner = nullptr;

private:
    void convertTile(const DataStorage::DataPyramid& pyramid, const Detail::RectT<int>& area, int tile,
                     const DataStorage::PixelFormat& sourceFormat, const DataStorage::PixelFormat& cacheFormat,
                     const DataStorage::PixelFormat& outFormat, const CMM::cProcessing* converter);
};

class CMM_CachePyramid {
public:
    /// One level per pyramid level (at least one), all wholly dirty; an
    /// empty size empties the copy.
    void Init(const DataStorage::PixelFormat& format, const Detail::SizeT<int>& size);
    void Clear() { m_levels.clear(); }
    /// Everything dirty.
    void SetDirty();
    /// A level-0 region dirty at level 0 and, widened to 64-texel tiles, at
    /// every coarser level.
    void SetDirty(const Detail::tRegion<int>& region);
    void Validate(const DataStorage::DataPyramid& pyramid, int level, const Detail::RectT<int>& rect,
                  const DataStorage::PixelFormat& cacheFormat, const DataStorage::PixelFormat& outFormat,
                  const CMM::cProcessing* converter);
    int levelCount() const { return static_cast<int>(m_levels.size()); }
    CMM_CachePyramidLevel& Level(int i) { return m_levels[static_cast<std::size_t>(i)]; }
    const CMM_CachePyramidLevel& Level(int i) const { return m_levels[static_cast<std::size_t>(i)]; }
    Detail::SizeT<int> size() const;
    DataStorage::ChannelSet channelSet(DataStorage::ChannelFilter filter) const;

private:
    std::vector<CMM_CachePyramidLevel> m_levels;
};

/// The display source of one pyramid.
struct sCacheEntry : public RefCounted<MultiThreadedLocks> {
    using ProfilePtr = SmartPtr<CMM::cProfile>;

    sCacheEntry(const DataStorage::DataPyramid* pyramid, const ProfilePtr& monitorProfile);

    /// Recomputes formats, transform, converter and mode from the
    /// pyramid's current format, profile and palette.
    void InitData(int changeId, const ProfilePtr& monitorProfile);
    /// The rectangle of a level as texels of cacheFormat; false (nothing
    /// written) for a pyramid the textures cannot show.
    bool GetData(int level, const Detail::RectT<int>& rect, void* destination, unsigned pitch);
    /// Applies the pyramid's pending changed region once per change id.
    void SourcePartialDirty(int changeId);
    /// Follows a transform the transform cache replaced.
    void SwapXForm(const CMM::cXForm::ptr_t& newXForm);

    const DataStorage::DataPyramid* pyramid;
    eTexFormat textureFormat = TexFmt_None;
    DataStorage::PixelFormat cacheFormat;
    DataStorage::PixelFormat outFormat;
    unsigned imagePF = 0;
    unsigned displayPF = 0;
    CMM::cXForm::ptr_t xform;
    SmartPtr<CMM::cProcessing> processing;
    /// 0 read the pyramid, 1 read the display-colour copy, 2 read through
    /// the converted palette.
    int mode = 0;
    int changeId = 0;
    CMM_CachePyramid cache;
    DataStorage::DataPalette palette;
    bool paletteDirty = false;
};

using CacheEntryPtr = SmartPtr<sCacheEntry>;

/// The process-wide list of display sources. GUI thread only, unlocked:
/// grids read it in the paint path.
std::vector<CacheEntryPtr>& cacheEntryListInstance();
/// The entry of a pyramid in the list; null when none.
CacheEntryPtr findCacheEntry(const DataStorage::DataPyramid* pyramid);

/// The view's converter for a transform into a display layout; null for a
/// null transform or one no converter serves.
SmartPtr<CMM::cProcessing> GetXFormForTextures(const CMM::cXForm* transform);

/// Watches the transform cache for transforms replaced under a changed
/// default and hands each display source its new one; then tells the
/// viewports which pyramids must be redrawn. One per process, made by the
/// first instance() call (GUI thread) and kept until exit; queued signals
/// bring announcements from other threads to it.
class cDisplaySourceWatch : public QObject {
    Q_OBJECT

public:
    static cDisplaySourceWatch* instance();

signals:
    /// The display colours of a pyramid changed: its textures must be
    /// refilled.
    void DisplayColorsChanged(const Tavil::DataStorage::DataPyramid* pyramid);

private slots:
    void XFormChanged(Tavil::CMM::cXForm::ptr_t rNewXForm, Tavil::CMM::cXForm::ptr_t rOldXForm);

private:
    cDisplaySourceWatch();
};

} // namespace Tavil::GPU
