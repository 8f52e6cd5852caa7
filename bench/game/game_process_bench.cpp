// The game executable as a player starts it: a process of its own, headless, on a fresh data folder,
// with its libraries, offscreen target and embedded backend.
// - Start: from the process start through its first frame to its exit (--frames 1), for a returning
//   player (the intro stays away) and for a first run. Target for a returning player: at most 60 ms.
//   peak_MB is the process's peak resident memory.
// - 100 level changes: the first twelve levels solved and left with Next, then 88 changes through
//   the level list, each level's solution drawn (banners and interstitials switched off in the
//   remote configuration, so that nothing covers the strokes). Target: peak resident memory under
//   64 MB.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Run {
  int code = -1;
  double seconds = 0;
  double peakMegabytes = 0;
  std::string output;
};

// Runs the game with `args` on `data`, its output to a file there; waits for the end.
Run RunGame(const fs::path& data, std::vector<std::string> args) {
  args.insert(args.begin(), {ONELINE_GAME_EXE, "--headless", "--data", data.string()});
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const fs::path log = data / "output.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  Run run;
  pid_t pid = -1;
  const auto start = std::chrono::steady_clock::now();
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return run;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
  run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  run.output = text.str();
  return run;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class DataFolder {
 public:
  DataFolder() {
    std::random_device rd;
    path_ = fs::temp_directory_path() / ("oneline-process-bench-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(path_);
  }
  ~DataFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;
  const fs::path& path() const { return path_; }
  void Write(const std::string& name, const std::string& text) const { std::ofstream(path_ / name) << text; }

 private:
  fs::path path_;
};

// A returning player who rated already: neither the intro nor the rating popup shows.
void ReturningPlayer(const DataFolder& data) { data.Write("prefs.json", R"({"FistOpen": {"i": 1}, "rate": {"i": 1}})"); }

void StartToFirstFrame(benchmark::State& state, bool returning) {
  double peak = 0;
  for (auto _ : state) {
    DataFolder data;
    if (returning) ReturningPlayer(data);
    const Run run = RunGame(data.path(), {"--frames", "1"});
    if (run.code != 0) {
      state.SkipWithError(("the game failed: " + run.output).c_str());
      return;
    }
    state.SetIterationTime(run.seconds);
    peak = std::max(peak, run.peakMegabytes);
  }
  state.counters["peak_MB"] = peak;
}

void BM_ProcessStartToFirstFrameReturning(benchmark::State& state) { StartToFirstFrame(state, true); }
BENCHMARK(BM_ProcessStartToFirstFrameReturning)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_ProcessStartToFirstFrameFirstRun(benchmark::State& state) { StartToFirstFrame(state, false); }
BENCHMARK(BM_ProcessStartToFirstFrameFirstRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// The input script of the 100 level changes, from the levels' authored solutions.
nlohmann::json LevelChangesScript(int changes) {
  std::ifstream in(std::string(ONELINE_SOURCE_DIR) + "/tests/game/core/data/level_strokes.json");
  const nlohmann::json levels = nlohmann::json::parse(in)["levels"];
  auto solution = [&](int level) {
    for (const auto& l : levels) {
      if (l["name"] != "Level_" + std::to_string(level)) continue;
      for (const auto& s : l["strokes"]) {
        if (s["pass"].get<bool>()) return s["points"];
      }
    }
    return nlohmann::json::array();
  };
  nlohmann::json events = nlohmann::json::array();
  double t = 6.0;  // after the remote configuration and the prescribed 4 s
  auto solve = [&](int level) {
    const nlohmann::json points = solution(level);
    events.push_back({{"time", t}, {"stroke", points}, {"space", "world"}});
    t += static_cast<double>(points.size()) / 60.0 + 3.0;  // a point a frame, then the win
  };
  for (int level = 1; level <= 12; ++level) {
    solve(level);
    events.push_back({{"time", t}, {"tap", "btnNext"}});
    t += 3.0;
  }
  // The list opens scrolled to its end: the cells of levels 4 to 12 are on screen.
  const int columns[] = {199, 540, 880};
  const int rows[] = {1630, 1155, 575};
  for (int change = 12; change < changes; ++change) {
    const int level = 4 + (change - 12) % 9;
    events.push_back({{"time", t}, {"tap", "btnListLevel"}});
    t += 1.0;
    events.push_back({{"time", t}, {"tap", {columns[(level - 4) % 3], rows[(level - 4) / 3]}}});
    t += 3.0;
    solve(level);
  }
  return {{"events", events}};
}

void BM_ProcessPeakThrough100LevelChanges(benchmark::State& state) {
  constexpr int kChanges = 100;
  for (auto _ : state) {
    DataFolder data;
    ReturningPlayer(data);
    data.Write("remote_config.json", R"({"type_map": "1", "is_show_inter": "0", "is_show_banner": "0"})");
    data.Write("changes.json", LevelChangesScript(kChanges).dump());
    const Run run = RunGame(data.path(), {"--input", (data.path() / "changes.json").string()});
    const size_t starts = Count(run.output, "] LEVEL ");
    const size_t passes = Count(run.output, "] Pass Level");
    if (run.code != 0 || starts != kChanges + 1 || passes != kChanges) {
      state.SkipWithError(("the script did not play through: " + std::to_string(starts) + " level starts, " +
                           std::to_string(passes) + " passes, exit " + std::to_string(run.code))
                              .c_str());
      return;
    }
    state.SetIterationTime(run.seconds);
    state.counters["peak_MB"] = run.peakMegabytes;
    state.counters["level_starts"] = static_cast<double>(starts);
  }
}
BENCHMARK(BM_ProcessPeakThrough100LevelChanges)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
BENCHMARK_MAIN();
