#pragma once
// Scene objects: a name, tag, layer, active flag, a transform and components. Objects live in the
// world, each in a scene; the world owns them and deletes them when they are destroyed.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
 public:
  // A new active object in the active scene (or under `parent`).
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  // The same with a transform of another kind (a UI rect transform, for instance).
  template <class TransformType>
  static GameObject* CreateWith(std::string name, Transform* parent = nullptr);

  ~GameObject() override;

  Transform* transform() const { return transform_; }
  void SetName(std::string name) override { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) {
    if (tag_ == tag) return;
    tag_ = std::move(tag);
    ++tagChanges_;
  }
  // Grows at every change of any object's tag (for caches of objects found by tag).
  static std::uint64_t tagChanges() { return tagChanges_; }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  Scene* scene() const { return scene_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  // By registered type name; nullptr (and a log line) when unknown.
  Component* AddComponent(std::string_view typeName);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_) {
      if (c->destroying_) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_) {
      if (c->destroying_) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
  }
  // Depth first, this object first; inactive objects only with includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children()) {
      if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->transform_->parent() ? g->transform_->parent()->gameObject() : nullptr) {
      if (auto* t = g->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Active objects only.
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  // Engine internals.
  struct Token {};
  GameObject(Token, std::string name);
  void Attach(std::unique_ptr<Component> component);
  void ReplaceTransform(std::unique_ptr<Transform> transform);
  bool destroying() const { return destroying_; }
  // Objects of a loaded prefab: never awake, never found by the scene queries, cloned by Instantiate.
  bool isAsset() const { return asset_; }
  void MarkAsset();

 private:
  friend class World;
  friend class Transform;
  friend class SceneManager;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_) {
      if (c->destroying_) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (Transform* child : transform_->children()) child->gameObject()->CollectInChildren<T>(out, includeInactive);
  }
  void RefreshActive(bool parentActive);
  void UpdateActiveFlags(bool parentActive, std::vector<ObjectId>& changed);
  bool NotifyParts(bool active);

  std::vector<std::unique_ptr<Component>> components_;
  Transform* transform_ = nullptr;
  std::string tag_ = "Untagged";
  static inline std::uint64_t tagChanges_ = 0;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroying_ = false;
  bool asset_ = false;
  bool building_ = false;  // made inside a batch that has not ended: callbacks wait for its end
  Scene* scene_ = nullptr;
  size_t worldIndex_ = 0;
};

// Every live object, in creation order, and the component lists the frame loop walks.
class World {
 public:
  static const std::vector<GameObject*>& objects();
  static void ForEachComponent(bool includeInactive, const std::function<void(Component*)>& fn);

  // Engine internals.
  static void Register(std::unique_ptr<GameObject> object);
  static void ComponentAwake(Component* c);   // Awake, then OnEnable when enabled
  static void ComponentEnable(Component* c);  // OnEnable (and joins the frame lists)
  static void ComponentDisable(Component* c); // OnDisable
  static void DestroyNow(Object* object);
  static void ScheduleDestroy(Object* object, float delay);
  static void ProcessDestroys(bool all);
  static void ForEachLive(const std::function<void(Component*)>& fn);  // awoken, not destroyed
  static std::vector<Component*>& liveComponents();
  static void Compact();
  static void DestroyAll();
  // Objects created between these two wake together at the end (files, Instantiate).
  static void BeginBatch();
  static void MoveToScene(GameObject* go, Scene* scene);
  static void EndBatch();
  static void SafeCall(Component* c, const char* what, void (Component::*method)());
  static void MarkStarted(Component* c) { c->started_ = true; }
  static std::vector<ObjectId> TakePendingStarts();
  static void ReportException(Component* c, const char* what);

 private:
  static void DestroyOne(Object* object);
};

template <class TransformType>
GameObject* GameObject::CreateWith(std::string name, Transform* parent) {
  GameObject* go = Create(std::move(name), nullptr);
  go->ReplaceTransform(std::make_unique<TransformType>());
  if (parent) go->transform()->SetParent(parent, false);
  return go;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

template <class T>
T* Object::Instantiate(T* original, Transform* parent, bool worldPositionStays) {
  if (!original) return nullptr;
  if constexpr (std::is_base_of_v<GameObject, T>) {
    return Instantiate(static_cast<GameObject*>(original), parent, worldPositionStays);
  } else {
    GameObject* source = original->gameObject();
    auto all = source->template GetComponents<T>();
    size_t index = 0;
    for (size_t i = 0; i < all.size(); ++i) {
      if (all[i] == original) index = i;
    }
    GameObject* copy = Instantiate(source, parent, worldPositionStays);
    if (!copy) return nullptr;
    auto mine = copy->template GetComponents<T>();
    return index < mine.size() ? mine[index] : nullptr;
  }
}

template <class T>
T* Object::FindObjectOfType(bool includeInactive) {
  for (GameObject* go : World::objects()) {
    if (!go || go->destroying() || go->isAsset()) continue;
    if (!includeInactive && !go->activeInHierarchy()) continue;
    if constexpr (std::is_base_of_v<GameObject, T>) {
      if (auto* t = dynamic_cast<T*>(go)) return t;
    } else {
      if (auto* t = go->template GetComponent<T>()) return t;
    }
  }
  return nullptr;
}

template <class T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (GameObject* go : World::objects()) {
    if (!go || go->destroying() || go->isAsset()) continue;
    if (!includeInactive && !go->activeInHierarchy()) continue;
    for (auto* t : go->template GetComponents<T>()) out.push_back(t);
  }
  return out;
}

}  // namespace engine
