#pragma once
// The process-wide cache of colour transforms. Building a transform may
// precalculate a whole device-link table, so every user asks the cache: the
// same request gives the same transform object. A request is keyed by its
// profiles (as objects), pixel-format codes, intents and flags; -1 for an
// intent or the flags stands for the cache's current default, and an entry
// remembers which settings came from a default.
//
// When the profile registry replaces a named profile, the cache rebuilds
// the entries that used it and drops every transform that nobody else
// holds; holders of the previous transform keep using it. Before it adds an
// entry, it drops those that no request can reach any more: a profile of
// theirs is held by the cache alone, and so is their transform.
//
// Thread safety: every member may be called from any thread. The cache
// shares its lock with the profile registry and builds new transforms under
// it, so concurrent requests wait for one another. XFormChanged is emitted
// after that lock is released (see cmm/ManagerLock.h).

#include "cmm/ProfileRegistry.h"
#include "cmm/XForm.h"

#include <QObject>

#include <cstdint>
#include <vector>

namespace Tavil::DataStorage {

/// Bits of sXFormCacheEntry::defaultsMask.
enum eXFormDefault : uint32_t {
    XFormDefault_Intent = 1,
    XFormDefault_ProofingIntent = 2,
    XFormDefault_Flags = 4,
};

/// One cached transform with the request it answers.
struct sXFormCacheEntry {
    /// Null after a rebuild that could not keep the entry's profiles.
    CMM::cXForm::ptr_t transform;
    CMM::cProfile::ptr_t inputProfile;
    uint32_t inputCode = 0;
    CMM::cProfile::ptr_t outputProfile;
    uint32_t outputCode = 0;
    /// Null when not proofing.
    CMM::cProfile::ptr_t proofProfile;
    /// eXFormDefault bits: which settings came from the defaults.
    uint32_t defaultsMask = 0;
    icRenderingIntent intent = icPerceptual;
    icRenderingIntent proofingIntent = icPerceptual;
    CMM::XFormFlags flags;
};

class cManagerCMM_XForm : public QObject {
    Q_OBJECT

public:
    /// Intent or proofing intent "use the cache's default".
    static constexpr icRenderingIntent DefaultIntent = icRenderingIntent(0xFFFFFFFFu);
    /// Flags "use the cache's default".
    static CMM::XFormFlags DefaultFlags() { return CMM::XFormFlags::fromInt(0xFFFFFFFFu); }

    /// An empty cache that follows the profile changes of `registry`, by a
    /// direct connection (the slot takes the cache's own lock). The
    /// process-wide cache is ManagerCMM_XForm().
    explicit cManagerCMM_XForm(cManagerCMM_Profile* registry);
    ~cManagerCMM_XForm() override;

    /// The transform for a request, built and cached on the first one. A
    /// proofing intent without a proof profile counts as the default. Null
    /// when no valid transform can be built (nothing is cached then, so the
    /// next request tries again); a cached entry whose rebuild failed also
    /// gives null.
    CMM::cXForm::ptr_t Get(const CMM::cProfile::ptr_t& inputProfile, uint32_t inputCode,
                           const CMM::cProfile::ptr_t& outputProfile, uint32_t outputCode,
                           const CMM::cProfile::ptr_t& proofProfile, icRenderingIntent intent,
                           icRenderingIntent proofingIntent, CMM::XFormFlags flags) const;

    /// Change a default. Entries that took the setting from the default get
    /// the new value and, when their transform was built with another one,
    /// a new transform (XFormChanged(new, old)). The previous transform is
    /// never changed: converters may be running it on other threads.
    void SetDefaultIntent(icRenderingIntent intent);
    void SetDefaultProofingIntent(icRenderingIntent intent);
    void SetDefaultFlags(CMM::XFormFlags flags);
    icRenderingIntent GetDefaultIntent() const;
    icRenderingIntent GetDefaultProofingIntent() const;
    CMM::XFormFlags GetDefaultFlags() const;

    /// Number of cached entries.
    size_t Count() const;

signals:
    /// A cached transform was rebuilt (rNewXForm may be null) or replaced.
    void XFormChanged(Tavil::CMM::cXForm::ptr_t rNewXForm, Tavil::CMM::cXForm::ptr_t rOldXForm);

public slots:
    /// Follows a replaced (rNewProfile not null) or removed named profile,
    /// then runs Cleanup.
    void ProfileChanged(Tavil::CMM::cProfile::ptr_t rNewProfile, Tavil::CMM::cProfile::ptr_t rOldProfile);
    /// Drops entries whose transform is null or held by the cache alone.
    void Cleanup();

private:
    using Changes = std::vector<std::pair<CMM::cXForm::ptr_t, CMM::cXForm::ptr_t>>;
    template <class Setting>
    void changeDefault(Setting& current, Setting value, eXFormDefault bit, Setting sXFormCacheEntry::*field,
                       Setting (CMM::cXForm::*builtWith)() const);
    void emitChanges(Changes& changes);
    /// Lock held.
    void DropUnreachable() const;

    mutable std::vector<sXFormCacheEntry> m_entries;
    icRenderingIntent m_defaultIntent = icPerceptual;
    icRenderingIntent m_defaultProofingIntent = icAbsoluteColorimetric;
    CMM::XFormFlags m_defaultFlags;
};

/// The process-wide cache, created (after the registry) on the first call;
/// destroyed at exit before the registry.
cManagerCMM_XForm* ManagerCMM_XForm();

} // namespace Tavil::DataStorage
