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

}  // namespace singleton_detail

template <class T>
class LazySingleton : public engine::Component {
 public:
  // The registered instance; made on a new object named after T when none is live.
  static T* Instance() {
    if (T* live = singleton_detail::Live(instance)) return live;
    engine::GameObject* go = engine::GameObject::Create(singleton_detail::ObjectNameOf(typeid(T)));
    T* created = go->AddComponent<T>();
    // Inside a batch (a scene being built) Awake runs later; register at once all the same.
    if (!singleton_detail::Live(instance)) instance = created;
    return singleton_detail::Live(instance);
  }
  // The registered instance when live, else nullptr; never makes one (for teardown paths).
  static T* Existing() { return singleton_detail::Live(instance); }

  void Awake() final { RegisterInstance(); }
  void OnDestroy() final { UnregisterInstance(); }

 protected:
  virtual void RegisterInstance() {
    T* self = static_cast<T*>(this);
    if (!singleton_detail::Live(instance)) {
      instance = self;
    } else if (instance.get() != self) {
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
    engine::GameObject* go = engine::GameObject::Create(singleton_detail::ObjectNameOf(typeid(T)));
    T* created = go->AddComponent<T>();
    if (!singleton_detail::Live(instance)) instance = created;
    T* live = singleton_detail::Live(instance);
    if (live) engine::Object::DontDestroyOnLoad(live->gameObject());
    return live;
  }
  static T* Existing() { return singleton_detail::Live(instance); }
  static bool singletonWasDestroyed() { return singletonDestroyed; }

  void Awake() final { RegisterInstance(); }
  void OnDestroy() final { UnregisterInstance(); }

 protected:
  virtual void RegisterInstance() {
    T* self = static_cast<T*>(this);
    if (!singleton_detail::Live(instance) && !singletonDestroyed) {
      instance = self;
    } else if (instance.get() != self) {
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
    T* self = static_cast<T*>(this);
    if (!singleton_detail::Live(instance)) {
      instance = self;
      InitInstance();
    } else if (instance.get() != self) {
      engine::Object::Destroy(gameObject());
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
