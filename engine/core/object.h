#pragma once
// Base of every engine object (game objects, components, assets that scenes refer to) and the
// weak handles through which code refers to them. A handle reads as null once its target is
// destroyed: slots carry a generation that is bumped when the object goes away.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 = no object
  constexpr bool valid() const { return generation != 0; }
  constexpr bool operator==(const ObjectId&) const = default;
};

// Thrown when code dereferences a handle whose object is gone; the frame loop logs it and goes on.
class MissingReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class GameObject;
class Transform;
class Component;

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }
  virtual const std::string& name() const { return name_; }
  virtual void SetName(std::string name) { name_ = std::move(name); }

  // Scene-object operations (defined with the scene graph, engine/core/game_object.h).
  // Destroy takes effect at the end of the frame, or after `delay` seconds of scaled time.
  static void Destroy(Object* object, float delay = 0);
  static void DestroyImmediate(Object* object);
  static void DontDestroyOnLoad(Object* object);
  // Clones the object tree; references inside the tree point at the clone's parts.
  static GameObject* Instantiate(GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
  template <class T>
  static T* Instantiate(T* original, Transform* parent = nullptr, bool worldPositionStays = false);
  template <class T>
  static T* FindObjectOfType(bool includeInactive = false);
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

  // The live object behind an id, or nullptr once it was destroyed.
  static Object* Find(ObjectId id);
  // How many engine objects are alive (leak checks in tests and benchmarks).
  static size_t LiveCount();

 protected:
  std::string name_;

 private:
  ObjectId id_;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}  // NOLINT
  Handle(T* object) : id_(object ? static_cast<const Object*>(object)->id() : ObjectId{}) {}  // NOLINT
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) : id_(other.id()) {}  // NOLINT

  T* get() const { return static_cast<T*>(Object::Find(id_)); }
  T* operator->() const {
    T* p = get();
    if (!p) throw MissingReferenceError("the object behind this reference has been destroyed");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  ObjectId id() const { return id_; }
  void reset() { id_ = {}; }

  bool operator==(const Handle& o) const { return id_ == o.id_; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* p) const { return get() == p; }

  // Builds a handle from an id whose object is known to be a T (or null).
  static Handle FromId(ObjectId id) {
    Handle h;
    h.id_ = id;
    return h;
  }

 private:
  ObjectId id_;
};

// A handle to a derived type, or a null handle when the object is not one.
template <class To, class From>
Handle<To> HandleCast(const Handle<From>& from) {
  return Handle<To>(dynamic_cast<To*>(from.get()));
}

}  // namespace engine
