#pragma once
// One listener of the event bus: a target component and a handler. Two callbacks are equal when
// both the target (by identity) and the handler key are, so a component removes exactly what it
// registered by naming the same handler again:
//
//   dispatcher->RegisterListener(EventID::InitLevel, this, &UIIngame::InitLevelHandler);
//   dispatcher->RemoveListener(EventID::InitLevel, this, &UIIngame::InitLevelHandler);
//
// A handler can also be any callable under a named key. A callback whose target is gone is skipped.

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

#include "engine/core/component.h"
#include "game/framework/event_payload.h"

// Identifies a handler: a member-function pointer or a name, compared by type and value.
class HandlerKey {
 public:
  template <class K>
    requires std::equality_comparable<K>
  static HandlerKey Of(K value) {
    HandlerKey key;
    key.type_ = std::type_index(typeid(K));
    key.value_ = std::make_shared<const K>(std::move(value));
    key.equal_ = [](const void* a, const void* b) { return *static_cast<const K*>(a) == *static_cast<const K*>(b); };
    return key;
  }
  bool operator==(const HandlerKey& other) const {
    return type_ == other.type_ && equal_ && equal_(value_.get(), other.value_.get());
  }

 private:
  std::type_index type_ = std::type_index(typeid(void));
  std::shared_ptr<const void> value_;
  bool (*equal_)(const void*, const void*) = nullptr;
};

class EventCallback {
 public:
  using Handler = std::function<void(const EventPayload&)>;

  template <class C, class M>
    requires std::derived_from<C, M> && std::derived_from<C, engine::Component>
  EventCallback(C* target, void (M::*method)(const EventPayload&))
      : target_(target), hasTarget_(true), key_(HandlerKey::Of(method)) {
    engine::Handle<C> handle(target);
    handler_ = [handle, method](const EventPayload& param) {
      if (C* live = handle.get()) (live->*method)(param);
    };
  }
  // A callable under a named key; target may be null for a listener that is no component.
  EventCallback(engine::Component* target, std::string handlerName, Handler handler)
      : target_(target), hasTarget_(target != nullptr), key_(HandlerKey::Of(std::move(handlerName))), handler_(std::move(handler)) {}

  void operator()(const EventPayload& param) const {
    if (hasTarget_ && !target_) return;
    if (handler_) handler_(param);
  }
  bool operator==(const EventCallback& other) const {
    return target_.id() == other.target_.id() && key_ == other.key_;
  }
  engine::Component* target() const { return target_.get(); }

 private:
  engine::Handle<engine::Component> target_;
  bool hasTarget_ = false;
  HandlerKey key_;
  Handler handler_;
};
