#pragma once
// Scene and prefab files (JSON under the assets folder) and Instantiate.
//
//   object := {"name": "Pencil", "id": "pencil", "active": true, "tag": "Untagged", "layer": 0,
//              "transform": {"type": "Transform", "position": [0, 1, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]},
//              "components": [{"type": "LineRenderer", "id": "line", "enabled": true, ...fields}],
//              "children": [object, ...]}
//   prefab file := object            scene file := {"objects": [object, ...]}
//
// Ids are local to a file; references name them ({"ref": "pencil"}). A field may also name a
// prefab asset: {"prefab": "Level/Level_1"}.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fields.h"

namespace engine {

class Component;

// The assets folder: the one the executable sets at start, else "assets" in the working folder.
class AssetFiles {
 public:
  static std::filesystem::path root();
  static void SetRoot(std::filesystem::path root);
  // A path inside the assets folder; nothing for absolute paths or paths that climb out of it.
  static std::optional<std::filesystem::path> Resolve(std::string_view relative);
  // The file's text; nothing (and a log line unless quiet) when it is missing or unreadable.
  static std::optional<std::string> ReadText(std::string_view relative, bool quiet = false);
  static std::optional<std::string> ReadBytes(std::string_view relative, bool quiet = false);
};

class Prefabs {
 public:
  // The dormant prefab object of "path" (read from path + ".json"), cached; nullptr when missing or bad.
  static GameObject* Load(std::string_view path);
  // Drops cached prefabs (Resources.UnloadUnusedAssets); prefabs in use by live fields are reloaded on demand.
  static void UnloadAll();
  // Destroys the cached prefabs that nothing uses: no field of a live scene object (nor of a prefab
  // in use) refers to the prefab or to anything inside it. Returns how many were released.
  static size_t UnloadUnused();
  // How many prefabs are loaded.
  static size_t loadedCount();

  // Builds every object of a scene file into the active scene; false (after a log line) when bad.
  static bool BuildScene(const Json& file, std::string_view fileName);
  // Builds one object tree; nullptr (after a log line naming the file and path) when bad.
  static GameObject* Build(const Json& object, Transform* parent, std::string_view fileName, bool asset = false);
  // The tree as an object description (ids "#n" for every part; outside references kept).
  static Json Save(GameObject* root, RefContext& refs);
  // The path a cached prefab was loaded from, or "".
  static std::string PathOf(const GameObject* asset);
  // A component's fields saved as a clone would take them: into `node`, the assets they hold into
  // `refs`. False, with `why`, when they cannot be read.
  static bool SaveFields(Component& component, Json& node, RefContext& refs, std::string& why);
};

}  // namespace engine
