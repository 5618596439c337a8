/*
 * Stores tablet events in three slots through Insert and lets Find attach them to the mouse events
 * that follow. Ordinary matching takes a record once, turning its slot from filled to used; a
 * double click or a release without its own record may read one again. Find also tracks the held
 * buttons, which decides whether such a release gets older pen data. The pointer Find returns
 * leads into a slot, so the next Insert of that kind changes what it shows.
 */
#include "view/Tablet2MouseCache.h"

#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>

namespace Tavil::DataView {

void Tablet2MouseCache::Insert(const QTabletEvent* event, unsigned long ticks)
{
    // Types other than press and release share the move slot.
    const int index = event->type() == QEvent::TabletPress     ? PressSlot
                      : event->type() == QEvent::TabletRelease ? ReleaseSlot
                                                               : MoveSlot;
    Slot& slot = m_slots[index];
    slot.state = 1;
    slot.ticks = ticks;
    slot.info.z = static_cast<int>(event->z());
    slot.info.pressure = static_cast<float>(event->pressure());
    slot.info.tangentialPressure = static_cast<float>(event->tangentialPressure());
    slot.info.xTilt = static_cast<int>(event->xTilt());
    slot.info.yTilt = static_cast<int>(event->yTilt());
    slot.info.rotation = static_cast<float>(event->rotation());
    const QPointingDevice* device = event->pointingDevice();
    slot.info.device = device ? static_cast<int>(device->type()) : 0;
    slot.info.pointerType = device ? static_cast<int>(device->pointerType()) : 0;
}

const TabletInfo* Tablet2MouseCache::Find(const QMouseEvent* event, unsigned long ticks)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        const Slot& press = m_slots[PressSlot];
        // State 2 means the press's own mouse event has already taken the record. A press stored
        // at tick 1000 serves double clicks up to tick 1059.
        return press.state == 2 && ticks < press.ticks + kDoubleClickTicks ? &press.info : nullptr;
    }
    const bool isPress = event->type() == QEvent::MouseButtonPress;
    const bool isRelease = event->type() == QEvent::MouseButtonRelease;
    Slot& slot = m_slots[isPress ? PressSlot : isRelease ? ReleaseSlot : MoveSlot];
    if (slot.state == 1 && ticks < slot.ticks + kPairTicks) {
        slot.state = 2;
        if (isPress)
            m_pressed = static_cast<int>(event->buttons());
        else if (isRelease)
            m_pressed &= ~static_cast<int>(event->button());
        return &slot.info;
    }
    if (isRelease && (m_pressed & static_cast<int>(event->button()))) {
        // The pen's own release was not seen: the latest pen data stands in.
        m_pressed &= ~static_cast<int>(event->button());
        // Neither slot state nor age is checked here; on equal ticks the move record wins.
        return m_slots[PressSlot].ticks > m_slots[MoveSlot].ticks ? &m_slots[PressSlot].info
                                                                  : &m_slots[MoveSlot].info;
    }
    return nullptr;
}

} // namespace Tavil::DataView
