/*
 * Keeps three maps from event id to callback list, one per listener type, and runs the matching
 * callbacks during the post. Registering appends to one map, while removing searches all three
 * because its caller names no type. The extension methods forward to the singleton and do nothing
 * when Instance() returns null.
 */
#include "game/framework/event_dispatcher.h"

#include "engine/core/registry.h"

ENGINE_COMPONENT(EventDispatcher);

EventDispatcher::ListenerMap* EventDispatcher::Table(EventType eventType) {
  switch (eventType) {
    case EventType::Early:
      return &_earlyListeners;
    case EventType::Normal:
      return &_normalListeners;
    case EventType::Late:
      return &_lateListeners;
  }
  return nullptr;
}

const EventDispatcher::ListenerMap& EventDispatcher::Listeners(EventType eventType) const {
  static const ListenerMap none;
  const ListenerMap* table = const_cast<EventDispatcher*>(this)->Table(eventType);
  return table ? *table : none;
}

void EventDispatcher::RegisterListener(EventID eventID, EventCallback callback, EventType eventType) {
  ListenerMap* table = Table(eventType);
  if (!table) return;
  (*table)[eventID].push_back(std::move(callback));
}

void EventDispatcher::RemoveListener(EventID eventID, const EventCallback& callback) {
  for (ListenerMap* table : {&_earlyListeners, &_normalListeners, &_lateListeners}) {
    auto entry = table->find(eventID);
    if (entry == table->end()) continue;
    ListenerList& list = entry->second;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
      if (*it == callback) {
        // base() of a reverse iterator points one past its element, hence std::next. With the
        // match at index 1, it.base() is index 2 and std::next(it).base() is index 1.
        list.erase(std::next(it).base());
        break;
      }
    }
  }
}

void EventDispatcher::PostEvent(EventID eventID, const EventPayload& param) {
  // A callback may destroy the bus itself; stop once it is gone.
  engine::Handle<EventDispatcher> self(this);
  for (ListenerMap* table : {&_earlyListeners, &_normalListeners, &_lateListeners}) {
    if (!self) return;
    auto entry = table->find(eventID);
    if (entry == table->end()) continue;
    if (entry->second.empty()) {
      table->erase(entry);
      continue;
    }
    // Callbacks may register or remove listeners for this same id, which would invalidate
    // iterators into the live list. With the copy, a listener removed by an earlier callback of
    // this table still runs once more, and one added to this table waits for the next post. One
    // added to a later table is heard in this post.
    const ListenerList snapshot = entry->second;
    for (const EventCallback& callback : snapshot) {
      callback(param);
      if (!self) return;
    }
  }
}

void EventDispatcher::ClearAllListener() {
  _earlyListeners.clear();
  _normalListeners.clear();
  _lateListeners.clear();
}

void EventDispatcherExtension::RegisterListener(engine::Component*, EventID eventID, EventCallback callback, EventType eventType) {
  if (EventDispatcher* bus = EventDispatcher::Instance()) bus->RegisterListener(eventID, std::move(callback), eventType);
}

void EventDispatcherExtension::PostEvent(engine::Component*, EventID eventID, const EventPayload& param) {
  if (EventDispatcher* bus = EventDispatcher::Instance()) bus->PostEvent(eventID, param);
}

void EventDispatcherExtension::PostEvent(engine::Component* sender, EventID eventID) { PostEvent(sender, eventID, EventPayload()); }
