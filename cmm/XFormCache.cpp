// The transform cache: lookups, default settings, profile changes, clean-up.

#include "cmm/XFormCache.h"

#include "cmm/ManagerLock.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <unordered_map>

namespace Tavil::DataStorage {

namespace {

CMM::cXForm::ptr_t build(const sXFormCacheEntry& entry)
{
    return CMM::cXForm::ptr_t(new CMM::cXForm(entry.inputProfile.get(), entry.inputCode, entry.outputProfile.get(),
                                              entry.outputCode, entry.intent, entry.flags, entry.proofProfile.get(),
                                              entry.proofingIntent));
}

/// The proofing intent takes part only when there is a proof profile.
bool answers(const sXFormCacheEntry& entry, const sXFormCacheEntry& request)
{
    return entry.inputProfile == request.inputProfile && entry.inputCode == request.inputCode
        && entry.outputProfile == request.outputProfile && entry.outputCode == request.outputCode
        && entry.defaultsMask == request.defaultsMask && entry.intent == request.intent
        && entry.flags == request.flags && entry.proofProfile == request.proofProfile
        && (!request.proofProfile || entry.proofingIntent == request.proofingIntent);
}

bool sameKind(const CMM::cProfile& a, const CMM::cProfile& b)
{
    return a.GetDeviceClass() == b.GetDeviceClass() && a.GetColorSpace() == b.GetColorSpace();
}

} // namespace

cManagerCMM_XForm::cManagerCMM_XForm(cManagerCMM_Profile* registry)
{
    // Brings the locks to life before the cache, so that they outlive it.
    ManagerCMM_NotificationLock();
    ManagerCMM_DataLock();
    // The slot locks for itself, so it may run on whichever thread changed
    // the registry: a queued call would wait for an event loop that a worker
    // thread does not have.
    if (registry)
        connect(registry, &cManagerCMM_Profile::ProfileChanged, this, &cManagerCMM_XForm::ProfileChanged,
                Qt::DirectConnection);
}

// QObject's destructor removes the connection from the registry.
cManagerCMM_XForm::~cManagerCMM_XForm() = default;

CMM::cXForm::ptr_t cManagerCMM_XForm::Get(const CMM::cProfile::ptr_t& inputProfile, uint32_t inputCode,
                                          const CMM::cProfile::ptr_t& outputProfile, uint32_t outputCode,
                                          const CMM::cProfile::ptr_t& proofProfile, icRenderingIntent intent,
                                          icRenderingIntent proofingIntent, CMM::XFormFlags flags) const
{
    if (!proofProfile)
        proofingIntent = DefaultIntent;

    std::lock_guard lock(ManagerCMM_DataLock());
    sXFormCacheEntry request{nullptr, inputProfile, inputCode, outputProfile, outputCode, proofProfile, 0,
                             intent, proofingIntent, flags};
    if (intent == DefaultIntent) {
        request.intent = m_defaultIntent;
        request.defaultsMask |= XFormDefault_Intent;
    }
    if (proofingIntent == DefaultIntent) {
        request.proofingIntent = m_defaultProofingIntent;
        request.defaultsMask |= XFormDefault_ProofingIntent;
    }
    if (flags == DefaultFlags()) {
        request.flags = m_defaultFlags;
        request.defaultsMask |= XFormDefault_Flags;
    }

    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&request](const sXFormCacheEntry& entry) { return answers(entry, request); });
    if (found != m_entries.end())
        return found->transform;

    request.transform = build(request);
    if (!request.transform->IsValid())
        return nullptr;
    DropUnreachable();
    m_entries.push_back(request);
    return request.transform;
}

void cManagerCMM_XForm::DropUnreachable() const
{
    // Profiles compare as objects: one that only the cache still holds can
    // never be asked for again. Every opened file brings a profile object of
    // its own, so without this each picture read (the file dialog reads
    // whole folders) would leave its transform and tables here for good.
    std::unordered_map<const CMM::cProfile*, int32_t> cacheHeld;
    const auto profilesOf = [](const sXFormCacheEntry& entry) {
        return std::array<const CMM::cProfile*, 3>{entry.inputProfile.get(), entry.outputProfile.get(),
                                                    entry.proofProfile.get()};
    };
    for (const sXFormCacheEntry& entry : m_entries)
        for (const CMM::cProfile* profile : profilesOf(entry))
            if (profile)
                ++cacheHeld[profile];
    // Counts seen here stay: references are taken from the cache's own
    // handles only under the lock, and transforms do not hand out profiles.
    std::erase_if(m_entries, [&](const sXFormCacheEntry& entry) {
        if (entry.transform && entry.transform->refCount() > 1)
            return false;
        for (const CMM::cProfile* profile : profilesOf(entry))
            if (profile && profile->refCount() <= cacheHeld[profile])
                return true;
        return false;
    });
}

template <class Setting>
void cManagerCMM_XForm::changeDefault(Setting& current, Setting value, eXFormDefault bit,
                                      Setting sXFormCacheEntry::*field, Setting (CMM::cXForm::*builtWith)() const)
{
    std::lock_guard order(ManagerCMM_NotificationLock());
    Changes changes;
    {
        std::lock_guard lock(ManagerCMM_DataLock());
        if (current == value)
            return;
        current = value;
        for (sXFormCacheEntry& entry : m_entries) {
            if (!(entry.defaultsMask & bit) || (bit == XFormDefault_ProofingIntent && !entry.proofProfile))
                continue;
            entry.*field = value;
            if (entry.transform && ((*entry.transform).*builtWith)() != value) {
                CMM::cXForm::ptr_t previous = entry.transform;
                entry.transform = build(entry);
                changes.emplace_back(entry.transform, previous);
            }
        }
    }
    emitChanges(changes);
}

void cManagerCMM_XForm::SetDefaultIntent(icRenderingIntent intent)
{
    changeDefault(m_defaultIntent, intent, XFormDefault_Intent, &sXFormCacheEntry::intent, &CMM::cXForm::GetIntent);
}

void cManagerCMM_XForm::SetDefaultProofingIntent(icRenderingIntent intent)
{
    changeDefault(m_defaultProofingIntent, intent, XFormDefault_ProofingIntent, &sXFormCacheEntry::proofingIntent,
                  &CMM::cXForm::GetProofingIntent);
}

void cManagerCMM_XForm::SetDefaultFlags(CMM::XFormFlags flags)
{
    changeDefault(m_defaultFlags, flags, XFormDefault_Flags, &sXFormCacheEntry::flags, &CMM::cXForm::GetFlags);
}

icRenderingIntent cManagerCMM_XForm::GetDefaultIntent() const
{
    std::lock_guard lock(ManagerCMM_DataLock());
    return m_defaultIntent;
}

icRenderingIntent cManagerCMM_XForm::GetDefaultProofingIntent() const
{
    std::lock_guard lock(ManagerCMM_DataLock());
    return m_defaultProofingIntent;
}

CMM::XFormFlags cManagerCMM_XForm::GetDefaultFlags() const
{
    std::lock_guard lock(ManagerCMM_DataLock());
    return m_defaultFlags;
}

size_t cManagerCMM_XForm::Count() const
{
    std::lock_guard lock(ManagerCMM_DataLock());
    return m_entries.size();
}

void cManagerCMM_XForm::ProfileChanged(CMM::cProfile::ptr_t rNewProfile, CMM::cProfile::ptr_t rOldProfile)
{
    std::lock_guard order(ManagerCMM_NotificationLock());
    Changes changes;
    {
        std::lock_guard lock(ManagerCMM_DataLock());
        for (sXFormCacheEntry& entry : m_entries) {
            if (!rNewProfile) {
                // A removed name may have been used anywhere: every entry
                // goes, and the following clean-up removes them all.
                changes.emplace_back(nullptr, entry.transform);
                entry.transform = nullptr;
                continue;
            }
            struct Role {
                CMM::cProfile::ptr_t* profile;
                const char* nullMessage;
            };
            const Role roles[] = {
                {&entry.inputProfile, "fnXForm_Profiles: input profile is null\n"},
                {&entry.outputProfile, "fnXForm_Profiles: output profile is null\n"},
                {&entry.proofProfile, "fnXForm_Profiles: proofing profile is null\n"},
            };
            CMM::cProfile::ptr_t replaced[3] = {entry.inputProfile, entry.outputProfile, entry.proofProfile};
            bool matched = false, compatible = true, nullRole = false;
            for (int i = 0; i < 3 && !nullRole; ++i) {
                const CMM::cProfile::ptr_t& profile = *roles[i].profile;
                if (profile != rOldProfile)
                    continue;
                matched = true;
                if (!profile) {
                    qCritical("%s", roles[i].nullMessage);
                    nullRole = true;
                } else if (sameKind(*rNewProfile, *profile)) {
                    replaced[i] = rNewProfile;
                } else {
                    compatible = false;
                }
            }
            if (!matched || nullRole)
                continue;
            CMM::cXForm::ptr_t previous = entry.transform;
            if (compatible) {
                entry.inputProfile = replaced[0];
                entry.outputProfile = replaced[1];
                entry.proofProfile = replaced[2];
                // Kept even when invalid: users of a transform check it.
                entry.transform = build(entry);
            } else {
                entry.transform = nullptr;
            }
            changes.emplace_back(entry.transform, previous);
        }
    }
    emitChanges(changes);
    Cleanup();
}

void cManagerCMM_XForm::emitChanges(Changes& changes)
{
    for (const auto& [rebuilt, previous] : changes)
        emit XFormChanged(rebuilt, previous);
    // Without our references the clean-up that follows sees who else holds
    // the rebuilt transforms.
    changes.clear();
}

void cManagerCMM_XForm::Cleanup()
{
    std::lock_guard lock(ManagerCMM_DataLock());
    // A new reference is only taken through Get, which waits for the lock:
    // a count of 1 seen here stays 1.
    std::erase_if(m_entries, [](const sXFormCacheEntry& entry) {
        return !entry.transform || entry.transform->refCount() <= 1;
    });
}

cManagerCMM_XForm* ManagerCMM_XForm()
{
    // The registry is complete before the cache is, so it is destroyed after
    // it at exit.
    static cManagerCMM_XForm cache(ManagerCMM_Profile());
    return &cache;
}

} // namespace Tavil::DataStorage
