// DataUtils: moving the live marks and mask along the stack of stroke states.

#include "drawing/DataUtils.h"

#include "core/Channel.h"

#include <algorithm>

using Tavil::DataStorage::Channel_Indexed;

DataHolderPtr DataUtils::snapshot() const
{
    DataHolderPtr state(new DataHolder);
    // Copies share tiles: a snapshot costs reference counts, not pixels.
    if (strokes.levelCount() > 0 && strokes.hasChannel(Channel_Indexed))
        state->strokesChannel = strokes.channelReadOnly(Channel_Indexed);
    state->maskChannel = mask;
    state->stateId = maskStateId;
    state->flags = changeFlags;
    return state;
}

void DataUtils::restore(const DataHolder& state, int flags)
{
    // A state taken before any photo was loaded holds no marks; assigning
    // its empty channel would turn the strokes into a pyramid of another kind.
    const bool hasMarks = !state.strokesChannel.size().isEmpty();
    if ((flags & Change_Strokes) != 0 && hasMarks)
        strokes = state.strokesChannel;
    if ((flags & Change_Mask) != 0) {
        mask = state.maskChannel;
        maskStateId = state.stateId;
    }
}

void DataUtils::pushState(int flags)
{
    DataHolderPtr state = snapshot();
    changeFlags = flags;
    undoRedo->pushState(state);
}

void DataUtils::undo()
{
    if (undoRedo->current() <= 0)
        return;
    // At the top the live state is not stored yet: store it, so that redo
    // can come back to it.
    const DataHolderPtr reached =
        undoRedo->isAtTop() ? undoRedo->pushPointer(snapshot()) : undoRedo->undoPointer();
    // The live flags say what differs between the live state and the one below.
    restore(*reached, changeFlags);
    changeFlags = reached->flags;
}

void DataUtils::redo()
{
    if (undoRedo->current() >= undoRedo->size() - 1)
        return;
    const DataHolderPtr reached = undoRedo->redoPointer();
    changeFlags = reached->flags;
    restore(*reached, changeFlags);
}

void DataUtils::updateState(int flags)
{
    changeFlags |= flags;
    if (undoRedo->isAtTop()) {
        undoRedo->setPointer(snapshot());
        return;
    }
    const DataHolderPtr stored = undoRedo->getPointer(false);
    if ((flags & Change_Mask) != 0) {
        stored->maskChannel = mask;
        stored->stateId = maskStateId;
    }
    stored->flags = changeFlags;
    // The state above now differs from this one in what changed here too:
    // a later redo must restore its own copy of it.
    if (const DataHolderPtr next = undoRedo->getPointer(true))
        next->flags |= flags;
}

void DataUtils::undoState(int position)
{
    const int current = undoRedo->current();
    const bool atTop = undoRedo->isAtTop();
    if (position < 0 || position >= undoRedo->size() + (atTop ? 1 : 0) || position == current)
        return;
    int last = current;
    if (atTop) {
        undoRedo->pushPointer(snapshot());
        last = undoRedo->size() - 1;
    }
    const DataHolderPtr reached = undoRedo->undoState(position);
    // Everything that changed between the two states must be brought back.
    for (int i = std::min(position, last) + 1; i <= std::max(position, last); ++i)
        changeFlags |= undoRedo->getPointer(i)->flags;
    restore(*reached, changeFlags);
    changeFlags = reached->flags;
}
