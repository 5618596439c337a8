#pragma once
// Identity of the product and of the framework: names, version, build text
// and the fixed configuration names. Every function builds its text anew and
// keeps no state, so any thread may call them.

#include <QString>

namespace Tavil {

class AppVars
{
public:
    /// "Lumbra": settings application name, first word of every log line and
    /// stem of the product's translation files.
    static QString applicationName();
    /// "8.6".
    static QString applicationVersion();
    /// "version 8.6" followed by ".<product build>" and ".<framework build>"
    /// for each version resource that opens; line ends removed.
    static QString applicationBuildRev();
    /// "TAVIL": organisation of the settings store and of the application.
    static QString companyName();
    /// The maker's internet domain, set as the application's organisation domain.
    static QString organizationDomain();
    /// Settings key under which a support web address may be configured.
    static QString supportKey();
    /// Registry-style path "SOFTWARE\TAVIL\<application name>".
    static QString applicationKey();

    /// True while the application's own widget style is in use; false at start.
    /// Written and read in the GUI thread only.
    static inline bool usingTavilStyle = false;
};

} // namespace Tavil
