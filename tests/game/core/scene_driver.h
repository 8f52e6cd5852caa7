#pragma once
// Runs the game scene headless for tests and benchmarks: a 9:16 screen, the scene file, frames
// that let the analytics service's answers through, and strokes drawn from world points. The
// authored strokes of every level come from tests/game/core/data/level_strokes.json.

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/prefab.h"
#include "engine/core/prefs.h"
#include "engine/core/scene.h"
#include "engine/input/input_script.h"
#include "engine/render2d/camera.h"
#include "platform/analytics/analytics_service.h"
#include "tests/support/no_backend.h"

namespace game_testing {

struct AuthoredStroke {
  std::string label;
  bool pass = false;
  std::string reason;
  bool touchHint = false;
  bool touchWall = false;
  std::vector<engine::Vector2> points;
};

struct AuthoredLevel {
  std::string name;
  std::vector<AuthoredStroke> strokes;
};

// The authored strokes; empty when the file is missing or unreadable.
inline std::vector<AuthoredLevel> LoadAuthoredStrokes(const std::string& sourceDir) {
  std::vector<AuthoredLevel> out;
  std::ifstream in(sourceDir + "/tests/game/core/data/level_strokes.json");
  if (!in) return out;
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
  if (j.is_discarded() || !j.contains("levels")) return out;
  for (const auto& level : j["levels"]) {
    AuthoredLevel l;
    l.name = level.value("name", "");
    for (const auto& stroke : level["strokes"]) {
      AuthoredStroke s;
      s.label = stroke.value("label", "");
      s.pass = stroke.value("pass", false);
      s.reason = stroke.value("reason", "");
      s.touchHint = stroke.value("touchHint", false);
      s.touchWall = stroke.value("touchWall", false);
      for (const auto& p : stroke["points"]) s.points.push_back({p[0].get<float>(), p[1].get<float>()});
      l.strokes.push_back(std::move(s));
    }
    out.push_back(std::move(l));
  }
  return out;
}

class SceneDriver {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  // The reference screen, the tree's assets and the game scene under its name; the scene's SDK
  // has no backend.
  static void Prepare() {
    testing_support::PointSdkAtNoBackend();
    engine::Screen::SetSize(1080, 1920);
    engine::AssetFiles::SetRoot(std::filesystem::path(ONELINE_SOURCE_DIR) / "assets");
    engine::SceneManager::RegisterScene("Game", "scenes/Game.json");
  }
  static void Load() { engine::SceneManager::LoadScene("Game"); }
  // A returning player: the first-run country choice and intro, which cover the level and take
  // the pointer, stay away.
  static void SkipFirstRun() {
    engine::Prefs::SetInt("FistOpen", 1);
    engine::Prefs::Save();
  }

  static void Pump(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      platform::AnalyticsService::Instance().WaitIdle();
      engine::Engine::Step(kFrame);
    }
  }
  static void Seconds(float seconds) { Pump(static_cast<int>(seconds * 60.0f + 0.5f)); }

  static engine::Vector2 ScreenOf(engine::Vector2 world) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return world;
    const engine::Vector3 s = camera->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }
  // Queues a stroke through world points (points + 1 frames).
  static void QueueStroke(const std::vector<engine::Vector2>& world) {
    std::vector<engine::Vector2> screen;
    screen.reserve(world.size());
    for (engine::Vector2 p : world) screen.push_back(ScreenOf(p));
    engine::InputScript::Stroke(screen);
  }
  // Draws the stroke and lets it be judged.
  static void Stroke(const std::vector<engine::Vector2>& world) {
    QueueStroke(world);
    Pump(static_cast<int>(world.size()) + 3);
  }
};

}  // namespace game_testing
