/*
 * Owns the game objects and carries them and their components from creation through waking,
 * enabling and disabling to destruction. Creation registers an object with World, and activation
 * then calls Awake once, OnEnable on each switch to live, and queues Start for the frame loop.
 * Destruction is either queued for the end of the frame or done at once, and in both cases runs
 * through DestroyNow. Callbacks may change the world in the middle of a walk, so walks go by index
 * or look ids up again, and removed entries leave null slots until Compact closes them. Within a
 * batch, waking is put off until the outermost EndBatch.
 */
#include "engine/core/game_object.h"

#include <algorithm>
#include <string>

#include "engine/core/invoke.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// An object's worldIndex_ is its slot in both `owned` and `objects`, and an awoken component's
// liveIndex_ its slot in `live`. Code that moves entries must update these indices.
struct WorldState {
  std::vector<std::unique_ptr<GameObject>> owned;  // creation order; null once destroyed
  std::vector<GameObject*> objects;                // mirrors `owned`
  std::vector<Component*> live;                    // awoken components, creation order; null once gone
  std::vector<ObjectId> pendingDestroy;
  struct Delayed {
    ObjectId id;
    double due;
  };
  std::vector<Delayed> delayed;
  std::vector<ObjectId> pendingStart;  // became live, Start not yet run
  bool holes = false;                  // `owned` or `live` hold nulls
  int batchDepth = 0;
  std::vector<ObjectId> batchRoots;
  int teardown = 0;                    // DestroyNow in progress
  std::vector<ObjectId> deferred;      // destroyed from its callbacks: handled once it is done
};

WorldState& W() {
  static WorldState w;
  return w;
}

}  // namespace

// ---- GameObject --------------------------------------------------------------------------------

GameObject::GameObject(Token, std::string name) { name_ = std::move(name); }

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
  auto owned = std::make_unique<GameObject>(Token{}, std::move(name));
  GameObject* go = owned.get();
  go->scene_ = SceneManager::GetActiveScene();
  auto transform = std::make_unique<Transform>();
  go->transform_ = transform.get();
  transform->gameObject_ = go;
  // The transform takes slot 0, where ReplaceTransform expects it. It is placed without Attach, so
  // it wakes with the activation below.
  go->components_.push_back(std::move(transform));
  // Registered before activation, so an Awake can already find the object.
  World::Register(std::move(owned));
  if (parent) {
    go->transform_->SetParent(parent, false);
  } else {
    go->RefreshActive(true);
  }
  return go;
}

// Swaps the transform for another one while keeping its pose, its place among the siblings and its
// children. The old one is freed without OnDisable or OnDestroy.
void GameObject::ReplaceTransform(std::unique_ptr<Transform> replacement) {
  Transform* old = transform_;
  replacement->gameObject_ = this;
  replacement->localPosition_ = old->localPosition_;
  replacement->localEuler_ = old->localEuler_;
  replacement->localScale_ = old->localScale_;
  Transform* parent = old->parent_;
  std::vector<Transform*> children = old->children_;
  if (parent) {
    auto& siblings = parent->children_;
    std::replace(siblings.begin(), siblings.end(), old, replacement.get());
  }
  replacement->parent_ = parent;
  replacement->children_ = std::move(children);
  for (Transform* child : replacement->children_) child->parent_ = replacement.get();
  // The old transform is cut loose before it is freed, so nothing in the tree still points to it.
  old->parent_ = nullptr;
  old->children_.clear();
  transform_ = replacement.get();
  // The slot is compared as well as the index, because a transform that never woke has no slot of
  // its own.
  if (old->liveIndex_ < W().live.size() && W().live[old->liveIndex_] == old) W().live[old->liveIndex_] = nullptr, W().holes = true;
  // Frees the old transform, so everything needed from it must have been taken by now.
  components_[0] = std::move(replacement);
  if (activeInHierarchy_ && !building_) World::ComponentAwake(transform_);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  // Added to the list first, so Awake can find the component on its object. On an inactive object
  // the wake comes with activation, in a batch at its end.
  if (activeInHierarchy_ && !building_ && !destroying_) World::ComponentAwake(c);
}

Component* GameObject::AddComponent(std::string_view typeName) {
  auto created = ComponentRegistry::Create(typeName);
  if (!created) {
    Debug::LogError("[Engine] unknown component type \"" + std::string(typeName) + "\"");
    return nullptr;
  }
  Component* raw = created.get();
  Attach(std::move(created));
  return raw;
}

void GameObject::MarkAsset() {
  // Set before the refresh, which reads it: an asset counts as inactive whatever its parent or own
  // switch says, so its components are not woken.
  asset_ = true;
  scene_ = nullptr;
  for (Transform* child : transform_->children()) child->gameObject()->MarkAsset();
  RefreshActive(false);
}

void GameObject::SetActive(bool active) {
  // Repeating the current state must not replay the callbacks.
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Transform* parent = transform_->parent();
  // Under an inactive parent only the object's own switch changes; it stays inactive in the
  // hierarchy and no callback runs.
  RefreshActive(parent ? parent->gameObject()->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
  // The whole subtree takes its new state first, so a callback sees its children as they now are.
  // Callbacks may destroy, move or switch objects of the subtree: each is looked up again and told
  // its state as it is by then. Objects still being built hear it when their batch ends.
  std::vector<ObjectId> changed;
  UpdateActiveFlags(parentActive, changed);
  for (ObjectId id : changed) {
    auto* go = static_cast<GameObject*>(Object::Find(id));
    // Say a parent's OnDisable switches the parent back on before its child was told. The child's
    // flag is then true again and its components are still live, so the child hears nothing.
    if (go && !go->building_) go->NotifyParts(go->activeInHierarchy_);
  }
}

void GameObject::UpdateActiveFlags(bool parentActive, std::vector<ObjectId>& changed) {
  // A child switched off by itself stays false under an active parent, and is not reported as
  // changed.
  bool now = parentActive && activeSelf_ && !destroying_ && !asset_;
  if (now != activeInHierarchy_) changed.push_back(id());
  activeInHierarchy_ = now;
  for (Transform* child : transform_->children()) child->gameObject()->UpdateActiveFlags(now, changed);
}

// The callbacks of this object's own components for a change to `active`. False when a callback
// destroyed the object or switched it again (that nested change did the rest).
bool GameObject::NotifyParts(bool active) {
  Handle<GameObject> alive(this);
  // Ids are copied because callbacks may add or remove components. One added meanwhile is woken by
  // Attach.
  std::vector<ObjectId> parts;
  parts.reserve(components_.size());
  for (auto& c : components_) parts.push_back(c->id());
  for (ObjectId id : parts) {
    // The object still exists here, since the check at the end of each round leaves as soon as it
    // is gone.
    if (destroying_) return false;
    auto* c = static_cast<Component*>(Object::Find(id));
    if (c && !c->destroying_) {
      if (!active) {
        if (c->live_) World::ComponentDisable(c);
        // Applies to disabled components too, and comes after OnDisable, so routines started there
        // are stopped as well.
        Routines::StopAllOwnedBy(id);
      } else if (!c->awoken_) {
        // The first activation calls Awake, which goes on to OnEnable; later ones need OnEnable
        // alone.
        World::ComponentAwake(c);
      } else if (c->enabled_ && !c->live_) {
        World::ComponentEnable(c);
      }
    }
    if (!alive || activeInHierarchy_ != active) return false;
  }
  return true;
}

// A linear search in creation order, so the oldest active object of that name wins.
GameObject* GameObject::Find(std::string_view name) {
  for (GameObject* go : W().objects) {
    if (go && !go->destroying_ && go->activeInHierarchy_ && go->name_ == name) return go;
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  for (GameObject* go : W().objects) {
    if (go && !go->destroying_ && go->activeInHierarchy_ && go->tag_ == tag) return go;
  }
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (GameObject* go : W().objects) {
    if (go && !go->destroying_ && go->activeInHierarchy_ && go->tag_ == tag) out.push_back(go);
  }
  return out;
}

// ---- World -------------------------------------------------------------------------------------

const std::vector<GameObject*>& World::objects() { return W().objects; }
std::vector<Component*>& World::liveComponents() { return W().live; }

void World::Register(std::unique_ptr<GameObject> object) {
  // The size before the push is the slot the object is about to take.
  object->worldIndex_ = W().owned.size();
  W().objects.push_back(object.get());
  if (W().batchDepth > 0) {
    object->building_ = true;
    // Holds each object made in the batch, children included, not just the roots.
    W().batchRoots.push_back(object->id());
  }
  W().owned.push_back(std::move(object));
}

void World::ForEachComponent(bool includeInactive, const std::function<void(Component*)>& fn) {
  // The size is read again each round, so objects that fn creates are visited too, and slots do
  // not shift until Compact.
  for (size_t i = 0; i < W().objects.size(); ++i) {
    GameObject* go = W().objects[i];
    if (!go || go->destroying_ || (!includeInactive && !go->activeInHierarchy_)) continue;
    for (size_t k = 0; k < go->components_.size(); ++k) fn(go->components_[k].get());
  }
}

void World::ReportException(Component* c, const char* what) {
  std::string who = c && c->gameObject() ? std::string(c->TypeName()) + " on \"" + c->gameObject()->name() + "\"" : "a component";
  try {
    // Rethrows the exception being handled to learn its type, so this function may be called only
    // from inside a catch block. A null component is allowed.
    throw;
  } catch (const std::exception& e) {
    Debug::LogError(std::string("[Engine] ") + what + " of " + who + " failed: " + e.what());
  } catch (...) {
    Debug::LogError(std::string("[Engine] ") + what + " of " + who + " failed with an unknown exception");
  }
}

void World::SafeCall(Component* c, const char* what, void (Component::*method)()) {
  ObjectId id = c->id();
  try {
    (c->*method)();
  } catch (...) {
    ReportException(static_cast<Component*>(Object::Find(id)), what);  // the call may have destroyed it
  }
}

void World::ComponentAwake(Component* c) {
  if (c->awoken_ || c->destroying_) return;
  // Set before the callback, so an Awake that switches its object off and on is not entered twice.
  c->awoken_ = true;
  c->liveIndex_ = W().live.size();
  W().live.push_back(c);
  Handle<Component> h(c);
  SafeCall(c, "Awake", &Component::Awake);
  // The handle is tested first, as Awake may have destroyed the component. If Awake toggled the
  // object, OnEnable has already run and live_ is set. A disabled component gets Awake but no
  // OnEnable yet.
  if (h && c->enabled_ && !c->live_ && c->gameObject_->activeInHierarchy_ && !c->destroying_) ComponentEnable(c);
}

void World::ComponentEnable(Component* c) {
  c->live_ = true;
  // Queued on each enable until started, so the same id can appear twice; the second is skipped
  // once Start has run.
  if (!c->started_) W().pendingStart.push_back(c->id());
  SafeCall(c, "OnEnable", &Component::OnEnable);
}

void World::ComponentDisable(Component* c) {
  // Cleared first, so a nested deactivation inside OnDisable does not call it again.
  c->live_ = false;
  SafeCall(c, "OnDisable", &Component::OnDisable);
}

void World::ScheduleDestroy(Object* object, float delay) {
  if (!object) return;
  if (delay > 0) {
    // The delay runs on scaled time: 0.5 asked for at time 10 falls due at the end of the first
    // frame at or past 10.5, and not while time is frozen.
    W().delayed.push_back({object->id(), Time::timeAsDouble() + delay});
  } else {
    W().pendingDestroy.push_back(object->id());
  }
}

// Destroys asked for (at once) by the callbacks of a destruction wait until it is done, so no
// teardown frees what another one is still walking.
void World::DestroyNow(Object* object) {
  if (!object) return;
  // If A's OnDestroy destroys B at once, B waits here until A has been freed.
  if (W().teardown > 0) {
    W().deferred.push_back(object->id());
    return;
  }
  // A guard object, so the count drops again even when an exception leaves the function.
  struct Depth {
    Depth() { ++W().teardown; }
    ~Depth() { --W().teardown; }
  } depth;
  DestroyOne(object);
  // The list may grow while it is walked, and an id whose object is already gone gives null, which
  // DestroyOne ignores.
  for (size_t i = 0; i < W().deferred.size(); ++i) DestroyOne(Object::Find(W().deferred[i]));
  W().deferred.clear();
}

void World::DestroyOne(Object* object) {
  if (!object) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    if (go->destroying_) return;
    // The object and its subtree, parents first; each is deleted after every callback has run.
    std::vector<GameObject*> order;
    std::function<void(GameObject*)> collect = [&](GameObject* g) {
      order.push_back(g);
      for (Transform* child : g->transform_->children()) collect(child->gameObject());
    };
    collect(go);
    // The whole subtree is marked before the first callback, so searches no longer find its
    // objects and none can be activated again.
    for (GameObject* g : order) g->destroying_ = true;
    for (GameObject* g : order) {
      // Walked by index because OnDisable may add components; Attach does not wake them on a dying
      // object.
      for (size_t i = 0; i < g->components_.size(); ++i) {
        Component* c = g->components_[i].get();
        if (c->live_) ComponentDisable(c);
      }
      g->activeInHierarchy_ = false;
    }
    for (GameObject* g : order) {
      for (size_t i = 0; i < g->components_.size(); ++i) {
        Component* c = g->components_[i].get();
        c->destroying_ = true;
        Routines::StopAllOwnedBy(c->id());
        Invokes::CancelAll(c->id());
        // Reached only after OnDisable has run throughout the subtree. A component that never woke
        // gets no OnDestroy.
        if (c->awoken_) SafeCall(c, "OnDestroy", &Component::OnDestroy);
      }
    }
    // Delete deepest first so no child outlives its parent's transform. Callbacks may have moved
    // parts of the tree elsewhere or given it new children: every part leaves its parent, and
    // children it gained go the same way once this is done.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
      GameObject* g = *it;
      Transform* t = g->transform_;
      // Original children were freed earlier in this loop and took themselves off the list, unless
      // callbacks moved them. What remains was put here by a callback and is queued for
      // DestroyNow.
      for (Transform* late : t->children_) {
        late->parent_ = nullptr;
        W().deferred.push_back(late->gameObject()->id());
      }
      t->children_.clear();
      // The parent may be one outside the subtree, when the root had a parent or a callback moved
      // this part.
      if (t->parent_) t->parent_->RemoveChild(t);
      t->parent_ = nullptr;
      for (auto& c : g->components_) {
        // The slot is emptied, not erased, so a frame walk in progress keeps its indices.
        if (c->liveIndex_ < W().live.size() && W().live[c->liveIndex_] == c.get()) W().live[c->liveIndex_] = nullptr;
        W().holes = true;
      }
      size_t index = g->worldIndex_;
      W().objects[index] = nullptr;
      // Taken out of the list before it is freed, so the slot is already null while the destructor
      // runs.
      auto doomed = std::move(W().owned[index]);
      doomed.reset();
    }
    return;
  }
  auto* c = dynamic_cast<Component*>(object);
  if (!c) return;
  // An object relies on its transform for its place in the tree, so the two go together.
  if (dynamic_cast<Transform*>(c)) {
    Debug::LogError("[Engine] a transform cannot be destroyed on its own; destroy its object instead");
    return;
  }
  if (c->destroying_) return;
  GameObject* go = c->gameObject_;
  if (c->live_) ComponentDisable(c);
  // Set after OnDisable and before OnDestroy, so a destroy request from OnDestroy for this same
  // component does nothing.
  c->destroying_ = true;
  Routines::StopAllOwnedBy(c->id());
  Invokes::CancelAll(c->id());
  if (c->awoken_) SafeCall(c, "OnDestroy", &Component::OnDestroy);
  if (c->liveIndex_ < W().live.size() && W().live[c->liveIndex_] == c) W().live[c->liveIndex_] = nullptr;
  W().holes = true;
  auto& list = go->components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    // Searched for by pointer, since the callbacks may have changed the list and its positions.
    if (it->get() == c) {
      // Held until the end of the block, so the component is freed after the list has closed up.
      auto doomed = std::move(*it);
      list.erase(it);
      break;
    }
  }
}

void World::ProcessDestroys(bool all) {
  double now = Time::timeAsDouble();
  auto& delayed = W().delayed;
  for (size_t i = 0; i < delayed.size();) {
    // With `all`, delayed destroys go at once whatever their time.
    if (all || delayed[i].due <= now) {
      W().pendingDestroy.push_back(delayed[i].id);
      // The next entry slides into this slot, so i stays.
      delayed.erase(delayed.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  // Destroys requested by OnDestroy callbacks are handled in the same pass.
  while (!W().pendingDestroy.empty()) {
    // Taken out whole, so requests made by callbacks land in an empty queue and form the next
    // batch. An object asked for twice is not found the second time.
    auto batch = std::move(W().pendingDestroy);
    W().pendingDestroy.clear();
    for (ObjectId id : batch) DestroyNow(Object::Find(id));
  }
}

// Covers awoken components even when disabled or inactive. Unlike the frame walk it also reaches
// those that fn adds.
void World::ForEachLive(const std::function<void(Component*)>& fn) {
  auto& live = W().live;
  for (size_t i = 0; i < live.size(); ++i) {
    Component* c = live[i];
    if (c && !c->destroying_) fn(c);
  }
}

std::vector<ObjectId> World::TakePendingStarts() { return std::exchange(W().pendingStart, {}); }

// Closes the gaps while keeping creation order: [A, null, B] becomes [A, B] and B's index goes
// from 2 to 1. It must not run during a walk by index.
void World::Compact() {
  if (!W().holes) return;
  W().holes = false;
  auto& live = W().live;
  size_t out = 0;
  for (size_t i = 0; i < live.size(); ++i) {
    if (!live[i]) continue;
    live[i]->liveIndex_ = out;
    live[out++] = live[i];
  }
  live.resize(out);
  auto& owned = W().owned;
  auto& objects = W().objects;
  out = 0;
  for (size_t i = 0; i < owned.size(); ++i) {
    if (!owned[i]) continue;
    owned[i]->worldIndex_ = out;
    objects[out] = owned[i].get();
    // Before the first gap this moves a pointer onto itself, which unique_ptr leaves intact.
    owned[out++] = std::move(owned[i]);
  }
  owned.resize(out);
  objects.resize(out);
}

void World::DestroyAll() {
  // Queued requests can be dropped, since their objects are about to go anyway.
  W().delayed.clear();
  W().pendingDestroy.clear();
  for (size_t i = 0; i < W().objects.size(); ++i) {
    GameObject* go = W().objects[i];
    // Roots only, as children go with them. Roots created by callbacks are appended and reached by
    // this same loop.
    if (go && !go->transform_->parent()) DestroyNow(go);
  }
  Compact();
}

void World::MoveToScene(GameObject* go, Scene* scene) {
  go->scene_ = scene;
  for (Transform* child : go->transform()->children()) MoveToScene(child->gameObject(), scene);
}

void World::BeginBatch() { ++W().batchDepth; }

void World::EndBatch() {
  // Batches nest, and only the outermost one wakes anything.
  if (--W().batchDepth > 0) return;
  // Moved to a local, so an Awake may open a batch of its own.
  auto ids = std::move(W().batchRoots);
  W().batchRoots.clear();
  for (ObjectId id : ids) {
    // Cleared for the whole batch before the first Awake, so an Awake that switches another of
    // these objects takes effect at once.
    if (auto* go = static_cast<GameObject*>(Object::Find(id))) go->building_ = false;
  }
  // Everything built in the batch wakes now, in creation order (parents before their children);
  // every part is in place and active, so Awake can find the others.
  for (ObjectId id : ids) {
    // Looked up again, because an earlier Awake may have destroyed it.
    auto* go = static_cast<GameObject*>(Object::Find(id));
    if (go && go->activeInHierarchy_) go->NotifyParts(true);
  }
}

// ---- Object statics ----------------------------------------------------------------------------

void Object::Destroy(Object* object, float delay) { World::ScheduleDestroy(object, delay); }

// Takes effect before returning, except when called from a callback of a running destruction,
// where it waits for that to finish.
void Object::DestroyImmediate(Object* object) { World::DestroyNow(object); }

void Object::DontDestroyOnLoad(Object* object) {
  GameObject* go = dynamic_cast<GameObject*>(object);
  if (!go) {
    // A component stands for the object it sits on.
    if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject();
  }
  if (!go) return;
  if (go->transform()->parent()) {
    Debug::LogWarning("[Engine] DontDestroyOnLoad only works for root objects");
    return;
  }
  // Children move along with their root.
  World::MoveToScene(go, SceneManager::DontDestroyOnLoadScene());
}

}  // namespace engine
