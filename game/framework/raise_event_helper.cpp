/*
 * Turns scene bindings into bus events, passing the posting component along with the event.
 */
#include "game/framework/raise_event_helper.h"

#include "engine/core/registry.h"
#include "game/framework/event_dispatcher.h"

ENGINE_COMPONENT(RaiseEventHelper);
ENGINE_COMPONENT(RaiseEventInListHelper);

void RaiseEventHelper::In_Raise() { EventDispatcherExtension::PostEvent(this, eventID); }

void RaiseEventInListHelper::In_Raise(int index) {
  // With three entries, index 3 or -1 returns here instead of reading outside the vector.
  if (index < 0 || static_cast<size_t>(index) >= eventList.size()) return;
  EventDispatcherExtension::PostEvent(this, eventList[static_cast<size_t>(index)]);
}
