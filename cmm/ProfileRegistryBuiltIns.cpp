// The process-wide profile registry with its built-in and monitor profiles.

#include "cmm/MonitorProfile.h"
#include "cmm/ProfileRegistry.h"
#include "cmm/ToneCurve.h"

namespace Tavil::DataStorage {

namespace {

cManagerCMM_Profile* createRegistry()
{
    qRegisterMetaType<CMM::sCIELab>("Tavil::CMM::sCIELab");
    qRegisterMetaType<CMM::cProfile::ptr_t>("Tavil::CMM::cProfile::ptr_t");
    qRegisterMetaType<CMM::cXForm::ptr_t>("Tavil::CMM::cXForm::ptr_t");
    // Destroyed at exit after the transform cache, which is created later.
    static cManagerCMM_Profile registry;
    RegisterBuiltInProfiles(registry);
    return &registry;
}

} // namespace

cManagerCMM_Profile* ManagerCMM_Profile()
{
    // Concurrent first calls wait here until one of them has built the
    // registry. A caller must not hold the registry's data lock meanwhile.
    static cManagerCMM_Profile* const registry = createRegistry();
    return registry;
}

void RegisterBuiltInProfiles(cManagerCMM_Profile& registry)
{
    registry.Register("*sRGB", CMM::cProfile::Create_sRGB());
    registry.Register("*XYZ", CMM::cProfile::CreateXYZ());
    registry.Register("*CMYK", CMM::cProfile::Create_CMYK());
    registry.Register("*Lab", CMM::cProfile::CreateLab());
    CMM::sCIExyY d65;
    d65.SetWhitePointFromTemp(6504);
    registry.Register("*LabD65", CMM::cProfile::CreateLab(&d65));
    // A plain power law of 2.0, not 2.2, whatever the name says.
    const CMM::cGammaTable gray(256, 2.0f);
    registry.Register("*Gray22", CMM::cProfile::CreateGray(&gray));
    RegisterScreensProfile(registry);
}

void RegisterScreensProfile(cManagerCMM_Profile& registry)
{
    RegisterScreensProfile(registry, GetProfileDataForDevice(0));
}

void RegisterScreensProfile(cManagerCMM_Profile& registry, const QByteArray& monitorProfile)
{
    if (!monitorProfile.isEmpty()) {
        CMM::cProfile::ptr_t profile(new CMM::cProfile);
        if (profile->Load(reinterpret_cast<const unsigned char*>(monitorProfile.constData()),
                          static_cast<unsigned long>(monitorProfile.size()))) {
            registry.Register("*SCREEN0", profile);
            return;
        }
    }
    registry.Register("*SCREEN0", registry.Get(QStringLiteral("*sRGB")));
}

} // namespace Tavil::DataStorage
