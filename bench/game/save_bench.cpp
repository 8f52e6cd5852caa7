// A saved game of 500 stages.
// - Game save: the game's own save (DataManager::Save of a set of 500 unlocked stages, with its
//   flush to the device), as the main thread pays for it: gathering the stages, serialising, then
//   handing the bytes to the background writer, which writes, flushes and renames. Target: at most
//   1.5 times the serialisation alone.
// - Game save, waited for: the same until the file is on the disk (the writer's whole cost).
// - Plain write of the same bytes as the writer does it by hand (a temporary file written and
//   flushed, renamed over the save, the folder flushed), serialisation alone, and loading the file
//   back, for scale.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/serial/atomic_file.h"
#include "engine/serial/record.h"
#include "game/core/data_manager.h"
#include "game/core/game_data.h"
#include "game/core/stages_asset.h"
#include "game/framework/file_extend.h"

namespace {

namespace fs = std::filesystem;

std::vector<StageData> FiveHundredStages() {
  std::vector<StageData> stages;
  for (int i = 0; i < 500; ++i) {
    StageData s;
    s.name = s.id = "Level_" + std::to_string(i + 1);
    s.index = i;
    s.level = i + 1;
    s.shape = "line";
    s.minArea = 0.3f;
    s.maxArea = 2.0f;
    s.isUnlocked = true;
    s.isSelected = i == 499;
    s.failCount = i % 4;
    stages.push_back(s);
  }
  return stages;
}

struct Folder {
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "save-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path = pattern;
  }
  ~Folder() { fs::remove_all(path); }
  fs::path path;
};

// The data folder of a bench run, with a quiet log, and the game's data manager holding 500
// unlocked stages, as after a load.
struct GameFolder {
  GameFolder() {
    previous = engine::Debug::SetSink([](engine::LogLevel, std::string_view) {});
    engine::Application::SetPersistentDataPath(folder.path);
    FileExtend::saveWriteOptions = {};  // the game's own: flushed
    data = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
    data->SetEnabled(false);  // no save file read: the set below is the whole state
    data->typeMap = 1;
    data->stagesAsset = std::make_shared<StagesAsset>(FiveHundredStages());
    data->setGameData(GameData{});
  }
  ~GameFolder() {
    FileExtend::WaitForSaves();
    engine::Engine::Reset();
    engine::Debug::SetSink(previous);
  }
  // The record the data manager saves.
  GameData Saved() {
    data->Save();
    FileExtend::WaitForSaves();
    return data->getGameData().value_or(GameData{});
  }
  Folder folder;
  engine::Debug::Sink previous;
  DataManager* data = nullptr;
};

void BM_GameSave500(benchmark::State& state) {
  GameFolder game;
  for (auto _ : state) game.data->Save();
  FileExtend::WaitForSaves();
  const auto saved = FileExtend::LoadData<GameData>(DataManager::kSaveName);
  if (!saved || saved->stages.size() != 500) state.SkipWithError("save failed");
}
BENCHMARK(BM_GameSave500)->Unit(benchmark::kMicrosecond);

void BM_GameSaveWaitedFor500(benchmark::State& state) {
  GameFolder game;
  for (auto _ : state) {
    game.data->Save();
    FileExtend::WaitForSaves();
  }
}
BENCHMARK(BM_GameSaveWaitedFor500)->Unit(benchmark::kMicrosecond);

void BM_PlainWriteOfTheSameBytes(benchmark::State& state) {
  GameFolder game;
  const fs::path file = game.folder.path / "plain.gd";
  const fs::path temp = game.folder.path / "plain.gd.tmp";
  const std::vector<std::uint8_t> bytes = engine::serial::Serialize(game.Saved()).bytes;
  for (auto _ : state) {
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool written = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                         ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!written || ::rename(temp.c_str(), file.c_str()) != 0) state.SkipWithError("write failed");
    const int dir = ::open(game.folder.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_PlainWriteOfTheSameBytes)->Unit(benchmark::kMicrosecond);

void BM_SerializeOnly500(benchmark::State& state) {
  GameFolder game;
  const GameData saved = game.Saved();
  for (auto _ : state) benchmark::DoNotOptimize(engine::serial::Serialize(saved));
}
BENCHMARK(BM_SerializeOnly500)->Unit(benchmark::kMicrosecond);

void BM_LoadGame500(benchmark::State& state) {
  GameFolder game;
  game.Saved();
  const fs::path file = FileExtend::FileNameToPath(std::string(DataManager::kSaveName) + ".gd");
  std::vector<std::uint8_t> bytes;
  for (auto _ : state) {
    if (!engine::serial::ReadWholeFile(file, bytes).ok()) state.SkipWithError("read failed");
    auto loaded = engine::serial::Deserialize<GameData>(bytes);
    if (!loaded.ok() || loaded.value->stages.size() != 500) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(loaded);
  }
}
BENCHMARK(BM_LoadGame500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
