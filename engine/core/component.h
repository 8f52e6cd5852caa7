#pragma once
// Base of every scene component: its life-cycle callbacks, its routines and delayed calls.
// Life cycle: Awake and OnEnable run inside AddComponent / Instantiate (once the object is active),
// Start before the component's first Update, then Update, LateUpdate and FixedUpdate every frame
// or fixed step while the component is enabled on an active object; OnDisable and OnDestroy on the
// way out. Destroy takes effect at the end of the frame.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class FieldVisitor;
class Collider2D;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  // Components share their object's name and tag.
  void SetName(std::string name) override;
  const std::string& name() const override;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  // Delayed calls by name, on scaled time.
  void Invoke(std::string name, float delay, std::function<void()> call);
  void InvokeRepeating(std::string name, float delay, float rate, std::function<void()> call);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;
  bool IsInvoking() const;

  // The registered type name (data files, logs).
  virtual std::string_view TypeName() const;
  // Declares the fields that data files set and Instantiate copies.
  virtual void VisitFields(FieldVisitor&) {}

  // The frame loop stops calling Update, LateUpdate and FixedUpdate on components that do not
  // override them (the base versions mark the component). Overrides must not call these bases.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() { skip_ |= kSkipUpdate; }
  virtual void LateUpdate() { skip_ |= kSkipLateUpdate; }
  virtual void FixedUpdate() { skip_ |= kSkipFixedUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationFocus(bool) {}
  virtual void OnApplicationQuit() {}
  virtual void OnTriggerEnter2D(Collider2D*) {}
  virtual void OnTriggerExit2D(Collider2D*) {}

  bool started() const { return started_; }
  bool isDestroying() const { return destroying_; }
  bool awoken() const { return awoken_; }

 private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable delivered and OnDisable not yet
  bool destroying_ = false;
  size_t liveIndex_ = 0;

 public:
  static constexpr uint8_t kSkipUpdate = 1, kSkipLateUpdate = 2, kSkipFixedUpdate = 4;
  uint8_t skipMask() const { return skip_; }

 private:
  uint8_t skip_ = 0;
};

}  // namespace engine
