#include "core/ProgressData.h"

#include <QtGlobal>

namespace Tavil::DataStorage {

namespace {
constexpr auto relaxed = std::memory_order_relaxed;
}

BaseProgressData::~BaseProgressData() = default;

// Only the operation's thread writes the counters, so a plain load and store
// is enough; no read-modify-write is needed.
void BaseProgressData::incStep()
{
    current.store(current.load(relaxed) + 1, relaxed);
}

void BaseProgressData::addStep(int n)
{
    current.store(current.load(relaxed) + n, relaxed);
}

void ProgressData::incStep()
{
    BaseProgressData::incStep();
    UpdateDone();
}

void ProgressData::addStep(int n)
{
    BaseProgressData::addStep(n);
    UpdateDone();
}

void ProgressData::UpdateDone()
{
    const int t = total.load(relaxed);
    const double f = t >= 1 ? double(current.load(relaxed)) / double(t) : 0.0;
    double v = f * complexity + stageStart;
    if (v > 1)
        v = 1;
    done.store(v * scale + base, relaxed);
}

bool ProgressData::finishCountedStage()
{
    const int c = current.load(relaxed);
    const int t = total.load(relaxed);
    if (c <= 0 || t <= 0)
        return false;
    // A started stage counts as finished; an overrun counts whole multiples.
    const int k = c / t;
    stageStart += (k > 0 ? k : 1) * complexity;
    return true;
}

void ProgressData::setComplexity(double c)
{
    if (finishCountedStage())
        current.store(0, relaxed);
    complexity = c;
    if (c + stageStart > 1)
        complexity = 1 - stageStart;
}

void ProgressData::startIsolation()
{
    finishCountedStage();
    const sIsolationInfo saved{total.load(relaxed), base, stageStart, complexity, scale};
    // The new range is the current stage's share of the current range, so
    // nested ranges multiply all the way down.
    scale = complexity * scale;
    current.store(0, relaxed);
    base = done.load(relaxed);
    stageStart = 0;
    complexity = 1.0;
    isolationStack.push_back(saved);
}

void ProgressData::endIsolation()
{
    if (isolationStack.empty()) {
        qWarning("ProgressData::endIsolation without a matching startIsolation");
        return;
    }
    const sIsolationInfo r = isolationStack.back();
    current.store(0, relaxed);
    total.store(r.total, relaxed);
    base = r.base;
    stageStart = r.stageStart + r.complexity;
    complexity = r.complexity;
    scale = r.scale;
    // A range that filled its whole outer range leaves the outer stage at
    // its start rather than past the end.
    if (stageStart == 1.0 && complexity == 1.0)
        stageStart = 0;
    isolationStack.pop_back();
}

void ProgressData::reset()
{
    total.store(0, relaxed);
    current.store(0, relaxed);
    canceled.store(false, relaxed);
    done.store(0.0, relaxed);
    base = 0.0;
    stageStart = 0.0;
    complexity = 1.0;
    scale = 1.0;
    isolationStack.clear();
}

void ProgressDataExt::incStep()
{
    BaseProgressData::incStep();
    updateFraction();
}

void ProgressDataExt::addStep(int n)
{
    BaseProgressData::addStep(n);
    updateFraction();
}

void ProgressDataExt::updateFraction()
{
    const int t = total.load(relaxed);
    const double f = t > 0 ? double(current.load(relaxed)) / double(t) : 0.0;
    fraction.store(static_cast<float>(from + f * (to - from)), relaxed);
}

} // namespace Tavil::DataStorage
