#pragma once
// One stored stroke state: a snapshot of the pencil marks and of the mask
// computed from them.

#include "core/DataChannel.h"
#include "core/RefCounted.h"
#include "core/SmartPtr.h"

/// Bits of DataUtils::changeFlags and DataHolder::flags: what a change
/// between two neighbouring stroke states touched.
enum StrokeChangeFlag : int {
    Change_Strokes = 2, ///< the strokes image differs
    Change_Mask = 4,    ///< the mask and its state id differ
};

/// The channels are copies that share their tiles with the live images, so
/// a state costs only the tiles that later marks rewrote.
///
/// Thread safety: a plain record; the undo stack that holds it is used by
/// one thread at a time.
class DataHolder : public Tavil::RefCounted<Tavil::MultiThreadedLocks> {
public:
    /// Level 0's Channel_Indexed channel of DataUtils::strokes.
    Tavil::DataStorage::DataChannel strokesChannel;
    /// DataUtils::mask.
    Tavil::DataStorage::DataChannel maskChannel;
    /// DataUtils::maskStateId: the state for which maskChannel was computed.
    int stateId = 0;
    /// StrokeChangeFlag bits: what the change from the state below touched.
    int flags = 0;
};

using DataHolderPtr = Tavil::SmartPtr<DataHolder>;
