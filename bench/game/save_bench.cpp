// A saved game of 500 stages: serialising and replacing the file against a plain write of the
// same bytes, and loading it back. No flush to the device in either.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "engine/serial/atomic_file.h"
#include "engine/serial/record.h"
#include "game/core/game_data.h"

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

void BM_SaveGame500(benchmark::State& state) {
  Folder folder;
  const fs::path file = folder.path / "GameData.gd";
  const GameData game = FiveHundredStages();
  engine::serial::AtomicWriteOptions options;
  options.flush = false;
  std::size_t bytes = 0;
  for (auto _ : state) {
    engine::serial::WriteResult written = engine::serial::Serialize(game);
    bytes = written.bytes.size();
    if (!engine::serial::WriteFileAtomically(file, written.bytes, options).ok()) state.SkipWithError("save failed");
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveGame500);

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
BENCHMARK(BM_PlainWriteOfTheSameBytes);

void BM_SerializeOnly500(benchmark::State& state) {
  const GameData game = FiveHundredStages();
  for (auto _ : state) benchmark::DoNotOptimize(engine::serial::Serialize(game));
}
BENCHMARK(BM_SerializeOnly500);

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
