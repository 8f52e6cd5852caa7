#pragma once
// Scenes: registered by name (a scene file under the assets folder, or a builder in code), loaded
// by name. Loading destroys every object of the active scene except those kept across loads,
// builds the new scene and raises sceneLoaded.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"

namespace engine {

class GameObject;

enum class LoadSceneMode { Single = 0, Additive = 1 };

class Scene {
 public:
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return loaded_; }
  std::vector<GameObject*> GetRootGameObjects() const;

 private:
  friend class SceneManager;
  std::string name_;
  int buildIndex_ = -1;
  bool loaded_ = false;
};

class SceneManager {
 public:
  // A scene built from a scene file (a path under the assets folder, e.g. "scenes/Game.json").
  static void RegisterScene(std::string name, std::string file);
  // A scene built by code (tests, tools).
  static void RegisterScene(std::string name, std::function<void()> build);
  static bool IsRegistered(std::string_view name);

  // Loads at the end of the current frame, or at once outside a frame. Unknown names are logged.
  static void LoadScene(std::string_view name);
  static Scene* GetActiveScene();
  static Scene* DontDestroyOnLoadScene();

  static Event<Scene*, LoadSceneMode> sceneLoaded;

  // Engine internals.
  static void ProcessPendingLoad();
  static bool LoadNow(const std::string& name);
  static void Reset();
};

}  // namespace engine
