/*
 * Hands out copies of template objects and takes them back for reuse. The state is a pool of idle
 * copies per template id, and a record of copies in use with the template each came from.
 * CreatePool fills the first, Spawn moves a copy from there to the second, and Recycle reads the
 * record to find the way back. Copies of a template without a pool are made fresh and destroyed on
 * return. Switching objects on or off can run game code that calls back in, so handles are checked
 * again and lists gathered before use.
 */
#include "game/framework/object_pool.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"
#include "engine/core/registry.h"

ENGINE_COMPONENT(ObjectPool);

using engine::GameObject;
using engine::Handle;
using engine::Transform;
using engine::Vector3;

namespace {

void LogLookupFailure(const std::exception& e, const char* where) {
  engine::Debug::LogError(std::string("GetPooledByName throw exception: ") + e.what() + "  at " + where);
}

}  // namespace

// ---- record of handed-out copies ---------------------------------------------------------------

void ObjectPool::SpawnedMap::Add(GameObject* obj, GameObject* templateObject) {
  // A copy handed out again goes to the end of the order; without this its old entry would stay
  // behind with no index pointing to it.
  Remove(obj);
  uint64_t order = next_++;
  byOrder_[order] = SpawnedCopy{obj, templateObject};
  orderOf_[obj->id()] = order;
}

const ObjectPool::SpawnedCopy* ObjectPool::SpawnedMap::Find(const GameObject* obj) const {
  if (!obj) return nullptr;
  auto it = orderOf_.find(obj->id());
  return it == orderOf_.end() ? nullptr : &byOrder_.at(it->second);
}

void ObjectPool::SpawnedMap::Remove(const GameObject* obj) {
  if (!obj) return;
  auto it = orderOf_.find(obj->id());
  if (it == orderOf_.end()) return;
  byOrder_.erase(it->second);
  orderOf_.erase(it);
}

void ObjectPool::SpawnedMap::DropDead() {
  for (auto it = byOrder_.begin(); it != byOrder_.end();) {
    if (it->second.object) {
      ++it;
      continue;
    }
    // The id is read from a handle whose object is gone, and it must be read before the entry
    // holding that handle is erased.
    orderOf_.erase(it->second.object.id());
    it = byOrder_.erase(it);
  }
}

// ---- the pool component ------------------------------------------------------------------------

ObjectPool* ObjectPool::instance() {
  if (ObjectPool* live = _instance.get()) return live;
  // Prefers a pool already in the scene, such as one whose Awake hasn't run yet, to creating a
  // second one.
  if (ObjectPool* found = engine::Object::FindObjectOfType<ObjectPool>()) {
    _instance = found;
    return found;
  }
  GameObject* go = GameObject::Create("ObjectPool");
  ObjectPool* created = go->AddComponent<ObjectPool>();
  if (!_instance) _instance = created;  // inside a batch Awake runs later
  return _instance.get();
}

void ObjectPool::Awake() {
  // Set first, because CreateStartupPools works on whatever instance() returns.
  _instance = this;
  if (startupPoolMode == StartupPoolMode::OnCreation) CreateStartupPools();
}

void ObjectPool::Start() {
  if (startupPoolMode == StartupPoolMode::OnFirstFrame) CreateStartupPools();
}

void ObjectPool::CreateStartupPools() {
  ObjectPool* pool = instance();
  if (!pool || pool->startupPoolsCreated) return;
  // Set before the copying, so a nested call from a template's code returns at once.
  pool->startupPoolsCreated = true;
  // Copy: making copies may not change the list, but a template's own code might.
  std::vector<StartupPool> pools = pool->startupPools;
  for (const StartupPool& entry : pools) CreatePool(entry.templateObject.get(), entry.size);
}

ObjectPool::Pool* ObjectPool::FindPool(const GameObject* templateObject) {
  if (!templateObject) return nullptr;
  auto it = pooledObjects.find(templateObject->id());
  return it == pooledObjects.end() ? nullptr : &it->second;
}

void ObjectPool::CreatePool(GameObject* templateObject, int initialPoolSize) {
  ObjectPool* pool = instance();
  // The first call decides the size: a template that already has a pool is left as it is.
  if (!pool || !templateObject || pool->FindPool(templateObject)) return;
  pool->pooledObjects[templateObject->id()].templateObject = templateObject;
  // A size of 0 still registers the template, so its spawned copies are recorded and reused.
  if (initialPoolSize <= 0) return;
  Handle<ObjectPool> poolHandle(pool);
  bool wasActive = templateObject->activeSelf();
  // Copies take over the inactive state and so wait in the pool switched off; nothing in the loop
  // switches them off.
  templateObject->SetActive(false);
  while (poolHandle) {
    Pool* entry = pool->FindPool(templateObject);
    if (!entry || static_cast<int>(entry->idle.size()) >= initialPoolSize) break;
    GameObject* copy = engine::Object::Instantiate(templateObject);
    if (!copy) {
      engine::Debug::LogError("[ObjectPool] cannot copy \"" + templateObject->name() + "\"; its pool stays short");
      break;
    }
    copy->transform()->SetParent(pool->transform(), true);
    entry->idle.emplace_back(copy);
  }
  // Reached after a failed copy too, so the template gets its own state back either way.
  templateObject->SetActive(wasActive);
}

// The parent comes first because the other values are local to it, and activation last so that the
// copy's OnEnable finds it in place. The scale is always set to 1, even for a template scaled to
// 2.
void ObjectPool::Place(GameObject* obj, Transform* parent, Vector3 position, Vector3 rotation) {
  Transform* t = obj->transform();
  t->SetParent(parent, true);
  t->SetLocalPosition(position);
  t->SetLocalEulerAngles(rotation);
  t->SetLocalScale(Vector3::one());
  obj->SetActive(true);
}

GameObject* ObjectPool::Spawn(GameObject* templateObject, Transform* parent, Vector3 position, Vector3 rotation) {
  ObjectPool* pool = instance();
  Pool* entry = pool ? pool->FindPool(templateObject) : nullptr;
  // This copy isn't entered in spawnedObjects, so Recycle will destroy it.
  if (!entry) {
    GameObject* copy = engine::Object::Instantiate(templateObject);
    if (!copy) return nullptr;
    // Place switches the copy on, and the copy's code may destroy it; the handle then gives null
    // instead of a dangling pointer.
    Handle<GameObject> handle(copy);
    Place(copy, parent, position, rotation);
    return handle.get();
  }
  GameObject* copy = nullptr;
  // Takes the copy that has been idle longest. Handles whose object was destroyed meanwhile give
  // null and are thrown away: with two dead entries before a live one, the third pass succeeds.
  while (!copy && !entry->idle.empty()) {
    copy = entry->idle.front().get();
    entry->idle.pop_front();
  }
  if (!copy) copy = engine::Object::Instantiate(templateObject);
  if (!copy) return nullptr;
  Handle<GameObject> handle(copy);
  Handle<ObjectPool> poolHandle(pool);
  Place(copy, parent, position, rotation);
  // The copy's own OnEnable may have destroyed it, or the pool.
  if (!handle) return nullptr;
  if (poolHandle) pool->spawnedObjects.Add(copy, templateObject);
  return copy;
}

GameObject* ObjectPool::Spawn(GameObject* templateObject, Transform* parent, Vector3 position) {
  return Spawn(templateObject, parent, position, Vector3::zero());
}
GameObject* ObjectPool::Spawn(GameObject* templateObject, Vector3 position, Vector3 rotation) {
  return Spawn(templateObject, nullptr, position, rotation);
}
GameObject* ObjectPool::Spawn(GameObject* templateObject, Transform* parent) {
  return Spawn(templateObject, parent, Vector3::zero(), Vector3::zero());
}
GameObject* ObjectPool::Spawn(GameObject* templateObject, Vector3 position) {
  return Spawn(templateObject, nullptr, position, Vector3::zero());
}
GameObject* ObjectPool::Spawn(GameObject* templateObject) { return Spawn(templateObject, nullptr, Vector3::zero(), Vector3::zero()); }

void ObjectPool::Recycle(GameObject* obj) {
  if (!obj) return;
  ObjectPool* pool = instance();
  if (!pool) return;
  if (const SpawnedCopy* record = pool->spawnedObjects.Find(obj)) {
    Recycle(obj, record->templateObject.get());
    return;
  }
  // Without a record the template is unknown, so the object can't go to an idle list.
  obj->transform()->SetParent(pool->transform(), true);
  engine::Object::Destroy(obj);
}

// Also takes back objects that were never recorded. If the template has no pool, the object is
// parked under the pool and switched off, but Spawn won't find it.
void ObjectPool::Recycle(GameObject* obj, GameObject* templateObject) {
  if (!obj) return;
  ObjectPool* pool = instance();
  if (!pool) return;
  if (Pool* entry = pool->FindPool(templateObject)) {
    // A copy taken back twice stays once in the idle list.
    bool idle = std::any_of(entry->idle.begin(), entry->idle.end(), [obj](const Handle<GameObject>& h) { return h.id() == obj->id(); });
    if (!idle) entry->idle.emplace_back(obj);
  }
  // The records are settled before SetActive(false), whose OnDisable code may call the pool again.
  pool->spawnedObjects.Remove(obj);
  obj->transform()->SetParent(pool->transform(), true);
  obj->SetActive(false);
}

void ObjectPool::RecycleGathered(std::vector<Handle<GameObject>>& gathered) {
  for (const Handle<GameObject>& h : gathered) {
    if (GameObject* obj = h.get()) Recycle(obj);
  }
}

void ObjectPool::RecycleAll(GameObject* templateObject) {
  ObjectPool* pool = instance();
  if (!pool || !templateObject) return;
  // Walk a taken-over scratch list: a recycled copy's OnDisable may recycle others meanwhile.
  std::vector<Handle<GameObject>> gathered = std::move(tempList);
  gathered.clear();
  // Copies destroyed elsewhere leave their records behind until a sweep like this one.
  pool->spawnedObjects.DropDead();
  // Only gathers here, because Recycle erases from the map being walked.
  for (const auto& [order, copy] : pool->spawnedObjects.inOrder()) {
    if (copy.templateObject.id() == templateObject->id()) gathered.push_back(copy.object);
  }
  RecycleGathered(gathered);
  gathered.clear();
  // Gives the cleared buffer back, so the next call reuses its capacity.
  tempList = std::move(gathered);
}

void ObjectPool::RecycleAll() {
  ObjectPool* pool = instance();
  if (!pool) return;
  std::vector<Handle<GameObject>> gathered = std::move(tempList);
  gathered.clear();
  pool->spawnedObjects.DropDead();
  for (const auto& [order, copy] : pool->spawnedObjects.inOrder()) gathered.push_back(copy.object);
  RecycleGathered(gathered);
  gathered.clear();
  tempList = std::move(gathered);
}

bool ObjectPool::IsSpawned(GameObject* obj) {
  ObjectPool* pool = instance();
  return pool && pool->spawnedObjects.Find(obj) != nullptr;
}

int ObjectPool::CountPooled(GameObject* templateObject) {
  ObjectPool* pool = instance();
  Pool* entry = pool ? pool->FindPool(templateObject) : nullptr;
  // Counts entries, so an idle copy destroyed meanwhile counts until Spawn discards it; GetPooled
  // leaves it out.
  return entry ? static_cast<int>(entry->idle.size()) : 0;
}

int ObjectPool::CountSpawned(GameObject* templateObject) {
  ObjectPool* pool = instance();
  if (!pool || !templateObject) return 0;
  int count = 0;
  for (const auto& [order, copy] : pool->spawnedObjects.inOrder()) {
    // Dead copies can still be in the map, as this function doesn't sweep it.
    if (copy.object && copy.templateObject.id() == templateObject->id()) ++count;
  }
  return count;
}

int ObjectPool::CountAllPooled() {
  ObjectPool* pool = instance();
  if (!pool) return 0;
  int count = 0;
  for (const auto& [id, entry] : pool->pooledObjects) count += static_cast<int>(entry.idle.size());
  return count;
}

std::vector<GameObject*>& ObjectPool::GetPooled(GameObject* templateObject, std::vector<GameObject*>& list, bool appendList) {
  if (!appendList) list.clear();
  ObjectPool* pool = instance();
  Pool* entry = pool ? pool->FindPool(templateObject) : nullptr;
  // Without a pool the caller's list comes back empty, or with appendList just as it was.
  if (!entry) return list;
  for (const Handle<GameObject>& h : entry->idle) {
    if (GameObject* obj = h.get()) list.push_back(obj);
  }
  return list;
}

std::vector<GameObject*> ObjectPool::GetPooled(GameObject* templateObject) {
  std::vector<GameObject*> list;
  return GetPooled(templateObject, list);
}

std::vector<GameObject*>& ObjectPool::GetSpawned(GameObject* templateObject, std::vector<GameObject*>& list, bool appendList) {
  if (!appendList) list.clear();
  ObjectPool* pool = instance();
  if (!pool || !templateObject) return list;
  for (const auto& [order, copy] : pool->spawnedObjects.inOrder()) {
    GameObject* obj = copy.object.get();
    if (obj && copy.templateObject.id() == templateObject->id()) list.push_back(obj);
  }
  return list;
}

std::vector<GameObject*> ObjectPool::GetSpawned(GameObject* templateObject) {
  std::vector<GameObject*> list;
  return GetSpawned(templateObject, list);
}

std::vector<GameObject*> ObjectPool::GetPooledByName(const std::string& name) {
  std::vector<GameObject*> found;
  ObjectPool* pool = instance();
  if (!pool) return found;
  try {
    // Searches the pool object's children, not the idle lists, so a copy placed under another
    // parent isn't found. The name matches anywhere: "Coin" also finds "BigCoin".
    for (Transform* child : pool->transform()->children()) {
      GameObject* obj = child->gameObject();
      if (obj->name().find(name) != std::string::npos) found.push_back(obj);
    }
  } catch (const std::exception& e) {
    LogLookupFailure(e, "ObjectPool::GetPooledByName");
  }
  return found;
}

void ObjectPool::RemovePooledByName(std::string name) {
  ObjectPool* pool = instance();
  if (pool) pool->StartCoroutine(pool->RemovePooledByNameRoutine(std::move(name)));
}

engine::Routine ObjectPool::RemovePooledByNameRoutine(std::string name) {
  // Children are read after this wait, so copies recycled in the meantime are removed too.
  co_await engine::WaitForSeconds{0.05f};
  int realObj = 0;
  int poolObj = 0;
  try {
    // Collected first, since detaching a child changes the list being walked.
    std::vector<GameObject*> children;
    for (Transform* child : transform()->children()) {
      if (child->gameObject()->name().find(name) != std::string::npos) children.push_back(child->gameObject());
    }
    realObj = static_cast<int>(children.size());
    for (GameObject* child : children) {
      // Detached so that the pool's child list is rid of it at once, whenever the destruction
      // takes effect.
      child->transform()->SetParent(nullptr, true);
      engine::Object::Destroy(child);
    }
    // Ids first, erasing second: erasing the current entry inside the loop would invalidate its
    // iterator.
    std::vector<engine::ObjectId> templates;
    for (const auto& [id, entry] : pooledObjects) {
      const GameObject* templateObject = entry.templateObject.get();
      if (templateObject && templateObject->name().find(name) != std::string::npos) templates.push_back(id);
    }
    poolObj = static_cast<int>(templates.size());
    // Copies still in use keep their records; when recycled they find no pool, unless it has been
    // created again, and are only parked.
    for (const engine::ObjectId& id : templates) pooledObjects.erase(id);
  } catch (const std::exception& e) {
    LogLookupFailure(e, "ObjectPool::RemovePooledByName");
  }
  engine::Debug::Log("--RemovePooledByName '" + name + "' realObj: " + std::to_string(realObj) + "   poolObj: " + std::to_string(poolObj));
}
