/*
 * Ties a component to its object and to the systems that run it. Name, tag and transform come from
 * the GameObject, while coroutines and delayed calls are handed to Routines and Invokes under the
 * component's id, by which they are later found and stopped. SetEnabled records the flag and lets
 * World carry out the change when the component is in a state to receive it.
 */
#include "engine/core/component.h"

#include <typeindex>

#include "engine/core/game_object.h"
#include "engine/core/invoke.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace engine {

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

void Component::SetName(std::string name) {
  if (gameObject_) gameObject_->SetName(std::move(name));
}

const std::string& Component::name() const {
  // A static string, so that the returned reference stays valid for a component without an object.
  static const std::string empty;
  return gameObject_ ? gameObject_->name() : empty;
}

const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before Awake or on an inactive object only the flag changes. Testing awoken_ first also keeps
  // gameObject_ from being read on a component not yet awoken.
  if (!awoken_ || destroying_ || !gameObject_->activeInHierarchy()) return;
  if (enabled && !live_) {
    World::ComponentEnable(this);
  } else if (!enabled && live_) {
    World::ComponentDisable(this);
  }
}

bool Component::isActiveAndEnabled() const { return live_ && !destroying_; }

RoutineHandle Component::StartCoroutine(Routine routine) {
  if (!gameObject_ || !gameObject_->activeInHierarchy() || destroying_) {
    Debug::LogWarning("[Engine] a routine cannot start on \"" + name() + "\": its object is inactive");
    return {};
  }
  return Routines::Start(id(), std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) {
  if (handle) Routines::Stop(handle);
}

void Component::StopAllCoroutines() { Routines::StopAllOwnedBy(id()); }

void Component::Invoke(std::string name, float delay, std::function<void()> call) {
  Invokes::Add(id(), std::move(name), delay, 0, std::move(call));
}

void Component::InvokeRepeating(std::string name, float delay, float rate, std::function<void()> call) {
  // Invoke passes a rate of 0 for its single call, so a repeating call needs a positive one.
  if (rate <= 0) {
    Debug::LogError("[Engine] InvokeRepeating needs a rate above 0");
    return;
  }
  Invokes::Add(id(), std::move(name), delay, rate, std::move(call));
}

void Component::CancelInvoke(std::string_view name) { Invokes::Cancel(id(), name); }
void Component::CancelInvoke() { Invokes::CancelAll(id()); }
bool Component::IsInvoking(std::string_view name) const { return Invokes::IsInvoking(id(), name); }
bool Component::IsInvoking() const { return Invokes::IsInvoking(id()); }

std::string_view Component::TypeName() const {
  // typeid on a polymorphic object gives its dynamic type, so a registered subclass gets its own
  // name without overriding this.
  std::string_view name = ComponentRegistry::NameOf(std::type_index(typeid(*this)));
  return name.empty() ? std::string_view("Component") : name;
}

}  // namespace engine
