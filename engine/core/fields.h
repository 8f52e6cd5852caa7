#pragma once
// Declared fields: each component (and each plain record used as a field) lists its fields once,
//
//   void VisitFields(engine::FieldVisitor& v) override {
//     v("speed", speed);
//     v("target", target);      // engine::Handle<Transform>: a reference to an object or component
//     v("clip", clip);          // std::shared_ptr<AudioClip>: an asset by path
//   }
//
// and that one list serves loading from data files, saving a tree for Instantiate, and the
// remapping of references inside a cloned tree. FieldCodec<T> says how a field type maps to JSON;
// other facilities add codecs for their types (assets through AssetCodec<T>).

#include <concepts>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace engine {

using Json = nlohmann::json;

// A field that cannot be read; the loader reports the file and the path inside it.
class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Maps ids in a file (or a cloned tree) to objects, and objects back to ids.
class RefContext {
 public:
  void Bind(const std::string& id, Object* object);
  Object* Resolve(const std::string& id) const;
  // The id of an object inside the tree being saved, or "" when it lies outside.
  std::string IdOf(const Object* object) const;
  void Name(const Object* object, std::string id);
  // Assets of a tree being cloned travel by pointer, so a clone shares its original's assets
  // (also those made at run time, which have no path).
  size_t KeepAsset(std::shared_ptr<const void> asset, std::type_index type);
  std::shared_ptr<const void> KeptAsset(size_t index, std::type_index type) const;
  void AdoptAssets(const RefContext& from) { assets_ = from.assets_; }
  const std::vector<std::pair<std::shared_ptr<const void>, std::type_index>>& keptAssets() const { return assets_; }

 private:
  std::vector<std::pair<std::shared_ptr<const void>, std::type_index>> assets_;
  std::map<std::string, ObjectId, std::less<>> byId_;
  std::map<ObjectId, std::string, bool (*)(const ObjectId&, const ObjectId&)> ids_{
      [](const ObjectId& a, const ObjectId& b) { return a.index != b.index ? a.index < b.index : a.generation < b.generation; }};
};

template <class T, class Enable = void>
struct FieldCodec;

class FieldVisitor {
 public:
  enum class Mode { Load, Save };
  FieldVisitor(Mode mode, Json& node, RefContext& refs) : mode_(mode), node_(node), refs_(refs) {}

  bool loading() const { return mode_ == Mode::Load; }
  bool saving() const { return mode_ == Mode::Save; }
  RefContext& refs() { return refs_; }

  template <class T>
  void operator()(std::string_view name, T& value) {
    Field(name, value);
  }
  template <class T>
  void Field(std::string_view name, T& value) {
    std::string key(name);
    if (saving()) {
      Json out;
      FieldCodec<T>::Save(value, out, refs_);
      node_[key] = std::move(out);
      return;
    }
    visited_.insert(key);
    auto it = node_.find(key);
    if (it == node_.end()) return;  // absent: keeps its default
    try {
      FieldCodec<T>::Load(*it, value, refs_);
    } catch (const FieldError& e) {
      throw FieldError(key + ": " + e.what());
    } catch (const Json::exception& e) {
      throw FieldError(key + ": " + e.what());
    }
  }

  // Keys of the node that no field claimed (after a load), minus the reserved ones.
  std::vector<std::string> UnknownKeys(std::initializer_list<std::string_view> reserved) const;

 private:
  Mode mode_;
  Json& node_;
  RefContext& refs_;
  std::set<std::string> visited_;
};

// Plain records with a VisitFields(FieldVisitor&) member travel as JSON objects.
template <class T>
concept VisitableRecord = requires(T& t, FieldVisitor& v) { t.VisitFields(v); } && !std::is_base_of_v<Object, T>;

namespace detail {
[[noreturn]] void ThrowType(const char* expected, const Json& got);
float ReadFloat(const Json& j);
}  // namespace detail

template <>
struct FieldCodec<bool> {
  static void Save(const bool& v, Json& j, RefContext&) { j = v; }
  static void Load(const Json& j, bool& v, RefContext&) {
    if (j.is_boolean()) v = j.get<bool>();
    else if (j.is_number_integer()) v = j.get<long long>() != 0;
    else detail::ThrowType("a boolean", j);
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void Save(const T& v, Json& j, RefContext&) { j = v; }
  static void Load(const Json& j, T& v, RefContext&) {
    if (!j.is_number_integer()) detail::ThrowType("an integer", j);
    v = j.get<T>();
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void Save(const T& v, Json& j, RefContext&) { j = v; }
  static void Load(const Json& j, T& v, RefContext&) { v = static_cast<T>(detail::ReadFloat(j)); }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static void Save(const T& v, Json& j, RefContext&) { j = static_cast<long long>(v); }
  static void Load(const Json& j, T& v, RefContext&) {
    if (!j.is_number_integer()) detail::ThrowType("an enum number", j);
    v = static_cast<T>(j.get<long long>());
  }
};

template <>
struct FieldCodec<std::string> {
  static void Save(const std::string& v, Json& j, RefContext&) { j = v; }
  static void Load(const Json& j, std::string& v, RefContext&) {
    if (!j.is_string()) detail::ThrowType("a text", j);
    v = j.get<std::string>();
  }
};

template <>
struct FieldCodec<Vector2> {
  static void Save(const Vector2& v, Json& j, RefContext&) { j = Json::array({v.x, v.y}); }
  static void Load(const Json& j, Vector2& v, RefContext&);
};
template <>
struct FieldCodec<Vector3> {
  static void Save(const Vector3& v, Json& j, RefContext&) { j = Json::array({v.x, v.y, v.z}); }
  static void Load(const Json& j, Vector3& v, RefContext&);
};
template <>
struct FieldCodec<Vector2Int> {
  static void Save(const Vector2Int& v, Json& j, RefContext&) { j = Json::array({v.x, v.y}); }
  static void Load(const Json& j, Vector2Int& v, RefContext&);
};
// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB(AA)".
template <>
struct FieldCodec<Color> {
  static void Save(const Color& v, Json& j, RefContext&) { j = Json::array({v.r, v.g, v.b, v.a}); }
  static void Load(const Json& j, Color& v, RefContext&);
};
template <>
struct FieldCodec<Rect> {
  static void Save(const Rect& v, Json& j, RefContext&) { j = Json::array({v.x, v.y, v.width, v.height}); }
  static void Load(const Json& j, Rect& v, RefContext&);
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Save(const std::vector<T>& v, Json& j, RefContext& refs) {
    j = Json::array();
    for (const auto& item : v) {
      Json e;
      FieldCodec<T>::Save(item, e, refs);
      j.push_back(std::move(e));
    }
  }
  static void Load(const Json& j, std::vector<T>& v, RefContext& refs) {
    if (!j.is_array()) detail::ThrowType("a list", j);
    std::vector<T> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        FieldCodec<T>::Load(j[i], out[i], refs);
      } catch (const FieldError& e) {
        throw FieldError("[" + std::to_string(i) + "]: " + e.what());
      }
    }
    v = std::move(out);
  }
};

template <VisitableRecord T>
struct FieldCodec<T> {
  static void Save(const T& v, Json& j, RefContext& refs) {
    j = Json::object();
    FieldVisitor visitor(FieldVisitor::Mode::Save, j, refs);
    const_cast<T&>(v).VisitFields(visitor);
  }
  static void Load(const Json& j, T& v, RefContext& refs) {
    if (!j.is_object()) detail::ThrowType("an object", j);
    FieldVisitor visitor(FieldVisitor::Mode::Load, const_cast<Json&>(j), refs);
    v.VisitFields(visitor);
    auto unknown = visitor.UnknownKeys({});
    if (!unknown.empty()) throw FieldError("unknown field \"" + unknown.front() + "\"");
  }
};

namespace detail {
Object* ResolveRef(const Json& j, RefContext& refs);
void SaveRef(const Object* object, Json& j, RefContext& refs);
}  // namespace detail

// References: null, {"ref": "<id>"} (or the bare id text) to an object or component of the same
// file or cloned tree; outside a cloned tree, the original object itself.
template <class T>
struct FieldCodec<Handle<T>> {
  static void Save(const Handle<T>& v, Json& j, RefContext& refs) { detail::SaveRef(v.get(), j, refs); }
  static void Load(const Json& j, Handle<T>& v, RefContext& refs) {
    Object* o = detail::ResolveRef(j, refs);
    if (!o) {
      v = nullptr;
      return;
    }
    if (auto* t = dynamic_cast<T*>(o)) {
      v = t;
      return;
    }
    GameObject* go = dynamic_cast<GameObject*>(o);
    if (!go) {
      if (auto* c = dynamic_cast<Component*>(o)) go = c->gameObject();
    }
    if constexpr (std::is_base_of_v<GameObject, T>) {
      v = dynamic_cast<T*>(go);
    } else {
      v = go ? go->template GetComponent<T>() : nullptr;
    }
    if (!v) throw FieldError("the reference does not name an object of the field's type");
  }
};

// Assets referred to by path. Specialise AssetCodec<T> with
//   static std::string PathOf(const T&);  static std::shared_ptr<T> Load(const std::string& path);
template <class T>
struct AssetCodec;

// Files name assets by path; a tree saved for cloning keeps them as {"asset": n} (see KeepAsset).
template <class T>
struct FieldCodec<std::shared_ptr<T>> {
  static void Save(const std::shared_ptr<T>& v, Json& j, RefContext& refs) {
    if (!v) {
      j = nullptr;
    } else {
      j = Json{{"asset", refs.KeepAsset(v, typeid(T))}};
    }
  }
  static void Load(const Json& j, std::shared_ptr<T>& v, RefContext& refs) {
    if (j.is_null()) {
      v = nullptr;
      return;
    }
    if (j.is_object() && j.contains("asset") && j["asset"].is_number_unsigned()) {
      auto kept = refs.KeptAsset(j["asset"].get<size_t>(), typeid(T));
      if (!kept) throw FieldError("no asset " + j["asset"].dump() + " in this tree");
      v = std::static_pointer_cast<T>(std::const_pointer_cast<void>(kept));
      return;
    }
    if (!j.is_string()) detail::ThrowType("an asset path", j);
    v = AssetCodec<T>::Load(j.get<std::string>());
    if (!v) throw FieldError("missing asset \"" + j.get<std::string>() + "\"");
  }
};

}  // namespace engine
