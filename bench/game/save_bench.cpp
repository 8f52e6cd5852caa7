// A saved game of 500 stages.
// - Game save: the game's own save (FileExtend::SaveData, with its flush to the device), as the
//   main thread pays for it: serialising, then handing the bytes to the background writer, which
//   writes, flushes and renames. Target: at most 1.5 times the serialisation alone.
// - Game save, waited for: the same until the file is on the disk (the writer's whole cost).
// - Plain write of the same bytes, serialisation alone, and loading the file back, for scale.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/serial/atomic_file.h"
#include "engine/serial/record.h"
#include "game/core/game_data.h"
#include "game/framework/file_extend.h"

namespace {

namespace fs = std::filesystem;

GameData FiveHundredStages() {
  GameData game;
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
    game.stages.push_back(s);
  }
  return game;
}

struct Folder {
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "save-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path = pattern;
  }
  ~Folder() { fs::remove_all(path); }
  fs::path path;
};

// The data folder of a bench run, with a quiet log.
struct GameFolder {
  GameFolder() {
    previous = engine::Debug::SetSink([](engine::LogLevel, std::string_view) {});
    engine::Application::SetPersistentDataPath(folder.path);
    FileExtend::saveWriteOptions = {};  // the game's own: flushed
  }
  ~GameFolder() {
    FileExtend::WaitForSaves();
    engine::Debug::SetSink(previous);
  }
  Folder folder;
  engine::Debug::Sink previous;
};

void BM_GameSave500(benchmark::State& state) {
  GameFolder game;
  const GameData data = FiveHundredStages();
  for (auto _ : state) FileExtend::SaveData("GameData", data);
  FileExtend::WaitForSaves();
  if (!FileExtend::LoadData<GameData>("GameData")) state.SkipWithError("save failed");
}
BENCHMARK(BM_GameSave500)->Unit(benchmark::kMicrosecond);

void BM_GameSaveWaitedFor500(benchmark::State& state) {
  GameFolder game;
  const GameData data = FiveHundredStages();
  for (auto _ : state) {
    FileExtend::SaveData("GameData", data);
    FileExtend::WaitForSaves();
  }
}
BENCHMARK(BM_GameSaveWaitedFor500)->Unit(benchmark::kMicrosecond);

void BM_PlainWriteOfTheSameBytes(benchmark::State& state) {
  Folder folder;
  const fs::path file = folder.path / "plain.bin";
  const std::vector<std::uint8_t> bytes(engine::serial::Serialize(FiveHundredStages()).bytes.size(), 0x5A);
  for (auto _ : state) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) state.SkipWithError("write failed");
    ::close(fd);
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_PlainWriteOfTheSameBytes)->Unit(benchmark::kMicrosecond);

void BM_SerializeOnly500(benchmark::State& state) {
  const GameData game = FiveHundredStages();
  for (auto _ : state) benchmark::DoNotOptimize(engine::serial::Serialize(game));
}
BENCHMARK(BM_SerializeOnly500)->Unit(benchmark::kMicrosecond);

void BM_LoadGame500(benchmark::State& state) {
  Folder folder;
  const fs::path file = folder.path / "GameData.gd";
  engine::serial::AtomicWriteOptions options;
  options.flush = false;
  if (!engine::serial::WriteFileAtomically(file, engine::serial::Serialize(FiveHundredStages()).bytes, options).ok()) {
    state.SkipWithError("save failed");
    return;
  }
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
