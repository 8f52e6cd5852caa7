#pragma once
// Component bases that give a component type T one registered instance: LazySingleton (made on
// first use), PersistentLazySingleton (made on first use, kept across scene loads, never made again
// once destroyed) and Singleton (placed in a scene, never made on demand). An instance counts as
// live while it is registered and not destroyed.
//
// The bases register in Awake and unregister in OnDestroy; a subclass that needs its own creation
// or destruction step overrides RegisterInstance / UnregisterInstance and calls the base first.

#include <string>
#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace singleton_detail {

// The object name for T: its registered component name, else its unqualified C++ name.
std::string ObjectNameOf(const std::type_info& type);

template <class T>
T* Live(const engine::Handle<T>& handle) {
  T* p = handle.get();
  return p && !p->isDestroying() ? p : nullptr;
}

// A new object named after T carrying a T, which registers itself in slot; the registered one.
template <class T>
T* MakeOnNewObject(engine::Handle<T>& slot) {
  engine::GameObject* go = engine::GameObject::Create(ObjectNameOf(typeid(T)));
  T* created = go->AddComponent<T>();
  // Inside a batch (a scene being built) Awake runs later; register at once all the same.
  if (!Live(slot)) slot = created;
  return Live(slot);
}

enum class Claim { Registered, AlreadyRegistered, Duplicate };

// Registers self in slot when none is live there (and registering is allowed).
template <class T>
Claim ClaimSlot(engine::Handle<T>& slot, T* self, bool allowed = true) {
  if (!Live(slot) && allowed) {
    slot = self;
    return Claim::Registered;
  }
  return slot.get() == self ? Claim::AlreadyRegistered : Claim::Duplicate;
}

}  // namespace singleton_detail

template <class T>
class LazySingleton : public engine::Component {
 public:
  // The registered instance; made on a new object named after T when none is live.
  static T* Instance() {
    if (T* live = singleton_detail::Live(instance)) return live;
    return singleton_detail::MakeOnNewObject(instance);
  }
  // The registered instance when live, else nullptr; never makes one (for teardown paths).
  static T* Existing() { return singleton_detail::Live(instance); }

  void Awake() final { RegisterInstance(); }
  void OnDestroy() final { UnregisterInstance(); }

 protected:
  virtual void RegisterInstance() {
    if (singleton_detail::ClaimSlot(instance, static_cast<T*>(this)) == singleton_detail::Claim::Duplicate) {
      engine::Object::Destroy(this);
    }
  }
  virtual void UnregisterInstance() {
    if (instance.get() == static_cast<T*>(this)) instance.reset();
  }

 private:
  static inline engine::Handle<T> instance;
};

template <class T>
class PersistentLazySingleton : public engine::Component {
 public:
  // The registered instance, made (and kept across scene loads) when none is live; nullptr with a
  // warning once the registered instance has been destroyed.
  static T* Instance() {
    if (singletonDestroyed) {
      engine::Debug::LogWarning("[Singleton] Singleton was already destroyed by quiting game. Returning null");
      return nullptr;
    }
    if (T* live = singleton_detail::Live(instance)) return live;
    T* made = singleton_detail::MakeOnNewObject(instance);
    if (made) engine::Object::DontDestroyOnLoad(made->gameObject());
    return made;
  }
  static T* Existing() { return singleton_detail::Live(instance); }
  static bool singletonWasDestroyed() { return singletonDestroyed; }

  void Awake() final { RegisterInstance(); }
  void OnDestroy() final { UnregisterInstance(); }

 protected:
  virtual void RegisterInstance() {
    if (singleton_detail::ClaimSlot(instance, static_cast<T*>(this), !singletonDestroyed) == singleton_detail::Claim::Duplicate) {
      engine::Object::Destroy(this);
    }
  }
  virtual void UnregisterInstance() {
    if (instance.get() == static_cast<T*>(this)) {
      singletonDestroyed = true;
      instance.reset();
    }
  }

 private:
  static inline bool singletonDestroyed = false;
  static inline engine::Handle<T> instance;
};

template <class T>
class Singleton : public engine::Component {
 public:
  // The registered instance, or nullptr while none lives; never makes one.
  static T* Instance() { return singleton_detail::Live(instance); }

  void Awake() final { RegisterInstance(); }
  void OnDestroy() final { UnregisterInstance(); }

 protected:
  virtual void RegisterInstance() {
    switch (singleton_detail::ClaimSlot(instance, static_cast<T*>(this))) {
      case singleton_detail::Claim::Registered:
        InitInstance();
        break;
      case singleton_detail::Claim::Duplicate:
        engine::Object::Destroy(gameObject());
        break;
      case singleton_detail::Claim::AlreadyRegistered:
        break;
    }
  }
  // Runs once, right after the first instance registered.
  virtual void InitInstance() {}
  void UnregisterInstance() {
    if (instance.get() == static_cast<T*>(this)) instance.reset();
  }

 private:
  static inline engine::Handle<T> instance;
};
