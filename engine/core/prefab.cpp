/*
 * Turns JSON into object trees and back, and caches loaded prefabs by path. Prefab loading, scene
 * loading and cloning share one Builder: it first creates the objects and binds their ids, then
 * reads component fields, so references can point forwards in the file. A failure in either pass
 * destroys what was created. Construction runs inside a World batch, and roots are looked up again
 * by id after it ends. Unused prefabs are found by saving component fields and following the
 * references in them.
 */
#include "engine/core/prefab.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

// An empty path means that no root was set, and AssetFiles::root then falls back to "assets".
std::filesystem::path& RootSetting() {
  static std::filesystem::path root;
  return root;
}

struct PrefabCache {
  // Stores ids rather than pointers, so a prefab destroyed elsewhere is noticed on lookup. The
  // transparent comparator allows a search by string_view without building a string.
  std::map<std::string, ObjectId, std::less<>> byPath;
};
PrefabCache& Cache() {
  static PrefabCache cache;
  return cache;
}

// Returns nullopt when the path is refused or the file cannot be opened; an empty file gives an
// empty string instead. With quiet set, reporting is left to the caller.
std::optional<std::string> ReadFile(std::string_view relative, bool quiet, bool binary) {
  auto path = AssetFiles::Resolve(relative);
  if (!path) {
    if (!quiet) Debug::LogError("[Assets] refused path \"" + std::string(relative) + "\"");
    return std::nullopt;
  }
  std::ifstream in(*path, binary ? std::ios::binary : std::ios::in);
  if (!in) {
    if (!quiet) Debug::LogError("[Assets] missing file \"" + std::string(relative) + "\"");
    return std::nullopt;
  }
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Builds objects in two passes: create everything (binding ids), then read the fields.
class Builder {
 public:
  explicit Builder(std::string fileName, const RefContext* assets = nullptr) : file_(std::move(fileName)) {
    // A clone passes in the context its tree was saved with; files are built without one.
    if (assets) refs_.AdoptAssets(*assets);
  }

  // First pass for one object and, by recursion, its children. It throws on bad input and leaves
  // cleanup to Fail. The path argument locates errors, as in "/children[0]/components[1]".
  GameObject* Create(const Json& node, Transform* parent, const std::string& path) {
    if (!node.is_object()) throw FieldError(path + ": expected an object");
    std::string name = node.value("name", std::string("GameObject"));
    GameObject* go = GameObject::Create(name, nullptr);
    // Recorded before anything else can throw, so Fail also reaches a half-built object.
    created_.push_back(go->id());
    if (parent) go->transform()->SetParent(parent, false);
    if (auto it = node.find("id"); it != node.end()) refs_.Bind(it->get<std::string>(), go);
    if (auto it = node.find("tag"); it != node.end()) go->SetTag(it->get<std::string>());
    if (auto it = node.find("layer"); it != node.end()) go->SetLayer(it->get<int>());
    if (auto it = node.find("active"); it != node.end()) go->SetActive(it->get<bool>());
    for (auto it = node.begin(); it != node.end(); ++it) {
      static const char* const kKeys[] = {"name", "id", "tag", "layer", "active", "transform", "components", "children"};
      bool known = false;
      for (const char* k : kKeys) known = known || it.key() == k;
      // Rejecting unknown keys turns a misspelt key into an error instead of a silently ignored
      // setting.
      if (!known) throw FieldError(path + ": unknown key \"" + it.key() + "\"");
    }
    if (auto it = node.find("transform"); it != node.end()) {
      std::string type = it->value("type", std::string("Transform"));
      if (type != "Transform") {
        auto made = ComponentRegistry::Create(type);
        auto* t = dynamic_cast<Transform*>(made.get());
        // The unique_ptr still owns the new component here, so a component of the wrong type is
        // freed by the throw. Ownership is released only after the cast has succeeded.
        if (!t) throw FieldError(path + "/transform: \"" + type + "\" is not a transform type");
        made.release();
        go->ReplaceTransform(std::unique_ptr<Transform>(t));
      }
      // Bound after a possible ReplaceTransform, so the id refers to the transform the object ends
      // up with.
      if (auto id = it->find("id"); id != it->end()) refs_.Bind(id->get<std::string>(), go->transform());
      // Keeps a pointer into the caller's Json, which must therefore stay alive and unchanged
      // until ReadFields has run.
      pending_.push_back({go->transform(), &*it, path + "/transform"});
    }
    if (auto it = node.find("components"); it != node.end()) {
      if (!it->is_array()) throw FieldError(path + "/components: expected a list");
      for (size_t i = 0; i < it->size(); ++i) {
        const Json& c = (*it)[i];
        std::string cpath = path + "/components[" + std::to_string(i) + "]";
        if (!c.is_object() || !c.contains("type")) throw FieldError(cpath + ": expected an object with a \"type\"");
        std::string type = c["type"].get<std::string>();
        auto made = ComponentRegistry::Create(type);
        if (!made) throw FieldError(cpath + ": unknown component type \"" + type + "\"");
        // Taken before the move into Attach, as the binding and the pending entry still need the
        // component afterwards.
        Component* raw = made.get();
        if (auto e = c.find("enabled"); e != c.end()) raw->SetEnabled(e->get<bool>());
        go->Attach(std::move(made));
        if (auto id = c.find("id"); id != c.end()) refs_.Bind(id->get<std::string>(), raw);
        pending_.push_back({raw, &c, cpath + " (" + type + ")"});
      }
    }
    if (auto it = node.find("children"); it != node.end()) {
      if (!it->is_array()) throw FieldError(path + "/children: expected a list");
      for (size_t i = 0; i < it->size(); ++i) Create((*it)[i], go->transform(), path + "/children[" + std::to_string(i) + "]");
    }
    return go;
  }

  // Second pass, run after the whole tree or scene has been created. By then the ids in the file
  // are bound, so a field may name an object that appears later.
  void ReadFields() {
    for (auto& p : pending_) {
      // FieldVisitor takes a mutable node because Save mode writes through the same parameter,
      // hence the cast.
      FieldVisitor visitor(FieldVisitor::Mode::Load, const_cast<Json&>(*p.node), refs_);
      try {
        p.component->VisitFields(visitor);
      } catch (const FieldError& e) {
        // A FieldError text continues the path, so it is joined with a slash; a JSON library
        // message follows a colon.
        throw FieldError(p.path + "/" + e.what());
      } catch (const Json::exception& e) {
        throw FieldError(p.path + ": " + e.what());
      }
      // These three keys were handled by Create and are not component fields, so they must not
      // count as unknown.
      auto unknown = visitor.UnknownKeys({"type", "id", "enabled"});
      if (!unknown.empty()) throw FieldError(p.path + ": unknown field \"" + unknown.front() + "\"");
    }
  }

  void Fail(const std::string& message) {
    Debug::LogError("[Data] " + file_ + ": " + message);
    // Uses ids because destroying a parent may take its children along; a later lookup then gives
    // null rather than a dangling pointer.
    for (ObjectId id : created_) World::DestroyNow(Object::Find(id));
  }

  RefContext& refs() { return refs_; }

 private:
  struct Pending {
    Component* component;
    const Json* node;
    std::string path;
  };
  std::string file_;
  RefContext refs_;
  std::vector<ObjectId> created_;
  std::vector<Pending> pending_;
};

// Numbers an object, then its components, then its children's trees, with one counter shared
// through the reference. The root is "#0". This must finish before SaveObject, whose fields may
// refer to objects further down the tree.
void AssignIds(GameObject* go, RefContext& refs, int& next) {
  refs.Name(go, "#" + std::to_string(next++));
  for (auto& c : go->components()) refs.Name(c.get(), "#" + std::to_string(next++));
  for (Transform* child : go->transform()->children()) AssignIds(child->gameObject(), refs, next);
}

GameObject* BuildTree(const Json& object, Transform* parent, std::string_view fileName, bool asset, const RefContext* assets);

// Writes the same keys that Create accepts, so the output can be built again. Throws if a
// component cannot be recreated from its type name.
void SaveObject(GameObject* go, Json& out, RefContext& refs) {
  out = Json::object();
  out["name"] = go->name();
  out["id"] = refs.IdOf(go);
  out["active"] = go->activeSelf();
  out["tag"] = go->tag();
  out["layer"] = go->layer();
  Json transform = Json::object();
  transform["type"] = std::string(go->transform()->TypeName());
  transform["id"] = refs.IdOf(go->transform());
  FieldVisitor tv(FieldVisitor::Mode::Save, transform, refs);
  go->transform()->VisitFields(tv);
  out["transform"] = std::move(transform);
  Json components = Json::array();
  for (auto& c : go->components()) {
    // The transform has its own key above; listing it again would make the rebuilt object receive
    // it twice. Components being destroyed are left out of the copy.
    if (c.get() == go->transform() || c->isDestroying()) continue;
    std::string_view type = c->TypeName();
    if (type.empty() || !ComponentRegistry::Has(type)) {
      throw FieldError("the component type of \"" + go->name() + "\" is not registered");
    }
    Json cj = Json::object();
    cj["type"] = std::string(type);
    cj["id"] = refs.IdOf(c.get());
    cj["enabled"] = c->enabled();
    FieldVisitor cv(FieldVisitor::Mode::Save, cj, refs);
    c->VisitFields(cv);
    components.push_back(std::move(cj));
  }
  out["components"] = std::move(components);
  Json children = Json::array();
  for (Transform* child : go->transform()->children()) {
    Json cj;
    SaveObject(child->gameObject(), cj, refs);
    children.push_back(std::move(cj));
  }
  out["children"] = std::move(children);
}

}  // namespace

std::filesystem::path AssetFiles::root() {
  if (!RootSetting().empty()) return RootSetting();
  return "assets";
}

void AssetFiles::SetRoot(std::filesystem::path root) { RootSetting() = std::move(root); }

// Accepts non-empty relative paths without a ".." part: "ui/menu.json" becomes
// "assets/ui/menu.json" under the default root. "ui/../menu.json" is refused too, although it
// would stay inside the root.
std::optional<std::filesystem::path> AssetFiles::Resolve(std::string_view relative) {
  std::filesystem::path rel(relative);
  if (relative.empty() || rel.is_absolute()) return std::nullopt;
  for (const auto& part : rel) {
    if (part == "..") return std::nullopt;
  }
  return root() / rel;
}

std::optional<std::string> AssetFiles::ReadText(std::string_view relative, bool quiet) { return ReadFile(relative, quiet, false); }
std::optional<std::string> AssetFiles::ReadBytes(std::string_view relative, bool quiet) { return ReadFile(relative, quiet, true); }

// Returns the cached prefab or builds it from path + ".json". Failures return null and are not
// cached, so a later call tries the file again.
GameObject* Prefabs::Load(std::string_view path) {
  auto& cache = Cache().byPath;
  if (auto it = cache.find(path); it != cache.end()) {
    if (auto* go = dynamic_cast<GameObject*>(Object::Find(it->second))) return go;
    // The id no longer leads to a GameObject, so the entry is dropped and the prefab is loaded
    // afresh.
    cache.erase(it);
  }
  std::string file = std::string(path) + ".json";
  auto text = AssetFiles::ReadText(file, true);
  if (!text) {
    Debug::LogWarning("[Assets] no prefab at \"" + std::string(path) + "\"");
    return nullptr;
  }
  // Parsing with exceptions turned off reports bad input as a discarded value.
  Json node = Json::parse(*text, nullptr, false);
  if (node.is_discarded()) {
    Debug::LogError("[Data] " + file + ": not valid JSON");
    return nullptr;
  }
  GameObject* go = Build(node, nullptr, file, true);
  if (go) cache[std::string(path)] = go->id();
  return go;
}

void Prefabs::UnloadAll() {
  for (auto& [path, id] : Cache().byPath) World::DestroyNow(Object::Find(id));
  Cache().byPath.clear();
}

namespace {

// The root of the tree an object or component belongs to.
GameObject* RootOf(Object* object) {
  // Accepts a GameObject or a Component. Null and other kinds of object give null, since
  // dynamic_cast passes null through.
  GameObject* go = dynamic_cast<GameObject*>(object);
  if (!go) {
    if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject();
  }
  if (!go) return nullptr;
  Transform* t = go->transform();
  while (t && t->parent()) t = t->parent();
  return t ? t->gameObject() : go;
}

// Every reference in the saved fields of one component: prefabs by path, other objects by id.
void CollectRefs(const Json& node, std::vector<std::string>& paths, std::vector<ObjectId>& ids) {
  if (node.is_object()) {
    // The size test tells a reference such as {"prefab": "ui/menu"} from an ordinary object that
    // merely has a field of that name among others. The "ext" form below holds an index and a
    // generation, for example {"ext": [12, 3]}.
    if (auto it = node.find("prefab"); it != node.end() && it->is_string() && node.size() == 1) {
      paths.push_back(it->get<std::string>());
      return;
    }
    if (auto it = node.find("ext"); it != node.end() && it->is_array() && it->size() == 2 && node.size() == 1) {
      ids.push_back(ObjectId{(*it)[0].get<uint32_t>(), (*it)[1].get<uint32_t>()});
      return;
    }
    for (const auto& [key, value] : node.items()) CollectRefs(value, paths, ids);
  } else if (node.is_array()) {
    for (const auto& value : node) CollectRefs(value, paths, ids);
  }
}

void AddTree(GameObject* root, std::vector<GameObject*>& out) {
  out.push_back(root);
  for (Transform* child : root->transform()->children()) AddTree(child->gameObject(), out);
}

}  // namespace

// Counts cache entries, including any whose prefab was destroyed elsewhere and not yet dropped.
size_t Prefabs::loadedCount() { return Cache().byPath.size(); }

// A mark-and-sweep over the cache. If a scene object refers to prefab A, A refers to B and nothing
// refers to C, then A and B are held, C is destroyed and the result is 1.
size_t Prefabs::UnloadUnused() {
  auto& cache = Cache().byPath;
  if (cache.empty()) return 0;
  // Maps root ids back to paths. ObjectId defines equality but no ordering, so the map needs its
  // own comparator.
  std::map<ObjectId, std::string, bool (*)(const ObjectId&, const ObjectId&)> byRoot{
      [](const ObjectId& a, const ObjectId& b) { return a.index != b.index ? a.index < b.index : a.generation < b.generation; }};
  for (const auto& [path, id] : cache) byRoot.emplace(id, path);

  std::vector<GameObject*> toScan;
  for (GameObject* go : World::objects()) {
    // Scene objects are the starting points. Assets are left out here and join the scan only once
    // something holds them.
    if (go && !go->isAsset() && !go->destroying()) toScan.push_back(go);
  }
  std::set<std::string> held;
  auto hold = [&](const std::string& path) {
    auto it = cache.find(path);
    // A path that is already held is not scanned again, which ends the scan when prefabs refer to
    // each other in a circle.
    if (it == cache.end() || !held.insert(path).second) return;
    if (auto* root = dynamic_cast<GameObject*>(Object::Find(it->second))) AddTree(root, toScan);
  };
  std::vector<std::string> paths;
  std::vector<ObjectId> ids;
  // Loops by index because hold appends to toScan during the scan, which could invalidate
  // iterators.
  for (size_t i = 0; i < toScan.size(); ++i) {
    for (const auto& component : toScan[i]->components()) {
      if (component->isDestroying()) continue;
      Json node = Json::object();
      RefContext refs;
      if (std::string why; !SaveFields(*component, node, refs, why)) {
        // What this component refers to cannot be told: keep every prefab.
        Debug::LogWarning("[Assets] prefabs kept: the fields of " + toScan[i]->name() + " cannot be read: " + why);
        return 0;
      }
      paths.clear();
      ids.clear();
      CollectRefs(node, paths, ids);
      for (const std::string& path : paths) hold(path);
      for (ObjectId id : ids) {
        // A reference to any part of a prefab keeps the whole prefab, so the search goes by its
        // root.
        GameObject* root = RootOf(Object::Find(id));
        if (!root || !root->isAsset()) continue;
        if (auto it = byRoot.find(root->id()); it != byRoot.end()) hold(it->second);
      }
    }
  }
  size_t released = 0;
  for (auto it = cache.begin(); it != cache.end();) {
    if (held.count(it->first)) {
      ++it;
      continue;
    }
    if (Object* root = Object::Find(it->second)) World::DestroyNow(root);
    // Erasing a map entry invalidates its iterator; the returned one continues the sweep. Entries
    // whose object was already gone count as released too.
    it = cache.erase(it);
    ++released;
  }
  return released;
}

// Turns an exception from VisitFields into false plus a reason. On failure node may already hold
// some of the fields.
bool Prefabs::SaveFields(Component& component, Json& node, RefContext& refs, std::string& why) {
  FieldVisitor visitor(FieldVisitor::Mode::Save, node, refs);
  try {
    component.VisitFields(visitor);
    return true;
  } catch (const std::exception& e) {
    why = e.what();
    return false;
  }
}

GameObject* Prefabs::Build(const Json& object, Transform* parent, std::string_view fileName, bool asset) {
  return BuildTree(object, parent, fileName, asset, nullptr);
}

namespace {

// Builds one tree, or returns null after logging and destroying the partial result.
GameObject* BuildTree(const Json& object, Transform* parent, std::string_view fileName, bool asset, const RefContext* assets) {
  Builder builder{std::string(fileName), assets};
  World::BeginBatch();
  GameObject* root = nullptr;
  try {
    root = builder.Create(object, parent, "");
    if (asset) root->MarkAsset();
    builder.ReadFields();
  } catch (const std::exception& e) {
    std::string message = e.what();
    // The root's path is empty, so messages start with a slash: "/components[0]: ..." is logged as
    // "components[0]: ...".
    if (!message.empty() && message[0] == '/') message.erase(0, 1);
    builder.Fail(message.empty() ? "bad object" : message);
    World::EndBatch();
    return nullptr;
  }
  // Ending the batch wakes the objects, and their code may destroy the root. The id is therefore
  // taken first and looked up afterwards, which may give null.
  ObjectId rootId = root->id();
  World::EndBatch();
  return dynamic_cast<GameObject*>(Object::Find(rootId));
}

}  // namespace

// All or nothing: one bad object makes Fail remove the objects already created from this file.
// Fields are read after the last object exists, so objects may refer to one another across the
// list.
bool Prefabs::BuildScene(const Json& file, std::string_view fileName) {
  if (!file.is_object() || !file.contains("objects") || !file["objects"].is_array()) {
    Debug::LogError("[Data] " + std::string(fileName) + ": a scene file needs an \"objects\" list");
    return false;
  }
  Builder builder{std::string(fileName)};
  World::BeginBatch();
  try {
    const Json& objects = file["objects"];
    for (size_t i = 0; i < objects.size(); ++i) builder.Create(objects[i], nullptr, "objects[" + std::to_string(i) + "]");
    builder.ReadFields();
  } catch (const std::exception& e) {
    builder.Fail(e.what());
    World::EndBatch();
    return false;
  }
  World::EndBatch();
  return true;
}

// Fills refs with the ids it assigns. Instantiate hands that same context to BuildTree.
Json Prefabs::Save(GameObject* root, RefContext& refs) {
  int next = 0;
  AssignIds(root, refs, next);
  Json out;
  SaveObject(root, out, refs);
  return out;
}

}  // namespace engine

namespace engine {

// Matches prefab roots only; a child of a prefab, like an object that is not cached, gives an
// empty string.
std::string Prefabs::PathOf(const GameObject* asset) {
  if (!asset) return "";
  for (auto& [path, id] : Cache().byPath) {
    if (id == asset->id()) return path;
  }
  return "";
}

// Clones by saving the original to Json and building that again. An original that cannot be saved,
// for instance because of an unregistered component type, is logged and gives null.
GameObject* Object::Instantiate(GameObject* original, Transform* parent, bool worldPositionStays) {
  if (!original) {
    Debug::LogError("[Engine] Instantiate was given no object");
    return nullptr;
  }
  RefContext refs;
  Json tree;
  try {
    tree = Prefabs::Save(original, refs);
  } catch (const std::exception& e) {
    Debug::LogError(std::string("[Engine] cannot clone \"") + original->name() + "\": " + e.what());
    return nullptr;
  }
  // Renames the root in the saved tree, so the original keeps its name and the children keep
  // theirs.
  tree["name"] = original->name() + "(Clone)";
  // The clone takes its placement before it wakes, so its Awake and OnEnable see where it is.
  World::BeginBatch();
  GameObject* copy = BuildTree(tree, parent, "clone of " + original->name(), false, &refs);
  ObjectId copyId = copy ? copy->id() : ObjectId{};
  // Without a parent, or when the world position is to stay, the world placement is copied over.
  // Otherwise the saved transform fields apply as they are under the new parent.
  if (copy && (!parent || worldPositionStays)) {
    copy->transform()->SetPosition(original->transform()->position());
    copy->transform()->SetEulerAngles(original->transform()->eulerAngles());
  }
  World::EndBatch();
  // After a failed build copyId is invalid and Find returns null, so both outcomes leave here. The
  // lookup also covers a clone destroyed while waking.
  return static_cast<GameObject*>(Object::Find(copyId));
}

}  // namespace engine
