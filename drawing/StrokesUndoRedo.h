#pragma once
// The undo stack of stroke states.

#include "drawing/DataHolder.h"

#include <QObject>

#include <vector>

/// The next stroke-state id of the process: 1, 2, 3, ... never 0 and never
/// handed out twice, from whichever stack or thread asks. Safe from any
/// thread.
int nextStrokeStateId();

/// Stored stroke states, oldest first, each with a serial id, and the
/// position of the live state among them:
///
///   current == size()   the live state is not stored ("at the top");
///   current <  size()   states()[current] is the stored copy of the live state.
///
/// The id of the live state is ids()[current - 1], or 0 when current is 0.
/// Ids come from nextStrokeStateId, so a mask tagged with an id can never be
/// taken for the mask of another state, across clear() too.
///
/// "Signals" below means: canUndoChanged(current > 0), then
/// canRedoChanged(current < size() - 1), emitted whether or not the values
/// changed. Operations that cannot move change nothing and emit nothing.
///
/// Thread safety: none of its own. The GUI thread drives it; the filter
/// thread reads the position and ids and calls DataUtils::updateState only
/// while the GUI leaves the stroke data alone.
class StrokesUndoRedo : public QObject {
    Q_OBJECT

public:
    explicit StrokesUndoRedo(QObject* parent = nullptr);
    ~StrokesUndoRedo() override;

    /// Drops every state and goes to position 0; ids are not reset. Signals.
    void clear();
    /// Erases the stored copy of the live state and the redo tail (when not
    /// at the top), appends `state` with a new id and goes to the top.
    /// Signals.
    void pushState(const DataHolderPtr& state);
    /// Only at the top with current >= 1: steps one down, appends `state`
    /// (the live state) with a new id and returns the state reached.
    /// Signals. Otherwise returns null and changes nothing.
    DataHolderPtr pushPointer(const DataHolderPtr& state);
    /// At the top: appends `state` with a new id, leaving the position on
    /// it (no signals). Otherwise `state` replaces the state at the position.
    void setPointer(const DataHolderPtr& state);
    /// With current > 0: steps one down and returns the state reached.
    /// Signals. Otherwise null.
    DataHolderPtr undoPointer();
    /// With current < size() - 1: steps one up and returns the state
    /// reached. Signals. Otherwise null.
    DataHolderPtr redoPointer();
    /// The state at current + 1 (next) or at current; null outside the stack.
    DataHolderPtr getPointer(bool next) const;
    /// The state at `position`, which the caller keeps in [0, size()).
    DataHolderPtr getPointer(int position) const;
    /// Returns the state at `position` (in [0, size())) and moves there;
    /// signals when the position changed.
    DataHolderPtr undoState(int position);
    /// Emits both signals with the present values.
    void sendSignals();

    int current() const { return m_current; }
    int size() const { return static_cast<int>(m_states.size()); }
    bool isAtTop() const { return m_current == size(); }
    bool canUndo() const { return m_current > 0; }
    bool canRedo() const { return m_current < size() - 1; }
    /// The id of each stored state, parallel to the states.
    const std::vector<int>& ids() const { return m_ids; }
    /// The last id this stack appended with; 0 before the first.
    int lastId() const { return m_lastId; }
    /// The id of the live state: ids()[current - 1], or 0 at position 0.
    int liveStateId() const { return m_current > 0 ? m_ids[static_cast<std::size_t>(m_current - 1)] : 0; }

signals:
    void canUndoChanged(bool canUndo);
    void canRedoChanged(bool canRedo);

private:
    void append(const DataHolderPtr& state);

    std::vector<DataHolderPtr> m_states;
    std::vector<int> m_ids;
    int m_current = 0;
    int m_lastId = 0;
};
