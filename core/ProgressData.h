#pragma once
// Progress records handed to every long operation.
//
// An operation that receives a record p (null means: count nothing, cannot
// be cancelled):
//   1. optionally p->startIsolation(), so its own counting fills the share
//      its caller reserved;
//   2. p->total = steps; p->current = 0;
//   3. after each step p->incStep() (or addStep), then stop when
//      p->isCanceled();
//   4. p->endIsolation() on every way out if it opened one.
// The caller may call setComplexity between sub-operations to weight the next.
//
// Threads: the record is not locked. The operation's thread writes the step
// counters, `done` and `fraction`; a controlling thread sets `canceled` and
// polls `done` / `fraction`. Those values are atomics so a poll from another
// thread is race-free; relaxed ordering suffices (a late view is harmless).
// Stage and isolation bookkeeping belongs to the operation's thread alone.

#include <atomic>
#include <vector>

namespace Tavil::DataStorage {

/// Steps and the cancel flag: what the tile-wise drivers need.
class BaseProgressData {
public:
    BaseProgressData() = default;
    BaseProgressData(const BaseProgressData&) = delete;
    BaseProgressData& operator=(const BaseProgressData&) = delete;

    /// One step done.
    virtual void incStep();
    /// n steps done.
    virtual void addStep(int n);
    virtual ~BaseProgressData();

    /// Asks the operation to stop; safe from any thread. Nothing in the
    /// record clears it except ProgressData::reset (or the owner itself).
    void cancel() { canceled.store(true, std::memory_order_relaxed); }
    bool isCanceled() const { return canceled.load(std::memory_order_relaxed); }

    /// Steps of the current operation, set by it before counting.
    std::atomic<int> total{0};
    /// Steps done so far.
    std::atomic<int> current{0};
    std::atomic<bool> canceled{false};
};

/// Adds an overall fraction `done` (0 to 1) built from weighted stages and
/// nested isolation ranges: a sub-operation that counts from 0 inside an
/// isolation fills exactly the share of the outer progress its caller gave it.
class ProgressData : public BaseProgressData {
public:
    /// The outer state saved by startIsolation.
    struct sIsolationInfo {
        int total;
        double base;
        double stageStart;
        double complexity;
        double scale;
    };

    ProgressData() = default;

    void incStep() override;
    void addStep(int n) override;

    /// Recomputes `done` from the step counters and the current stage.
    void UpdateDone();
    /// Counts the stage in progress (if any step was counted) as finished
    /// and starts a stage of weight c, capped at the end of the range.
    void setComplexity(double c);
    /// Opens a nested range covering the current stage's share.
    void startIsolation();
    /// Closes the innermost range and moves the outer stage past it.
    /// Isolations close in reverse order of opening; an unbalanced call
    /// changes nothing.
    void endIsolation();
    /// Back to the initial state: counters and fractions 0, weights 1,
    /// cancel flag cleared, no open isolation.
    void reset();

    double doneFraction() const { return done.load(std::memory_order_relaxed); }

    std::atomic<double> done{0.0};
    /// Start of the current isolation range in the overall fraction.
    double base = 0.0;
    /// Start of the current stage inside the range (0 to 1).
    double stageStart = 0.0;
    /// Weight of the current stage inside the range (0 to 1).
    double complexity = 1.0;
    /// Width of the current range in the overall fraction.
    double scale = 1.0;
    std::vector<sIsolationInfo> isolationStack;

private:
    /// Moves stageStart past a stage in which steps were counted; returns
    /// whether it did.
    bool finishCountedStage();
};

/// Adds a linear mapping of the step count onto [from, to] of `fraction`,
/// which a GUI thread polls for its progress bar. Steps do not touch `done`.
class ProgressDataExt : public ProgressData {
public:
    ProgressDataExt() = default;

    void incStep() override;
    void addStep(int n) override;

    float fractionValue() const { return fraction.load(std::memory_order_relaxed); }

    /// Fraction at step 0 and when current reaches total; set by the
    /// operation's thread (or by the owner before the operation starts).
    float from = 0.0f;
    float to = 0.0f;
    std::atomic<float> fraction{0.0f};

private:
    void updateFraction();
};

} // namespace Tavil::DataStorage
