// The level list against the size of the active level set (12 and 500 levels); targets: the
// 500-level figures within 20% of the 12-level ones.
// - Open: the first opening of the list (rows built for the rows in sight, scrolled to the
//   current level) and the frame after it, with level 6 current and with the last level current
//   (the list opens scrolled to its end).
// - Reopen: a later opening after a cleared level (its row and the next level's refreshed).
// - ScrollFrame: one frame of scrolling by a drag-sized step, rows coming into sight.
// - SceneStart: loading a scene whose data manager lists that many levels and thumbnails, and
//   its first frame. The thumbnails' pictures are made only when the list needs them, so the
//   thumbnail list adds nothing that grows; what grows is reading the level sets themselves.
// - EveryThumbnailMade: for comparison, what making every thumbnail up front costs.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/scene.h"
#include "game/core/data_manager.h"
#include "platform/adview/ad_views.h"
#include "platform/analytics/analytics_service.h"
#include "tests/engine/assets/media_fixture.h"
#include "tests/game/core/level_list_fixture.h"

namespace {

class Quiet {
 public:
  Quiet() {
    previous_ = engine::Debug::SetSink([](engine::LogLevel, std::string_view) {});
    std::random_device rd;
    folder_ = std::filesystem::temp_directory_path() / ("oneline-bench-" + std::to_string(rd()));
    std::filesystem::create_directories(folder_);
    engine::Application::SetPersistentDataPath(folder_);
  }
  ~Quiet() {
    engine::Engine::Reset();
    platform::adview::AdViewService::Instance().Reset();
    platform::AnalyticsService::Instance().Reset();
    engine::Debug::SetSink(previous_);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

 private:
  engine::Debug::Sink previous_;
  std::filesystem::path folder_;
};

void WriteThumbnails(const engine::testing::TempAssets& assets, int count) {
  for (int i = 1; i <= count; ++i) {
    engine::testing::WriteText(assets / ("Thumbs/Level_" + std::to_string(i) + ".svg"),
                               "<svg xmlns='http://www.w3.org/2000/svg' width='180' height='216'><rect width='180' height='216' fill='#abc'/>"
                               "<circle cx='90' cy='108' r='60' fill='#345'/></svg>");
  }
}

void Frame() {
  platform::adview::AdViewService::Instance().WaitIdle();
  engine::Engine::Step(1.0f / 60.0f);
}

// A world with `count` levels, the first `unlocked` of them unlocked (the last of those current),
// the list not yet opened.
game_testing::LevelListParts Fresh(int count, int unlocked = 6) {
  engine::Engine::Reset();
  platform::adview::AdViewService::Instance().Reset();
  platform::AnalyticsService::Instance().Reset();
  game_testing::LevelListParts parts = game_testing::BuildLevelList(game_testing::Levels(count, unlocked), 1500);
  Frame();
  Frame();
  return parts;
}

// Arguments: levels in the sets, levels unlocked (the last of them current).
void BM_Open(benchmark::State& state) {
  Quiet quiet;
  engine::testing::TempAssets assets;
  const int count = static_cast<int>(state.range(0));
  WriteThumbnails(assets, count);
  for (auto _ : state) {
    state.PauseTiming();
    game_testing::LevelListParts parts = Fresh(count, static_cast<int>(state.range(1)));
    state.ResumeTiming();
    parts.list->createButton();
    Frame();
  }
}
BENCHMARK(BM_Open)->Args({12, 6})->Args({500, 6})->Args({12, 12})->Args({500, 500})->Unit(benchmark::kMicrosecond);

void BM_Reopen(benchmark::State& state) {
  Quiet quiet;
  engine::testing::TempAssets assets;
  const int count = static_cast<int>(state.range(0));
  WriteThumbnails(assets, count);
  game_testing::LevelListParts parts = Fresh(count);
  parts.list->createButton();
  Frame();
  const int cleared = 4;
  for (auto _ : state) {
    parts.data->needUpdateLevel.push_back(cleared);
    parts.list->createButton();
    Frame();
  }
}
BENCHMARK(BM_Reopen)->Arg(12)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_ScrollFrame(benchmark::State& state) {
  Quiet quiet;
  engine::testing::TempAssets assets;
  const int count = static_cast<int>(state.range(0));
  WriteThumbnails(assets, count);
  game_testing::LevelListParts parts = Fresh(count);
  parts.data->StagesAsset()->StageSelect(0);
  parts.list->createButton();
  Frame();
  // Back and forth over the first rows of both sets (12 levels are 4 rows).
  const float range = 3 * (game_testing::kRowHeight + game_testing::kRowSpacing);
  float position = 0, step = 37;
  for (auto _ : state) {
    position += step;
    if (position > range || position < 0) {
      step = -step;
      position += 2 * step;
    }
    parts.view->SetScrollPosition(position);
    Frame();
  }
}
BENCHMARK(BM_ScrollFrame)->Arg(12)->Arg(500)->Unit(benchmark::kMicrosecond);

// Arguments: levels in the sets, thumbnails listed.
void BM_SceneStart(benchmark::State& state) {
  Quiet quiet;
  engine::testing::TempAssets assets;
  const int count = static_cast<int>(state.range(0));
  const int thumbs = static_cast<int>(state.range(1));
  WriteThumbnails(assets, thumbs);
  engine::Json thumbnails = {{"thumbnailsLevel", engine::Json::array()}};
  for (int i = 1; i <= thumbs; ++i) thumbnails["thumbnailsLevel"].push_back("Thumbs/Level_" + std::to_string(i));
  engine::testing::WriteText(assets / "Data/Thumbnails.json", thumbnails.dump());
  const std::string stages = StagesAsset(game_testing::Levels(count, 1)).ToJson();
  engine::testing::WriteText(assets / "Data/StagesAsset.json", stages);
  engine::testing::WriteText(assets / "Data/StagesAsset2.json", stages);
  engine::testing::WriteText(assets / "scenes/Start.json", R"({"objects": [{"name": "DataManager", "components": [{"type": "DataManager",
      "thumbnailAsset": "Data/Thumbnails", "stagesAsset": "Data/StagesAsset", "stagesAsset2": "Data/StagesAsset2"}]}]})");
  for (auto _ : state) {
    state.PauseTiming();
    engine::Engine::Reset();
    engine::SceneManager::RegisterScene("Start", "scenes/Start.json");
    state.ResumeTiming();
    engine::SceneManager::LoadScene("Start");
    engine::Engine::Step(1.0f / 60.0f);
    state.PauseTiming();
    DataManager* data = DataManager::Existing();
    if (!data || !data->ThumbnailAsset()) state.SkipWithError("the scene did not start");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SceneStart)->Args({12, 12})->Args({12, 500})->Args({500, 500})->Unit(benchmark::kMicrosecond);

// For comparison: every thumbnail made, as a start that made them all up front would.
void BM_EveryThumbnailMade(benchmark::State& state) {
  Quiet quiet;
  engine::testing::TempAssets assets;
  const int count = static_cast<int>(state.range(0));
  WriteThumbnails(assets, count);
  for (auto _ : state) {
    ThumbnailManager thumbnails;
    for (int i = 1; i <= count; ++i) thumbnails.thumbnailsLevel.push_back("Thumbs/Level_" + std::to_string(i));
    for (int i = 1; i <= count; ++i) benchmark::DoNotOptimize(thumbnails.getSpriteByLevel("Level_" + std::to_string(i)));
    state.PauseTiming();
    engine::Resources::UnloadUnusedAssets();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_EveryThumbnailMade)->Arg(12)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
BENCHMARK_MAIN();
