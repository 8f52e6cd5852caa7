/*
 * Turns JSON into field values and object references, and references back into JSON. RefContext
 * links the ids of a file or tree with objects in both directions and keeps the assets of a cloned
 * tree. An id must be bound before a reference to it is loaded, because an unknown id is an error.
 * Failures are thrown as FieldError, and FieldVisitor puts the field's name in front on the way
 * up.
 */
#include "engine/core/fields.h"

#include "engine/core/prefab.h"

namespace engine {

// Ids are stored instead of pointers, so an object destroyed since is looked up anew. An object
// bound under two names is found by both, but IdOf gives the later one.
void RefContext::Bind(const std::string& id, Object* object) {
  byId_[id] = object ? object->id() : ObjectId{};
  if (object) ids_[object->id()] = id;
}

Object* RefContext::Resolve(const std::string& id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : Object::Find(it->second);
}

std::string RefContext::IdOf(const Object* object) const {
  if (!object) return "";
  auto it = ids_.find(object->id());
  return it == ids_.end() ? "" : it->second;
}

void RefContext::Name(const Object* object, std::string id) { Bind(id, const_cast<Object*>(object)); }

// The index is what the saved tree holds in place of the asset, and the shared pointer keeps the
// asset alive as long as this context.
size_t RefContext::KeepAsset(std::shared_ptr<const void> asset, std::type_index type) {
  assets_.emplace_back(std::move(asset), type);
  return assets_.size() - 1;
}

std::shared_ptr<const void> RefContext::KeptAsset(size_t index, std::type_index type) const {
  // The caller casts from void, so the type must match exactly; a kept asset is not handed out as
  // its base type.
  if (index >= assets_.size() || assets_[index].second != type) return nullptr;
  return assets_[index].first;
}

// Meaningful after a load only, since saving does not record the keys it visits.
std::vector<std::string> FieldVisitor::UnknownKeys(std::initializer_list<std::string_view> reserved) const {
  std::vector<std::string> out;
  if (!node_.is_object()) return out;
  for (auto it = node_.begin(); it != node_.end(); ++it) {
    const std::string& key = it.key();
    if (visited_.count(key)) continue;
    bool skip = false;
    for (auto r : reserved) skip = skip || r == key;
    if (!skip) out.push_back(key);
  }
  return out;
}

namespace detail {

void ThrowType(const char* expected, const Json& got) {
  throw FieldError(std::string("expected ") + expected + ", found " + got.type_name());
}

float ReadFloat(const Json& j) {
  if (!j.is_number()) ThrowType("a number", j);
  return j.get<float>();
}

namespace {
// May throw with some elements already written, so callers pass a local array and assign the field
// only afterwards.
void ReadFloats(const Json& j, float* out, size_t min, size_t max, const char* what) {
  if (!j.is_array() || j.size() < min || j.size() > max) ThrowType(what, j);
  for (size_t i = 0; i < j.size(); ++i) out[i] = ReadFloat(j[i]);
}
}  // namespace

Object* ResolveRef(const Json& j, RefContext& refs) {
  if (j.is_null()) return nullptr;
  if (j.is_string()) {
    Object* o = refs.Resolve(j.get<std::string>());
    if (!o) throw FieldError("no object with the id \"" + j.get<std::string>() + "\"");
    return o;
  }
  // The inner value takes the same path, so {"ref": null} is an empty reference.
  if (j.is_object() && j.contains("ref")) return ResolveRef(j["ref"], refs);
  if (j.is_object() && j.contains("prefab")) {
    if (!j["prefab"].is_string()) ThrowType("a prefab path", j["prefab"]);
    GameObject* prefab = Prefabs::Load(j["prefab"].get<std::string>());
    if (!prefab) throw FieldError("missing prefab \"" + j["prefab"].get<std::string>() + "\"");
    return prefab;
  }
  if (j.is_object() && j.contains("ext")) {
    const Json& e = j["ext"];
    if (!e.is_array() || e.size() != 2) ThrowType("an [index, generation] pair", e);
    // Unlike an unknown id, an object that is gone by now gives null and raises no error.
    return Object::Find(ObjectId{e[0].get<uint32_t>(), e[1].get<uint32_t>()});
  }
  ThrowType("a reference", j);
}

void SaveRef(const Object* object, Json& j, RefContext& refs) {
  if (!object) {
    j = nullptr;
    return;
  }
  std::string id = refs.IdOf(object);
  auto* go = dynamic_cast<const GameObject*>(object);
  // An id inside the tree wins over the prefab path, so a prefab's references to its own parts
  // stay within the copy.
  if (id.empty() && go && go->isAsset()) {
    if (std::string path = Prefabs::PathOf(go); !path.empty()) {
      j = Json{{"prefab", path}};
      return;
    }
  }
  if (!id.empty()) {
    j = Json{{"ref", id}};
  } else {
    // Index and generation mean something only in the running process, so this form suits cloning,
    // not files.
    j = Json{{"ext", Json::array({object->id().index, object->id().generation})}};
  }
}

}  // namespace detail

void FieldCodec<Vector2>::Load(const Json& j, Vector2& v, RefContext&) {
  float f[2] = {};
  detail::ReadFloats(j, f, 2, 2, "[x, y]");
  v = {f[0], f[1]};
}
void FieldCodec<Vector3>::Load(const Json& j, Vector3& v, RefContext&) {
  float f[3] = {};
  // Two numbers are enough: [3, 4] gives (3, 4, 0).
  detail::ReadFloats(j, f, 2, 3, "[x, y, z]");
  v = {f[0], f[1], f[2]};
}
void FieldCodec<Vector2Int>::Load(const Json& j, Vector2Int& v, RefContext&) {
  // A number written as 1.0 is a float in JSON and is refused.
  if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer() || !j[1].is_number_integer()) detail::ThrowType("[x, y] integers", j);
  v = {j[0].get<int>(), j[1].get<int>()};
}
void FieldCodec<Color>::Load(const Json& j, Color& v, RefContext&) {
  if (j.is_string()) {
    if (!Color::TryParseHtml(j.get<std::string>().c_str(), v)) detail::ThrowType("a colour \"#RRGGBB(AA)\"", j);
    return;
  }
  // Alpha starts at 1, so [1, 0, 0] is an opaque red.
  float f[4] = {1, 1, 1, 1};
  detail::ReadFloats(j, f, 3, 4, "[r, g, b, a]");
  v = {f[0], f[1], f[2], f[3]};
}
void FieldCodec<Rect>::Load(const Json& j, Rect& v, RefContext&) {
  float f[4] = {};
  detail::ReadFloats(j, f, 4, 4, "[x, y, width, height]");
  v = {f[0], f[1], f[2], f[3]};
}

}  // namespace engine
