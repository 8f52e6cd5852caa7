#pragma once
// The scene's pool of reusable object copies, keyed by the template object they were copied from.
// Idle copies wait inactive under the pool's object; Spawn hands one out (oldest first) or makes a
// new one, Recycle takes it back. Every operation acts on the pool that ObjectPool::instance()
// finds or makes. Each also takes a component in place of its object (results map back to that
// component type). Main thread only.

#include <concepts>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

template <class T>
concept PooledComponent = std::derived_from<T, engine::Component>;

class ObjectPool : public engine::Component {
 public:
  enum class StartupPoolMode : int32_t { OnCreation = 0, OnFirstFrame = 1, CallManually = 2 };

  struct StartupPool {
    int size = 0;
    engine::Handle<engine::GameObject> templateObject;
    void VisitFields(engine::FieldVisitor& v) {
      v("size", size);
      v("templateObject", templateObject);
    }
  };

  StartupPoolMode startupPoolMode = StartupPoolMode::OnCreation;
  std::vector<StartupPool> startupPools;

  // The published pool; else the first pool found in the scene; else a new "ObjectPool" object.
  static ObjectPool* instance();

  // Makes the startup pools of the published pool, once.
  static void CreateStartupPools();
  // Registers a pool for the template and fills it with inactive copies; an existing pool stays.
  static void CreatePool(engine::GameObject* templateObject, int initialPoolSize);

  static engine::GameObject* Spawn(engine::GameObject* templateObject, engine::Transform* parent, engine::Vector3 position,
                                   engine::Vector3 rotation);
  static engine::GameObject* Spawn(engine::GameObject* templateObject, engine::Transform* parent, engine::Vector3 position);
  static engine::GameObject* Spawn(engine::GameObject* templateObject, engine::Vector3 position, engine::Vector3 rotation);
  static engine::GameObject* Spawn(engine::GameObject* templateObject, engine::Transform* parent);
  static engine::GameObject* Spawn(engine::GameObject* templateObject, engine::Vector3 position);
  static engine::GameObject* Spawn(engine::GameObject* templateObject);

  // A recorded copy goes back to its pool; any other object is destroyed.
  static void Recycle(engine::GameObject* obj);
  static void Recycle(engine::GameObject* obj, engine::GameObject* templateObject);
  static void RecycleAll(engine::GameObject* templateObject);
  static void RecycleAll();

  static bool IsSpawned(engine::GameObject* obj);
  // Idle copies of the template, destroyed ones included; 0 without a pool.
  static int CountPooled(engine::GameObject* templateObject);
  static int CountSpawned(engine::GameObject* templateObject);
  static int CountAllPooled();

  // The template's idle (or handed-out) copies appended to list, emptied first unless appendList.
  static std::vector<engine::GameObject*>& GetPooled(engine::GameObject* templateObject, std::vector<engine::GameObject*>& list,
                                                     bool appendList = false);
  static std::vector<engine::GameObject*> GetPooled(engine::GameObject* templateObject);
  static std::vector<engine::GameObject*>& GetSpawned(engine::GameObject* templateObject, std::vector<engine::GameObject*>& list,
                                                      bool appendList = false);
  static std::vector<engine::GameObject*> GetSpawned(engine::GameObject* templateObject);

  // Children of the pool's object whose names contain name (case-sensitive), in child order.
  static std::vector<engine::GameObject*> GetPooledByName(const std::string& name);
  // After 0.05 s of game time: destroys the idle copies and drops the pools whose names contain name.
  static void RemovePooledByName(std::string name);

  // Component forms.
  template <PooledComponent T>
  static void CreatePool(T* templateComponent, int initialPoolSize) {
    CreatePool(ObjectOf(templateComponent), initialPoolSize);
  }
  template <PooledComponent T, class... Args>
  static T* Spawn(T* templateComponent, Args&&... args) {
    engine::GameObject* copy = Spawn(ObjectOf(templateComponent), std::forward<Args>(args)...);
    return copy ? copy->GetComponent<T>() : nullptr;
  }
  template <PooledComponent T>
  static void Recycle(T* obj) {
    if (obj) Recycle(obj->gameObject());
  }
  template <PooledComponent T>
  static void RecycleAll(T* templateComponent) {
    if (templateComponent) RecycleAll(templateComponent->gameObject());
  }
  template <PooledComponent T>
  static int CountPooled(T* templateComponent) {
    return CountPooled(ObjectOf(templateComponent));
  }
  template <PooledComponent T>
  static int CountSpawned(T* templateComponent) {
    return CountSpawned(ObjectOf(templateComponent));
  }
  template <PooledComponent T>
  static std::vector<T*>& GetPooled(T* templateComponent, std::vector<T*>& list, bool appendList = false) {
    return ComponentsOf(GetPooled(ObjectOf(templateComponent)), list, appendList);
  }
  template <PooledComponent T>
  static std::vector<T*> GetPooled(T* templateComponent) {
    std::vector<T*> list;
    return GetPooled(templateComponent, list);
  }
  template <PooledComponent T>
  static std::vector<T*>& GetSpawned(T* templateComponent, std::vector<T*>& list, bool appendList = false) {
    return ComponentsOf(GetSpawned(ObjectOf(templateComponent)), list, appendList);
  }
  template <PooledComponent T>
  static std::vector<T*> GetSpawned(T* templateComponent) {
    std::vector<T*> list;
    return GetSpawned(templateComponent, list);
  }

  void Awake() override;
  void Start() override;
  void VisitFields(engine::FieldVisitor& v) override {
    v("startupPoolMode", startupPoolMode);
    v("startupPools", startupPools);
  }

 private:
  struct IdHash {
    size_t operator()(const engine::ObjectId& id) const { return (static_cast<size_t>(id.index) << 32) ^ id.generation; }
  };
  struct Pool {
    engine::Handle<engine::GameObject> templateObject;
    std::deque<engine::Handle<engine::GameObject>> idle;  // oldest first
  };
  struct SpawnedCopy {
    engine::Handle<engine::GameObject> object;
    engine::Handle<engine::GameObject> templateObject;
  };
  // Copies handed out and not yet taken back, in the order they went out.
  class SpawnedMap {
   public:
    void Add(engine::GameObject* obj, engine::GameObject* templateObject);
    const SpawnedCopy* Find(const engine::GameObject* obj) const;
    void Remove(const engine::GameObject* obj);
    void DropDead();
    const std::map<uint64_t, SpawnedCopy>& inOrder() const { return byOrder_; }

   private:
    std::map<uint64_t, SpawnedCopy> byOrder_;
    std::unordered_map<engine::ObjectId, uint64_t, IdHash> orderOf_;
    uint64_t next_ = 0;
  };

  template <class T>
  static engine::GameObject* ObjectOf(T* c) {
    return c ? c->gameObject() : nullptr;
  }
  template <class T>
  static std::vector<T*>& ComponentsOf(const std::vector<engine::GameObject*>& objects, std::vector<T*>& list, bool appendList) {
    if (!appendList) list.clear();
    for (engine::GameObject* obj : objects) {
      if (T* c = obj->GetComponent<T>()) list.push_back(c);
    }
    return list;
  }
  Pool* FindPool(const engine::GameObject* templateObject);
  static void Place(engine::GameObject* obj, engine::Transform* parent, engine::Vector3 position, engine::Vector3 rotation);
  static void RecycleGathered(std::vector<engine::Handle<engine::GameObject>>& gathered);
  engine::Routine RemovePooledByNameRoutine(std::string name);

  static inline engine::Handle<ObjectPool> _instance;
  static inline std::vector<engine::Handle<engine::GameObject>> tempList;

  std::unordered_map<engine::ObjectId, Pool, IdHash> pooledObjects;
  SpawnedMap spawnedObjects;
  bool startupPoolsCreated = false;
};

// Forwarders written on the template or the copy itself, for objects and components alike.
class ObjectPoolExtensions {
 public:
  template <class P>
  static void CreatePool(P* templateObject) {
    ObjectPool::CreatePool(templateObject, 0);
  }
  template <class P>
  static void CreatePool(P* templateObject, int initialPoolSize) {
    ObjectPool::CreatePool(templateObject, initialPoolSize);
  }
  template <class P, class... Args>
  static P* Spawn(P* templateObject, Args&&... args) {
    return ObjectPool::Spawn(templateObject, std::forward<Args>(args)...);
  }
  template <class P>
  static void Recycle(P* obj) {
    ObjectPool::Recycle(obj);
  }
  template <class P>
  static void RecycleAll(P* templateObject) {
    ObjectPool::RecycleAll(templateObject);
  }
  template <class P>
  static int CountPooled(P* templateObject) {
    return ObjectPool::CountPooled(templateObject);
  }
  template <class P>
  static int CountSpawned(P* templateObject) {
    return ObjectPool::CountSpawned(templateObject);
  }
  template <class P>
  static std::vector<P*> GetPooled(P* templateObject) {
    return ObjectPool::GetPooled(templateObject);
  }
  template <class P>
  static std::vector<P*>& GetPooled(P* templateObject, std::vector<P*>& list, bool appendList = false) {
    return ObjectPool::GetPooled(templateObject, list, appendList);
  }
  template <class P>
  static std::vector<P*> GetSpawned(P* templateObject) {
    return ObjectPool::GetSpawned(templateObject);
  }
  template <class P>
  static std::vector<P*>& GetSpawned(P* templateObject, std::vector<P*>& list, bool appendList = false) {
    return ObjectPool::GetSpawned(templateObject, list, appendList);
  }
};
