#pragma once
// The reference fields (objects, components, lists of them) that a scene file leaves empty, found
// from the components' own field lists: a field counts as a reference when it takes an object
// reference and refuses an asset path. The file is read, not run.

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/registry.h"

namespace testing_support {

struct EmptyReference {
  std::string object;  // the path of object names in the file
  std::string component;
  std::string field;
};

class SceneReferences {
 public:
  // The empty reference fields of every component in the scene file.
  static std::vector<EmptyReference> Empty(const std::filesystem::path& sceneFile) {
    std::ifstream in(sceneFile);
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json scene = nlohmann::json::parse(text.str());
    SceneReferences walk;
    for (const auto& object : scene.at("objects")) walk.Visit(object, "");
    return walk.empty_;
  }

 private:
  struct Kinds {
    std::set<std::string> single;  // one object or component
    std::set<std::string> list;    // a list of them
  };

  void Visit(const nlohmann::json& object, const std::string& parent) {
    const std::string path = (parent.empty() ? "" : parent + "/") + object.value("name", "?");
    for (const auto& component : object.value("components", nlohmann::json::array())) {
      const std::string type = component.value("type", "");
      const Kinds& kinds = KindsOf(type);
      for (const std::string& field : kinds.single) {
        if (!component.contains(field) || component[field].is_null()) empty_.push_back({path, type, field});
      }
      for (const std::string& field : kinds.list) {
        const bool blank = !component.contains(field) || !component[field].is_array() || component[field].empty() ||
                           std::any_of(component[field].begin(), component[field].end(), [](const auto& e) { return e.is_null(); });
        if (blank) empty_.push_back({path, type, field});
      }
    }
    for (const auto& child : object.value("children", nlohmann::json::array())) Visit(child, path);
  }

  // Which of a type's fields take references: those that a fresh component saves as empty and that
  // load a reference to no object without complaint.
  const Kinds& KindsOf(const std::string& type) {
    auto known = kinds_.find(type);
    if (known != kinds_.end()) return known->second;
    Kinds& kinds = kinds_[type];
    std::unique_ptr<engine::Component> fresh = engine::ComponentRegistry::Create(type);
    if (!fresh) return kinds;
    engine::Json saved = engine::Json::object();
    engine::RefContext refs;
    engine::FieldVisitor save(engine::FieldVisitor::Mode::Save, saved, refs);
    fresh->VisitFields(save);
    const engine::Json nowhere = {{"ext", {0, 0}}};
    for (auto it = saved.begin(); it != saved.end(); ++it) {
      const bool single = it.value().is_null();
      const bool list = it.value().is_array() && it.value().empty();
      if (!single && !list) continue;
      engine::Json probe = {{it.key(), single ? nowhere : engine::Json::array({nowhere})}};
      try {
        engine::FieldVisitor load(engine::FieldVisitor::Mode::Load, probe, refs);
        fresh->VisitFields(load);
      } catch (const std::exception&) {
        continue;  // an asset, a text list or a record
      }
      (single ? kinds.single : kinds.list).insert(it.key());
    }
    return kinds;
  }

  std::map<std::string, Kinds> kinds_;
  std::vector<EmptyReference> empty_;
};

}  // namespace testing_support
