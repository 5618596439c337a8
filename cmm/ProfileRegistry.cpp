// The profile registry: lookups, registration, clean-up and the names of
// screens and colour spaces.

#include "cmm/ProfileRegistry.h"

#include "cmm/ManagerLock.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtGlobal>

namespace Tavil::DataStorage {

namespace {

// Plain constants: the registry may be asked for during static
// initialisation of other files.
constexpr QLatin1String ScreenPrefix("*SCREEN");
// getLocked sends other screen names here. The character at index 7 of this one is '0', so when
// its entry is missing too, the lookup ends in the diagnostic instead of calling itself forever.
constexpr QLatin1String Screen0("*SCREEN0");

} // namespace

cManagerCMM_Profile::cManagerCMM_Profile()
{
    // Brings both locks to life before the registry, so that they outlive
    // the process-wide registry at exit.
    ManagerCMM_NotificationLock();
    ManagerCMM_DataLock();
}

cManagerCMM_Profile::~cManagerCMM_Profile() = default;

CMM::cProfile::ptr_t cManagerCMM_Profile::Get(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    std::lock_guard lock(ManagerCMM_DataLock());
    return getLocked(name);
}

// The caller must hold the data lock, since even this const lookup can change the mutable map by
// adding a file it has just loaded.
CMM::cProfile::ptr_t cManagerCMM_Profile::getLocked(const QString& name) const
{
    const auto found = m_entries.find(name);
    if (found != m_entries.end())
        return found->second.profile;

    // In "*SCREEN2" the character at index 7 is '2', so the lookup goes on with screen 0. The size
    // test comes first because a bare "*SCREEN" has 7 characters and no index 7.
    if (name.startsWith(QLatin1Char('*'))) {
        // Every screen without a profile of its own shows in the colours of
        // screen 0.
        if (name.contains(ScreenPrefix) && (name.size() < 8 || name.at(7) != QLatin1Char('0')))
            return getLocked(QString(Screen0));
        qCritical("%s", qPrintable(QStringLiteral("Constant profile %1 not found\n").arg(name)));
        return nullptr;
    }

    CMM::cProfile::ptr_t profile(new CMM::cProfile);
    if (!profile->Load(name))
        return nullptr;
    m_entries.emplace(name, sProfileCacheEntry{name, profile, false});
    return profile;
}

CMM::cProfile::ptr_t cManagerCMM_Profile::Get(const QWidget* widget) const
{
    return Get(ProfileName(widget));
}

CMM::cProfile::ptr_t cManagerCMM_Profile::GetDefault(ColorSpace space) const
{
    return Get(ProfileName(space));
}

QString cManagerCMM_Profile::ProfileName(const QWidget* widget) const
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    // A null widget and a screen outside the list both give -1, which leads to the primary screen.
    // With no screens at all, the second search gives -1 too and the number becomes 0.
    qsizetype number = widget ? screens.indexOf(widget->screen()) : -1;
    if (number < 0)
        number = screens.indexOf(QGuiApplication::primaryScreen());
    if (number < 0)
        number = 0;
    return QString(ScreenPrefix) + QString::number(number);
}

QString cManagerCMM_Profile::ProfileName(ColorSpace space) const
{
    switch (space) {
    case ColorSpace_Gray:
        return QStringLiteral("*Gray22");
    case ColorSpace_RGB:
    case ColorSpace_Indexed:
        return QStringLiteral("*sRGB");
    case ColorSpace_CMYK:
        return QStringLiteral("*CMYK");
    case ColorSpace_Lab:
        return QStringLiteral("*Lab");
    default:
        return QString();
    }
}

void cManagerCMM_Profile::Register(const char* name, const CMM::cProfile::ptr_t& profile)
{
    const QString key = QString::fromUtf8(name);
    // Taken before the data lock and held until the signal has gone out, so that no other thread's
    // change can overtake this one's signal. The data lock covers just the map change, which
    // leaves lookups free while slots run.
    std::lock_guard order(ManagerCMM_NotificationLock());
    CMM::cProfile::ptr_t old;
    {
        std::lock_guard lock(ManagerCMM_DataLock());
        const auto found = m_entries.find(key);
        if (found == m_entries.end()) {
            m_entries.emplace(key, sProfileCacheEntry{key, profile, true});
            return;
        }
        sProfileCacheEntry& entry = found->second;
        if (entry.profile == profile)
            return;
        old = entry.profile;
        entry.profile = profile;
        // A name first loaded as a file becomes a named entry here, which Cleanup keeps from then
        // on.
        entry.constant = true;
    }
    emit ProfileChanged(profile, old);
}

void cManagerCMM_Profile::Unregister(const char* name)
{
    const QString key = QString::fromUtf8(name);
    std::lock_guard order(ManagerCMM_NotificationLock());
    CMM::cProfile::ptr_t old;
    {
        std::lock_guard lock(ManagerCMM_DataLock());
        const auto found = m_entries.find(key);
        if (found == m_entries.end())
            return;
        old = found->second.profile;
        m_entries.erase(found);
    }
    emit ProfileChanged(nullptr, old);
}

void cManagerCMM_Profile::Cleanup()
{
    std::lock_guard lock(ManagerCMM_DataLock());
    // Another holder can only take a new reference through Get, which waits
    // for the lock: a count of 1 seen here stays 1.
    std::erase_if(m_entries, [](const auto& item) {
        const sProfileCacheEntry& entry = item.second;
        // The map's own reference counts as 1, so 2 or more means that someone else still uses the
        // profile.
        return !entry.constant && (!entry.profile || entry.profile->refCount() <= 1);
    });
}

void cManagerCMM_Profile::NotifyDisplayChanged()
{
    // A monitor profile that loads is a new object each time, so ProfileChanged goes out even for
    // unchanged bytes. If "*SCREEN0" already holds the "*sRGB" object and the display still has no
    // usable profile, nothing is emitted.
    RegisterScreensProfile(*this);
}

void cManagerCMM_Profile::SetWorkingPath(const QString& path)
{
    std::lock_guard lock(ManagerCMM_DataLock());
    m_workingPath = path;
}

QString cManagerCMM_Profile::WorkingPath() const
{
    std::lock_guard lock(ManagerCMM_DataLock());
    return m_workingPath;
}

} // namespace Tavil::DataStorage
