/*
 * Keeps a linear undo history as two parallel vectors, the states and their ids, with m_current
 * marking where the live state stands. The first undo from the top goes through pushPointer, which
 * stores the live state so that redoPointer can come back to it; below the top undoPointer is
 * enough. Both vectors grow only through append, so an entry and its id share one index.
 */
#include "drawing/StrokesUndoRedo.h"

#include <atomic>
#include <cstdint>

int nextStrokeStateId()
{
    // Unsigned, so that the count wraps after 2^32 ids instead of
    // overflowing; 0 stands for "no state" and is never handed out.
    static std::atomic<std::uint32_t> lastIssued{0};
    for (;;) {
        // fetch_add returns the value before the addition, hence the second + 1. Relaxed order is
        // enough, since only the uniqueness of the number matters.
        const auto id = static_cast<int>(lastIssued.fetch_add(1u, std::memory_order_relaxed) + 1u);
        if (id != 0)
            return id;
    }
}

StrokesUndoRedo::StrokesUndoRedo(QObject* parent) : QObject(parent) {}

StrokesUndoRedo::~StrokesUndoRedo() = default;

void StrokesUndoRedo::append(const DataHolderPtr& state)
{
    m_lastId = nextStrokeStateId();
    m_states.push_back(state);
    m_ids.push_back(m_lastId);
}

void StrokesUndoRedo::clear()
{
    m_current = 0;
    m_states.clear();
    m_ids.clear();
    // Sent after the stack is emptied, so both values are false: canRedo tests 0 < -1, which works
    // because size() is signed.
    sendSignals();
}

void StrokesUndoRedo::pushState(const DataHolderPtr& state)
{
    // With 5 states and position 2, entries 2, 3 and 4 go, the new state lands at index 2 and the
    // position becomes 3.
    if (m_current >= 0 && m_current < size()) {
        m_states.erase(m_states.begin() + m_current, m_states.end());
        m_ids.erase(m_ids.begin() + m_current, m_ids.end());
    }
    append(state);
    m_current = size();
    sendSignals();
}

DataHolderPtr StrokesUndoRedo::pushPointer(const DataHolderPtr& state)
{
    if (m_current < 1 || !isAtTop())
        return nullptr;
    // From 3 states at position 3 the position becomes 2 and the live state is stored at index 3,
    // so canRedo tests 2 < 3 and a redo leads back to it.
    --m_current;
    DataHolderPtr reached = getPointer(m_current);
    append(state);
    sendSignals();
    return reached;
}

void StrokesUndoRedo::setPointer(const DataHolderPtr& state)
{
    // Appending leaves m_current alone, so the new entry becomes the stored copy of the live
    // state. A replaced state keeps its old id.
    if (isAtTop())
        append(state);
    else
        m_states[static_cast<std::size_t>(m_current)] = state;
}

DataHolderPtr StrokesUndoRedo::undoPointer()
{
    if (!canUndo())
        return nullptr;
    --m_current;
    DataHolderPtr reached = getPointer(m_current);
    sendSignals();
    return reached;
}

DataHolderPtr StrokesUndoRedo::redoPointer()
{
    if (!canRedo())
        return nullptr;
    ++m_current;
    DataHolderPtr reached = getPointer(m_current);
    sendSignals();
    return reached;
}

DataHolderPtr StrokesUndoRedo::getPointer(bool next) const
{
    const int position = next ? m_current + 1 : m_current;
    // The int argument selects the overload by position, which does no range check of its own;
    // hence the test here.
    return position >= 0 && position < size() ? getPointer(position) : nullptr;
}

DataHolderPtr StrokesUndoRedo::getPointer(int position) const
{
    return m_states[static_cast<std::size_t>(position)];
}

DataHolderPtr StrokesUndoRedo::undoState(int position)
{
    DataHolderPtr reached = getPointer(position);
    if (position != m_current) {
        m_current = position;
        sendSignals();
    }
    return reached;
}

void StrokesUndoRedo::sendSignals()
{
    emit canUndoChanged(canUndo());
    emit canRedoChanged(canRedo());
}
