#pragma once
// Pairs the pen data of tablet events with the mouse events the toolkit
// makes from them: the latest tablet move, press and release are kept with
// their ticks and handed to the matching mouse event that follows soon
// enough. GUI thread only.

#include "view/AbstractTool.h"

class QTabletEvent;
class QMouseEvent;

namespace Tavil::DataView {

class Tablet2MouseCache {
public:
    /// Ticks within which a mouse event takes a stored tablet record.
    static constexpr unsigned long kPairTicks = 150;
    /// Ticks within which a double click takes the press's record.
    static constexpr unsigned long kDoubleClickTicks = 60;

    void Insert(const QTabletEvent* event, unsigned long ticks);
    /// The record for this mouse event, or null.
    const TabletInfo* Find(const QMouseEvent* event, unsigned long ticks);

private:
    struct Slot {
        unsigned long ticks = 0;
        int state = 0; ///< 0 empty, 1 filled, 2 used
        TabletInfo info;
    };
    enum { MoveSlot = 0, PressSlot = 1, ReleaseSlot = 2 };

    Slot m_slots[3];
    int m_pressed = 0;
};

} // namespace Tavil::DataView
