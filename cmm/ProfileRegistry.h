#pragma once
// The process-wide registry of colour profiles by name:
//   "*sRGB", "*XYZ", "*CMYK", "*Lab", "*LabD65", "*Gray22"  built-in profiles
//   "*SCREEN0"                                            the monitor profile
//   any other name                                        an ICC file path,
//                                                          loaded once, shared
// Names beginning with "*" are never loaded from files. Profiles compare by
// object identity: the registry hands out the same object for a name until
// that name is registered anew.
//
// Thread safety: every member may be called from any thread. The registry
// shares one recursive lock with the transform cache; ProfileChanged is
// emitted after that lock is released (see cmm/ManagerLock.h), in the order
// of the changes, on the thread that made the change.

#include "cmm/ColorTypes.h"
#include "cmm/Profile.h"
#include "cmm/XForm.h"
#include "core/Channel.h"

#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <map>

class QWidget;

namespace Tavil::DataStorage {

/// One named profile.
struct sProfileCacheEntry {
    QString name;
    CMM::cProfile::ptr_t profile;
    /// Made by Register (a named profile) rather than by loading a file.
    bool constant = false;
};

class cManagerCMM_Profile : public QObject {
    Q_OBJECT

public:
    /// An empty registry. The process-wide one is ManagerCMM_Profile().
    cManagerCMM_Profile();
    ~cManagerCMM_Profile() override;

    /// The profile of a name: a registered entry; for an unregistered
    /// "*SCREEN<n>" (n not 0) the "*SCREEN0" profile; for another unknown
    /// "*" name null with a critical diagnostic; else the file at that path,
    /// loaded on the first request (null when it cannot be loaded, and
    /// tried again on the next). An empty name gives null.
    CMM::cProfile::ptr_t Get(const QString& name) const;
    /// The monitor profile of the screen that shows `widget`.
    CMM::cProfile::ptr_t Get(const QWidget* widget) const;
    /// The built-in profile of a colour space; null for none.
    CMM::cProfile::ptr_t GetDefault(ColorSpace space) const;

    /// "*SCREEN<n>" for the screen that shows `widget`; the primary screen
    /// when it shows on none (or `widget` is null).
    QString ProfileName(const QWidget* widget) const;
    /// "*Gray22", "*sRGB" (RGB and Indexed), "*CMYK", "*Lab"; empty for
    /// other values.
    QString ProfileName(ColorSpace space) const;

    /// Names `profile` (may be null). A new name emits nothing; replacing
    /// another object emits ProfileChanged(new, old); the same object again
    /// does nothing.
    void Register(const char* name, const CMM::cProfile::ptr_t& profile);
    /// Removes a name and emits ProfileChanged(null, old); an unknown name
    /// does nothing.
    void Unregister(const char* name);

    /// Stored for callers that keep a folder with the registry; lookups do
    /// not use it.
    void SetWorkingPath(const QString& path);
    QString WorkingPath() const;

signals:
    /// A named profile was replaced (rNewProfile not null) or removed.
    void ProfileChanged(Tavil::CMM::cProfile::ptr_t rNewProfile, Tavil::CMM::cProfile::ptr_t rOldProfile);

public slots:
    /// Drops file entries whose profile nobody else holds. Named entries
    /// stay.
    void Cleanup();
    /// Takes up a changed monitor profile (RegisterScreensProfile).
    void NotifyDisplayChanged();

private:
    CMM::cProfile::ptr_t getLocked(const QString& name) const;

    /// Ordered by name (QString order: UTF-16 code units, case-sensitive).
    mutable std::map<QString, sProfileCacheEntry> m_entries;
    QString m_workingPath;
};

/// The process-wide registry, created with the built-in profiles and the
/// monitor profile on the first call; destroyed at exit.
cManagerCMM_Profile* ManagerCMM_Profile();

/// Registers the built-in profiles ("*sRGB", "*XYZ", "*CMYK", "*Lab",
/// "*LabD65", "*Gray22") and the monitor profile.
void RegisterBuiltInProfiles(cManagerCMM_Profile& registry);

/// Registers the monitor profile of display 0 as "*SCREEN0", or the
/// "*sRGB" profile when the display publishes none or an unreadable one.
void RegisterScreensProfile(cManagerCMM_Profile& registry);
/// The same with the display's profile bytes given (empty: none).
void RegisterScreensProfile(cManagerCMM_Profile& registry, const QByteArray& monitorProfile);

} // namespace Tavil::DataStorage

Q_DECLARE_METATYPE(Tavil::CMM::sCIELab)
Q_DECLARE_METATYPE(Tavil::CMM::cProfile::ptr_t)
Q_DECLARE_METATYPE(Tavil::CMM::cXForm::ptr_t)
