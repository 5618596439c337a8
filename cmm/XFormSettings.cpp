// The process-wide settings of transforms, the empty transform, copying and
// swapping.

#include "cmm/XForm.h"

#include <QColor>

#include <atomic>
#include <utility>

namespace Tavil::CMM {

namespace {

// Atomics: set rarely, read by every transform being built on any thread.
std::atomic<float> g_adaptationState{0.0f};
std::atomic<int> g_preserveStrategy{cXForm::PreserveBlackInk};
// Each channel holds 16 bits. The initial 0x8FFF (36863) reads back through the 8-bit getters as
// 143, because 36863 / 257 is rounded down.
std::atomic<uint16_t> g_alarm[3] = {0x8FFF, 0x8FFF, 0x8FFF};

} // namespace

// The transform takes its own copy of the process-wide value, so a later SetAdaptationState leaves
// this copy as it is.
cXForm::cXForm() : m_adaptationState(g_adaptationState.load()) {}

cXForm::cXForm(uint32_t inputFormat, uint32_t outputFormat)
    : m_inputFormat(inputFormat), m_outputFormat(outputFormat), m_adaptationState(g_adaptationState.load())
{
}

// The members are listed by hand, and one left out would silently take its default, so a new
// member has to be added both here and in swap. The adaptation state comes from the other
// transform, not from the process-wide setting, which may have changed since.
cXForm::cXForm(const cXForm& other)
    : RefCounted<MultiThreadedLocks>(other), m_flags(other.m_flags), m_inputFormat(other.m_inputFormat),
      m_outputFormat(other.m_outputFormat), m_inputIsV4(other.m_inputIsV4), m_outputIsV4(other.m_outputIsV4),
      m_intent(other.m_intent), m_proofingIntent(other.m_proofingIntent), m_outputWhite(other.m_outputWhite),
      m_inputColorSpace(other.m_inputColorSpace), m_outputColorSpace(other.m_outputColorSpace),
      m_routine(other.m_routine), m_inputStage(other.m_inputStage), m_conversion1(other.m_conversion1),
      m_conversion2(other.m_conversion2), m_outputStage(other.m_outputStage), m_inputLUT(other.m_inputLUT),
      m_outputLUT(other.m_outputLUT), m_pcsGamutLUT(other.m_pcsGamutLUT), m_previewLUT(other.m_previewLUT),
      m_deviceLink(other.m_deviceLink), m_deviceGamutLUT(other.m_deviceGamutLUT),
      m_inputShaper(other.m_inputShaper), m_outputShaper(other.m_outputShaper),
      m_joinedShaper(other.m_joinedShaper), m_inputPCSMode(other.m_inputPCSMode),
      m_proofPCSMode(other.m_proofPCSMode), m_outputPCSMode(other.m_outputPCSMode),
      m_adaptationState(other.m_adaptationState)
{
}

// Exchanges the same members the copy constructor copies. The RefCounted base is left alone: a
// reference count belongs to the object at its address, and its holders still point there after
// the swap.
void cXForm::swap(cXForm& other) noexcept
{
    using std::swap;
    swap(m_flags, other.m_flags);
    swap(m_inputFormat, other.m_inputFormat);
    swap(m_outputFormat, other.m_outputFormat);
    swap(m_inputIsV4, other.m_inputIsV4);
    swap(m_outputIsV4, other.m_outputIsV4);
    swap(m_intent, other.m_intent);
    swap(m_proofingIntent, other.m_proofingIntent);
    swap(m_outputWhite, other.m_outputWhite);
    swap(m_inputColorSpace, other.m_inputColorSpace);
    swap(m_outputColorSpace, other.m_outputColorSpace);
    swap(m_routine, other.m_routine);
    swap(m_inputStage, other.m_inputStage);
    m_conversion1.swap(other.m_conversion1);
    m_conversion2.swap(other.m_conversion2);
    swap(m_outputStage, other.m_outputStage);
    m_inputLUT.swap(other.m_inputLUT);
    m_outputLUT.swap(other.m_outputLUT);
    m_pcsGamutLUT.swap(other.m_pcsGamutLUT);
    m_previewLUT.swap(other.m_previewLUT);
    m_deviceLink.swap(other.m_deviceLink);
    m_deviceGamutLUT.swap(other.m_deviceGamutLUT);
    m_inputShaper.swap(other.m_inputShaper);
    m_outputShaper.swap(other.m_outputShaper);
    m_joinedShaper.swap(other.m_joinedShaper);
    swap(m_inputPCSMode, other.m_inputPCSMode);
    swap(m_proofPCSMode, other.m_proofPCSMode);
    swap(m_outputPCSMode, other.m_outputPCSMode);
    swap(m_adaptationState, other.m_adaptationState);
}

float cXForm::SetAdaptationState(float state)
{
    // A negative state is a query. From the initial 0, a call with 0.5 returns 0 and stores 0.5; a
    // call with -1 then returns 0.5 and changes nothing.
    if (state < 0.0f)
        return g_adaptationState.load();
    return g_adaptationState.exchange(state);
}

cXForm::ePreserveStrategy cXForm::SetCMYKPreservationStrategy(ePreserveStrategy strategy)
{
    // The exchange stores the new strategy and returns the previous one in a single atomic step.
    // Unlike the adaptation state, there is no query value: each call stores.
    return ePreserveStrategy(g_preserveStrategy.exchange(strategy));
}

void cXForm::SetAlarmCodes(int r, int g, int b)
{
    // Only the low 8 bits count, so 256 becomes 0. Multiplying by 257 repeats the byte in both
    // halves: 0x80 becomes 0x8080 and 255 becomes 65535, the full 16-bit range.
    g_alarm[0] = uint16_t((r & 0xFF) * 257);
    g_alarm[1] = uint16_t((g & 0xFF) * 257);
    g_alarm[2] = uint16_t((b & 0xFF) * 257);
}

void cXForm::GetAlarmCodes(int& r, int& g, int& b)
{
    // Undoes the multiplication by 257 exactly; the result lies in 0 to 255.
    r = g_alarm[0] / 257;
    g = g_alarm[1] / 257;
    b = g_alarm[2] / 257;
}

void cXForm::GetAlarmCodes(QColor& colour)
{
    int r, g, b;
    GetAlarmCodes(r, g, b);
    colour = QColor(r, g, b);
}

void cXForm::GetAlarmCodes(unsigned int& argb)
{
    int r, g, b;
    GetAlarmCodes(r, g, b);
    // The top byte is fixed at opaque. Each component fits in 8 bits, so the shifted parts cannot
    // overlap; the initial codes give 0xFF8F8F8F.
    argb = 0xFF000000u | unsigned(r) << 16 | unsigned(g) << 8 | unsigned(b);
}

void cXForm::writeAlarm(uint16_t* out) const
{
    // The caller's buffer needs room for four words, as the fourth is written too. The words are
    // the full 16-bit values, not the rounded 8-bit ones.
    out[0] = g_alarm[0];
    out[1] = g_alarm[1];
    out[2] = g_alarm[2];
    out[3] = 0;
}

cXForm::ePreserveStrategy cXForm::currentPreserveStrategy()
{
    return cXForm::ePreserveStrategy(g_preserveStrategy.load());
}

} // namespace Tavil::CMM
