#pragma once
// The game's event bus: posters name an EventID and may hand over one payload; every callback
// registered for that id runs at once, inside the post, Early listeners first, then Normal, then
// Late. Nothing is queued. Main thread only.

#include <map>
#include <vector>

#include "game/framework/event_callback.h"
#include "game/framework/event_id.h"
#include "game/framework/event_payload.h"
#include "game/framework/singleton.h"

class EventDispatcher : public LazySingleton<EventDispatcher> {
 public:
  using ListenerList = std::vector<EventCallback>;
  using ListenerMap = std::map<EventID, ListenerList>;

  // Appends the callback to the id's list in the table of eventType; other types change nothing.
  void RegisterListener(EventID eventID, EventCallback callback, EventType eventType = EventType::Normal);
  template <class C, class M>
  void RegisterListener(EventID eventID, C* target, void (M::*method)(const EventPayload&), EventType eventType = EventType::Normal) {
    RegisterListener(eventID, EventCallback(target, method), eventType);
  }
  // In each table, removes the last entry equal to the callback; the id's entry stays, even empty.
  void RemoveListener(EventID eventID, const EventCallback& callback);
  template <class C, class M>
  void RemoveListener(EventID eventID, C* target, void (M::*method)(const EventPayload&)) {
    RemoveListener(eventID, EventCallback(target, method));
  }
  void PostEvent(EventID eventID, const EventPayload& param = {});
  void ClearAllListener();

  // The table of one listener type (empty for an unknown type).
  const ListenerMap& Listeners(EventType eventType) const;

 private:
  ListenerMap* Table(EventType eventType);

  ListenerMap _earlyListeners;
  ListenerMap _lateListeners;
  ListenerMap _normalListeners;
};

// Static forwarders to the bus, made when missing. The component arguments only name the caller,
// except where the callback is formed from the listener and its member handler. There is no
// removal forwarder: listeners remove through EventDispatcher::Existing(), which makes nothing.
class EventDispatcherExtension {
 public:
  static void RegisterListener(engine::Component* listener, EventID eventID, EventCallback callback,
                               EventType eventType = EventType::Normal);
  template <class C, class M>
  static void RegisterListener(C* listener, EventID eventID, void (M::*method)(const EventPayload&),
                               EventType eventType = EventType::Normal) {
    RegisterListener(listener, eventID, EventCallback(listener, method), eventType);
  }
  static void PostEvent(engine::Component* sender, EventID eventID, const EventPayload& param);
  static void PostEvent(engine::Component* sender, EventID eventID);
};
