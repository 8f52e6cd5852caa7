/*
 * Keeps the scene registry and replaces the active scene, from a data file or a build function.
 * LoadScene only notes the name; LoadNow does the work, either at once or, when asked for during a
 * frame or another load, on a later ProcessPendingLoad or turn of the loop in LoadScene. A load
 * destroys the old scene's objects, makes the new scene active, builds its content and then tells
 * the sceneLoaded listeners. Objects in the persistent scene are left alone, because only roots of
 * the active scene are collected.
 */
#include "engine/core/scene.h"

#include <map>
#include <memory>
#include <variant>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"

namespace engine {
namespace {

struct SceneState {
  std::map<std::string, std::variant<std::string, std::function<void()>>, std::less<>> registered;
  std::vector<std::string> order;  // build indexes
  std::unique_ptr<Scene> active;
  std::unique_ptr<Scene> persistent;
  // Holds one name, so a later request replaces an earlier one that has not run yet.
  std::string pending;
  bool hasPending = false;
  bool loading = false;  // inside LoadNow: further loads wait until it is done
};

SceneState& S() {
  static SceneState s;
  return s;
}

}  // namespace

Event<Scene*, LoadSceneMode> SceneManager::sceneLoaded;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (GameObject* go : World::objects()) {
    if (go && !go->destroying() && go->scene() == this && !go->transform()->parent()) out.push_back(go);
  }
  return out;
}

void SceneManager::RegisterScene(std::string name, std::string file) {
  // Registering a name again replaces its content but keeps its build index: after A, B, A the
  // indexes stay A = 0 and B = 1.
  if (!S().registered.count(name)) S().order.push_back(name);
  S().registered[std::move(name)] = std::move(file);
}

void SceneManager::RegisterScene(std::string name, std::function<void()> build) {
  if (!S().registered.count(name)) S().order.push_back(name);
  S().registered[std::move(name)] = std::move(build);
}

bool SceneManager::IsRegistered(std::string_view name) { return S().registered.find(name) != S().registered.end(); }

Scene* SceneManager::GetActiveScene() {
  // Made on demand, so objects can exist before any scene is loaded and callers get a scene, not
  // null.
  if (!S().active) {
    S().active = std::make_unique<Scene>();
    S().active->name_ = "Untitled";
    S().active->loaded_ = true;
  }
  return S().active.get();
}

Scene* SceneManager::DontDestroyOnLoadScene() {
  if (!S().persistent) {
    S().persistent = std::make_unique<Scene>();
    S().persistent->name_ = "DontDestroyOnLoad";
    S().persistent->loaded_ = true;
  }
  return S().persistent.get();
}

void SceneManager::LoadScene(std::string_view name) {
  if (!IsRegistered(name)) {
    Debug::LogError("[Engine] scene \"" + std::string(name) + "\" is not registered");
    return;
  }
  S().pending = std::string(name);
  S().hasPending = true;
  if (Engine::inFrame() || S().loading) return;
  // Between frames: at once, then any load asked for while it ran (a sceneLoaded listener, say).
  while (S().hasPending) {
    S().hasPending = false;
    // Passes a copy, because a LoadScene call during the load overwrites pending while LoadNow
    // still uses its name. The flag is cleared beforehand for the same reason: a new request must
    // survive.
    LoadNow(std::string(S().pending));
  }
}

void SceneManager::ProcessPendingLoad() {
  if (!S().hasPending) return;
  S().hasPending = false;
  LoadNow(std::string(S().pending));
}

bool SceneManager::LoadNow(const std::string& name) {
  auto it = S().registered.find(name);
  if (it == S().registered.end()) return false;
  // A guard object, so the flag is also reset when an exception leaves this function.
  struct Loading {
    Loading() { S().loading = true; }
    ~Loading() { S().loading = false; }
  } loading;
  Scene* old = GetActiveScene();
  // OnDestroy callbacks may destroy other roots or make new objects in the old scene: walk ids,
  // and go again until nothing of the old scene is left.
  for (int pass = 0; pass < 8; ++pass) {
    std::vector<ObjectId> roots;
    for (GameObject* go : old->GetRootGameObjects()) roots.push_back(go->id());
    if (roots.empty()) break;
    for (ObjectId id : roots) World::DestroyNow(Object::Find(id));
  }
  World::ProcessDestroys(false);
  World::Compact();
  auto next = std::make_unique<Scene>();
  next->name_ = name;
  for (size_t i = 0; i < S().order.size(); ++i) {
    if (S().order[i] == name) next->buildIndex_ = static_cast<int>(i);
  }
  // Objects that still point at the old scene (none should) move to the new one.
  Scene* nextRaw = next.get();
  // Must come before the assignment to active, which frees the old Scene and would leave these
  // pointers dangling.
  for (GameObject* go : World::objects()) {
    if (go && go->scene() == old) go->scene_ = nextRaw;
  }
  S().active = std::move(next);
  bool ok = true;
  if (auto* file = std::get_if<std::string>(&it->second)) {
    auto text = AssetFiles::ReadText(*file);
    if (!text) {
      ok = false;
    } else {
      Json json = Json::parse(*text, nullptr, false);
      if (json.is_discarded()) {
        Debug::LogError("[Data] " + *file + ": not valid JSON");
        ok = false;
      } else {
        ok = Prefabs::BuildScene(json, *file);
      }
    }
  } else {
    World::BeginBatch();
    try {
      std::get<std::function<void()>>(it->second)();
    } catch (const std::exception& e) {
      Debug::LogError("[Engine] building scene \"" + name + "\" failed: " + e.what());
      ok = false;
    }
    World::EndBatch();
  }
  // Reached after a failed build too: the new scene stays active, perhaps empty or partly built,
  // and listeners are still called. Only the return value tells the failure.
  S().active->loaded_ = true;
  try {
    sceneLoaded.Invoke(S().active.get(), LoadSceneMode::Single);
  } catch (const std::exception& e) {
    Debug::LogError("[Engine] a sceneLoaded listener of \"" + name + "\" failed: " + e.what());
  } catch (...) {
    Debug::LogError("[Engine] a sceneLoaded listener of \"" + name + "\" failed");
  }
  return ok;
}

// Drops both scenes, a waiting load and the listeners, but keeps the registered scenes and their
// build indexes.
void SceneManager::Reset() {
  S().active.reset();
  S().persistent.reset();
  S().hasPending = false;
  S().loading = false;
  sceneLoaded.Clear();
}

}  // namespace engine
