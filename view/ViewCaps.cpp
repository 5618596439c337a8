/*
 * Decides once whether the graphics card can run the view and, if not, words the reason.
 * TestViewCaps has the capabilities measured, passes them to JudgeCaps, which touches no graphics
 * state itself, and stores the shown text in the caps while logging the other. Both texts grow
 * together, one untranslated for the log and one translated for the user.
 */
#include "view/ViewCaps.h"

#include "view/GPUCaps.h"

#include <QCoreApplication>
#include <QSettings>

namespace Tavil::GPU {

namespace {

// Translations are looked up under this context, so changing it would lose the texts already
// translated.
const char* const kContext = "Tavil::GPU::FastViewport";

// Each text twice: as logged (the literal) and as shown (its translation).
struct sTwoTexts {
    QString log;
    QString display;
    void add(const char* literal) { addArg(literal, QString()); }
    void addArg(const char* literal, const QString& arg)
    {
        QString logged = QString::fromLatin1(literal);
        QString shown = QCoreApplication::translate(kContext, literal);
        // A null string means no argument; texts without a placeholder then skip arg(), which
        // would print a warning for them.
        if (!arg.isNull()) {
            logged = logged.arg(arg);
            shown = shown.arg(arg);
        }
        log += logged;
        display += shown;
    }
    void addRaw(const QString& text)
    {
        log += text;
        display += text;
    }
};

} // namespace

// This is what gets requested, not what must be present: JudgeCaps insists only on multitexture
// and one of the two combine extensions.
OGL::Extensions viewRequiredExtensions()
{
    using namespace OGL;
    return Ext_NV_blend_square | Ext_ARB_multitexture | Ext_ARB_texture_border_clamp | Ext_SGIS_generate_mipmap
           | Ext_ARB_texture_env_combine | Ext_EXT_texture_env_combine | Ext_StorageHint;
}

QString supportAddress()
{
    const QSettings settings(QStringLiteral("TAVIL"), QStringLiteral("Lumbra"));
    return settings.value(QStringLiteral("SupportAddress"), QStringLiteral("support@lumbra.org")).toString();
}

QString supportLine()
{
    return QCoreApplication::translate(kContext, "\nPlease send us the log file \"TAVIL.log\" to %1\n")
        .arg(supportAddress());
}

// The checks do not stop at the first failure, so the message lists each shortcoming found. On a
// pass the collected texts are dropped and the verdict carries none.
sCapsVerdict JudgeCaps(const tGPUCaps& caps, bool measured, OGL::Extensions requested)
{
    using namespace OGL;
    sCapsVerdict verdict;
    sTwoTexts texts;
    const QString cardLine = caps.glVersion.isEmpty()
                                 ? QString()
                                 : QStringLiteral(" %1 ( %2 : %3 ) ").arg(caps.glVendor, caps.glRenderer, caps.glVersion);
    if (measured) {
        texts.addArg("Videocard <%1> not supported required caps:\n", cardLine);
        bool failed = false;
        if (caps.maxTextureSize < 128) {
            texts.addArg(" Too small texture size: %1x%1\n", QString::number(caps.maxTextureSize));
            failed = true;
        }
        if (caps.maxTextureUnits < 2) {
            texts.addArg(" Not enough blend stages: %1\n", QString::number(caps.maxTextureUnits));
            failed = true;
        }
        if (!caps.textureFormatSupported[TexFmt_BGRA8]) {
            texts.addArg(" Not supported texture format: %1\n", QStringLiteral("32BGRA"));
            failed = true;
        }
        if (!caps.extensions.testFlag(Ext_ARB_multitexture)) {
            texts.addRaw(QStringLiteral(" ARB_multitexture\n"));
            failed = true;
        }
        // Either combine extension is enough; the test fails only when both bits are missing.
        if (!(caps.extensions & (Ext_ARB_texture_env_combine | Ext_EXT_texture_env_combine))) {
            texts.addRaw(QStringLiteral(" XXX_texture_env_combine\n"));
            failed = true;
        }
        if (!failed) {
            verdict.passed = true;
            return verdict;
        }
        // The request for the log goes into the shown text alone, and here only if the extensions
        // found differ from those requested.
        if (caps.extensions != requested)
            texts.display += supportLine();
    } else {
        if (!caps.glVersion.isEmpty()) {
            texts.add("Can't initialize hardware accelerator:\n");
            texts.addRaw(cardLine);
        } else {
            texts.add("No graphic 3d accelerator has been found.\n");
        }
        texts.display += supportLine();
    }
    verdict.logText = texts.log;
    verdict.displayText = texts.display;
    return verdict;
}

bool TestViewCaps(tGPUCaps& caps)
{
    // A non-zero state is an earlier answer, positive for a pass and negative for a failure, and
    // is returned without measuring again.
    if (caps.state != 0)
        return caps.state > 0;
    const OGL::Extensions requested = viewRequiredExtensions();
    const bool measured = caps.Init(requested);
    const sCapsVerdict verdict = JudgeCaps(caps, measured, requested);
    if (verdict.passed)
        return true;
    caps.SetInitsErrorText(verdict.displayText, -1);
    // The text is passed as an argument to "%s", so a percent sign in a driver's strings is not
    // read as a format.
    qCritical("%s", qPrintable(verdict.logText));
    return false;
}

} // namespace Tavil::GPU
