// The game scene headless, on a temporary data folder.
// - Drawing: one frame of the whole scene, the HUD canvas and its panels included (a returning
//   player: no intro), while a stroke is being drawn. Target: at most 100 us.
//   Drawing after 12 levels: the same after twelve different levels were played; within 10% of it.
// - Start: from the scene load to the first frame that accepts a stroke, the remote configuration
//   answering at once and the prescribed 4 s wait taken as one frame. Target: under 200 ms.
// - Every level: 100 level changes over all levels with each level's solution drawn; resident and
//   peak memory under 64 MB, and the live objects, tweens and resident memory the same after the
//   first round of levels and the 100th change.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/prefs.h"
#include "engine/input/input_script.h"
#include "engine/tween/tween.h"
#include "game/core/data_manager.h"
#include "game/core/level_manager.h"
#include "game/core/shape_detect.h"
#include "game/framework/event_dispatcher.h"
#include "game/monetization/firebase_manager.h"
#include "game/screens/ui_ingame.h"
#include "platform/analytics/analytics_service.h"
#include "tests/game/core/scene_driver.h"

namespace {

using game_testing::SceneDriver;

// A quiet log and a fresh data folder for each run.
class Session {
 public:
  Session() {
    previous_ = engine::Debug::SetSink([](engine::LogLevel, std::string_view) {});
    std::random_device rd;
    folder_ = std::filesystem::temp_directory_path() / ("oneline-bench-" + std::to_string(rd()));
    std::filesystem::create_directories(folder_);
    engine::Application::SetPersistentDataPath(folder_);
    // A returning player: the game screen shows at once, without the first-run intro.
    engine::Prefs::Reload();
    SceneDriver::SkipFirstRun();
    // ... who rated already: no rating popup over the levels after the third.
    engine::Prefs::SetInt("rate", 1);
    engine::Prefs::Save();
  }
  ~Session() {
    Reset();
    engine::Debug::SetSink(previous_);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  static void Reset() {
    engine::InputScript::Clear();
    engine::Engine::Reset();
    platform::AnalyticsService::Instance().Reset();
    SceneDriver::Prepare();
  }

 private:
  engine::Debug::Sink previous_;
  std::filesystem::path folder_;
};

LevelManager* Levels() { return engine::Object::FindObjectOfType<LevelManager>(); }

// Loads the scene and runs it to the first level, the 4 s wait as one frame.
void StartToFirstLevel() {
  SceneDriver::Load();
  // Until the remote configuration has been applied and the readiness callback has run.
  for (int i = 0; i < 20 && !(DataManager::Instance()->isSetupRemoteConfig && !FirebaseManager::OnDataLoaded); ++i) SceneDriver::Pump(1);
  engine::Engine::Step(4.0f);
  for (int i = 0; i < 20 && !(Levels() && Levels()->levelInstance); ++i) SceneDriver::Pump(1);
}

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Plays levels 2..n+1 of the active set as the level list would, each with the template cache check after it.
void PlayLevels(int count) {
  DataManager* data = DataManager::Instance();
  StagesAsset* set = data->StagesAsset();
  for (int i = 1; i <= count; ++i) {
    data->SetCurrentStage(set->list[static_cast<size_t>(i) % set->list.size()]);
    EventDispatcher::Instance()->PostEvent(EventID::InitLevel);
    SceneDriver::Pump(2);
    SceneDriver::Seconds(3.1f);
  }
}

// Frames with a stroke in progress, after `levelsBefore` other levels were played.
void FramesWhileDrawing(benchmark::State& state, int levelsBefore) {
  Session session;
  Session::Reset();
  StartToFirstLevel();
  if (levelsBefore > 0) {
    PlayLevels(levelsBefore);
    // Back to the first level, so both cases draw on the same one.
    DataManager* data = DataManager::Instance();
    data->SetCurrentStage(data->StagesAsset()->list[0]);
    EventDispatcher::Instance()->PostEvent(EventID::InitLevel);
    SceneDriver::Pump(2);
  }
  engine::GameObject* hud = engine::GameObject::Find("Ingame");
  if (!engine::Object::FindObjectOfType<UIIngame>() || !hud || !hud->activeInHierarchy()) {
    state.SkipWithError("the HUD is not on screen");
    return;
  }
  const engine::Vector2 centre = SceneDriver::ScreenOf({0, 0});
  int frame = 0;
  for (auto _ : state) {
    // A circle of 2 units radius, released and drawn anew every 120 frames.
    const float angle = static_cast<float>(frame % 120) * 0.05f;
    const engine::Vector2 p{centre.x + 200 * std::cos(angle), centre.y + 200 * std::sin(angle)};
    if (frame % 120 == 0) {
      engine::InputScript::Press(p);
    } else if (frame % 120 == 119) {
      engine::InputScript::Release();
    } else {
      engine::InputScript::MoveTo(p);
    }
    engine::Engine::Step(SceneDriver::kFrame);
    ++frame;
  }
  state.counters["live_objects"] = static_cast<double>(engine::Object::LiveCount());
}

void BM_FrameWhileDrawing(benchmark::State& state) { FramesWhileDrawing(state, 0); }
BENCHMARK(BM_FrameWhileDrawing)->Unit(benchmark::kMicrosecond);

void BM_FrameWhileDrawingAfter12Levels(benchmark::State& state) { FramesWhileDrawing(state, 12); }
BENCHMARK(BM_FrameWhileDrawingAfter12Levels)->Unit(benchmark::kMicrosecond);

void BM_SceneStartToFirstStroke(benchmark::State& state) {
  Session session;
  for (auto _ : state) {
    state.PauseTiming();
    Session::Reset();
    state.ResumeTiming();
    StartToFirstLevel();
    SceneDriver::Pump(1);  // the stroke input's first frame after the level started
    state.PauseTiming();
    ShapeDetect* input = engine::Object::FindObjectOfType<ShapeDetect>();
    if (!Levels() || !Levels()->levelInstance || !input || !input->canDraw || input->isFinishGame) {
      state.SkipWithError("no level ready");
      break;
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SceneStartToFirstStroke)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PlayEveryLevel(benchmark::State& state) {
  Session session;
  const auto authored = game_testing::LoadAuthoredStrokes(ONELINE_SOURCE_DIR);
  for (auto _ : state) {
    Session::Reset();
    StartToFirstLevel();
    DataManager* data = DataManager::Instance();
    // The first round: every level of the set played once.
    const int firstRound = static_cast<int>(data->StagesAsset()->list.size());
    double residentAtRound = 0, objectsAtRound = 0, tweensAtRound = 0;
    // The cache empties every eleven new templates, so the count of live objects goes up and down:
    // the highest count after the first round must not pass the highest one within it.
    double mostObjectsInRound = 0, mostObjectsAfter = 0;
    for (int change = 1; change <= 100; ++change) {
      StagesAsset* set = data->StagesAsset();
      const auto& stage = set->list[static_cast<size_t>(change) % set->list.size()];
      data->SetCurrentStage(stage);
      EventDispatcher::Instance()->PostEvent(EventID::InitLevel);
      SceneDriver::Pump(2);
      for (const auto& level : authored) {
        if (level.name != stage->name) continue;
        for (const auto& stroke : level.strokes) {
          if (stroke.pass) SceneDriver::Stroke(stroke.points);
        }
      }
      SceneDriver::Seconds(3.1f);  // the template cache check after each start
      const double objects = static_cast<double>(engine::Object::LiveCount());
      double& most = change <= firstRound ? mostObjectsInRound : mostObjectsAfter;
      most = std::max(most, objects);
      if (change == firstRound) {
        residentAtRound = ResidentMegabytes();
        objectsAtRound = static_cast<double>(engine::Object::LiveCount());
        tweensAtRound = engine::Tween::ActiveCount();
      }
    }
    state.counters["peak_MB"] = PeakMegabytes();
    state.counters["resident_MB_at_100"] = ResidentMegabytes();
    state.counters["live_objects_at_100"] = static_cast<double>(engine::Object::LiveCount());
    state.counters["most_objects_first_round"] = mostObjectsInRound;
    state.counters["most_objects_after"] = mostObjectsAfter;
    state.counters["resident_growth_MB_round_to_100"] = ResidentMegabytes() - residentAtRound;
    state.counters["objects_growth_round_to_100"] = static_cast<double>(engine::Object::LiveCount()) - objectsAtRound;
    state.counters["tweens_growth_round_to_100"] = engine::Tween::ActiveCount() - tweensAtRound;
  }
}
BENCHMARK(BM_PlayEveryLevel)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
BENCHMARK_MAIN();
