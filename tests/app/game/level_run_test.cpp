// The real game run headless on level 1: the scripted solution stroke is drawn over the level's
// art, the level passes, and the saved game has level 2 current. And a first start played by
// object names: the country choice, the intro, level 1 solved, Next, level 2 on screen. And the
// screens by names: the level list left by BACK, the settings from it, the network lost and back.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/standin_backend.h"
#include "engine/render2d/texture.h"
#include "engine/serial/record.h"
#include "game/core/game_data.h"
#include "tests/engine/assets/media_fixture.h"
#include "tests/engine/backends/xvfb_display.h"
#include "tests/engine/core/engine_fixture.h"

namespace engine::testing {
namespace {

constexpr float kStrokeTime = 6.0f;  // after the remote configuration and the prescribed 4 s
constexpr int kScreenshotFrame = 390;  // the stroke starts at frame 360 and takes a frame a point

struct GameRun {
  int code;
  std::string output;
};

class LevelRunTest : public EngineTest {
 protected:
  GameRun RunGame(const std::vector<std::string>& extra) { return RunGame(extra, dataDir()); }
  GameRun RunGame(const std::vector<std::string>& extra, const std::filesystem::path& data) {
    std::vector<std::string> args = {ONELINE_GAME_EXE, "--headless", "--data", data.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const auto log = data / "output.txt";
    const pid_t pid = Spawn(args, {"ONELINE_ASSETS_DIR=" + std::string(ONELINE_SOURCE_DIR) + "/assets"}, log.string());
    if (pid <= 0) return {-1, "cannot start the game"};
    const int code = WaitFor(pid, std::chrono::seconds(120));
    const auto bytes = ReadFile(log);
    return {code, std::string(bytes.begin(), bytes.end())};
  }

  // A returning player: the app was opened before, so the intro stays away.
  void ReturningPlayer() { std::ofstream(dataDir() / "prefs.json") << R"({"FistOpen": {"i": 1}})"; }

  static nlohmann::json SolutionOfLevel1() { return SolutionOf("Level_1"); }
  static nlohmann::json SolutionOf(const std::string& name) {
    std::ifstream in(std::string(ONELINE_SOURCE_DIR) + "/tests/game/core/data/level_strokes.json");
    nlohmann::json all = nlohmann::json::parse(in);
    for (const auto& level : all["levels"]) {
      if (level["name"] != name) continue;
      for (const auto& stroke : level["strokes"]) {
        if (stroke["pass"].get<bool>()) return stroke["points"];
      }
    }
    return nlohmann::json::array();
  }

  // A first start played by object names: the country choice, the intro, level 1 solved, Next.
  static void WriteFirstStart(const std::filesystem::path& script) {
    const nlohmann::json points = SolutionOfLevel1();
    EXPECT_GT(points.size(), 10u);
    // The splash goes at 4 s; each intro panel's Next comes 2.25 s after the previous tap; Next on
    // the game screen 2.5 s after the win.
    const nlohmann::json events = {
        {{"time", 4.5}, {"tap", "Country3"}},
        {{"time", 5.5}, {"tap", "btnV"}},
        {{"time", 8.0}, {"tap", "Intro/btnNext"}},
        {{"time", 10.5}, {"tap", "Intro/btnNext"}},
        {{"time", 13.0}, {"tap", "Intro/btnNext"}},
        {{"time", 14.0}, {"stroke", points}, {"space", "world"}},
        // The bottom banner opens tall once the intro is over; a tap collapses it to its strip.
        {{"time", 16.0}, {"tap", {540, 500}}},
        {{"time", 19.0}, {"tap", "btnNext"}},
        {{"time", 22.0}, {"tap", "btnHint"}},
    };
    std::ofstream(script) << nlohmann::json{{"events", events}}.dump();
  }

  // World to screenshot pixels for the game camera (size 9.6 at the origin, 1080 x 1920).
  static std::pair<int, int> Pixel(float x, float y) {
    return {static_cast<int>(std::lround(540 + x * 100)), static_cast<int>(std::lround(960 + y * 100))};
  }
  static float Distance(Color a, Color b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); }
};

const StageData* CurrentStage(const GameData& game) {
  for (const auto& stage : game.stages) {
    if (stage.isSelected) return &stage;
  }
  return nullptr;
}

TEST_F(LevelRunTest, TheSolutionStrokePassesLevelOneAndSavesLevelTwoCurrent) {
  ReturningPlayer();
  const nlohmann::json points = SolutionOfLevel1();
  ASSERT_GT(points.size(), 10u);
  const auto script = dataDir() / "solve.json";
  std::ofstream(script) << nlohmann::json{{"events", {{{"time", kStrokeTime}, {"stroke", points}, {"space", "world"}}}}}.dump();
  const auto shot = dataDir() / "shot.png";

  GameRun run = RunGame({"--frames", "600", "--input", script.string(), "--screenshot-at", std::to_string(kScreenshotFrame),
                     "--screenshot", shot.string()});
  ASSERT_EQ(run.code, 0) << run.output;

  std::string error;
  auto picture = Texture2D::Decode(ReadFile(shot), error);
  ASSERT_NE(picture, nullptr) << error;
  ASSERT_EQ(picture->width(), 1080);
  // The stroke so far: the line colour along the drawn points.
  const Color ink{0x3B / 255.0f, 0x33 / 255.0f, 0x55 / 255.0f, 1};
  for (size_t i = 2; i < 20; i += 6) {
    auto [x, y] = Pixel(points[i][0].get<float>(), points[i][1].get<float>());
    EXPECT_LT(Distance(picture->GetPixel(x, y), ink), 0.25f) << "stroke point " << i;
  }
  // The level's art: its card differs from the paper around it, and the table top is drawn.
  const Color paper = picture->GetPixel(20, 1900);
  auto [fx, fy] = Pixel(0, -5.0f);
  EXPECT_GT(Distance(picture->GetPixel(fx, fy), paper), 0.2f) << "the level's floor";
  auto [tx, ty] = Pixel(-1.0f, 0.75f);
  EXPECT_GT(Distance(picture->GetPixel(tx, ty), paper), 0.2f) << "the table top";

  const auto saved = ReadFile(dataDir() / "GameData.gd");
  auto game = engine::serial::Deserialize<GameData>(saved);
  ASSERT_TRUE(game.ok()) << game.error;
  const StageData* current = CurrentStage(*game.value);
  ASSERT_NE(current, nullptr) << run.output;
  EXPECT_EQ(current->level, 2);
  EXPECT_TRUE(current->isUnlocked);
}

TEST_F(LevelRunTest, AFirstStartPlayedByNamesReachesLevelTwo) {
  const auto script = dataDir() / "first_start.json";
  WriteFirstStart(script);
  const auto shot = dataDir() / "level2.png";
  GameRun run = RunGame({"--input", script.string(), "--screenshot", shot.string()});
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_NE(run.output.find("LEVEL 2 Level_2"), std::string::npos) << run.output;

  auto game = engine::serial::Deserialize<GameData>(ReadFile(dataDir() / "GameData.gd"));
  ASSERT_TRUE(game.ok()) << game.error;
  const StageData* current = CurrentStage(*game.value);
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->level, 2);
  const auto prefs = ReadFile(dataDir() / "prefs.json");
  EXPECT_NE(std::string(prefs.begin(), prefs.end()).find("FistOpen"), std::string::npos);

  // Level 2's art under the HUD, not the intro's paper.
  std::string error;
  auto picture = Texture2D::Decode(ReadFile(shot), error);
  ASSERT_NE(picture, nullptr) << error;
  const Color paper = picture->GetPixel(20, 1900);
  auto [x, y] = Pixel(0, -5.0f);
  EXPECT_GT(Distance(picture->GetPixel(x, y), paper), 0.2f);
}

TEST_F(LevelRunTest, AFirstStartSkipsTheIntroWithTheTestRewardedVideo) {
  const nlohmann::json points = SolutionOfLevel1();
  ASSERT_GT(points.size(), 10u);
  // The test rewarded video is ready about 2 s after the start, plays for 2 s and pays its reward.
  const nlohmann::json events = {
      {{"time", 4.5}, {"tap", "Country3"}},
      {{"time", 5.5}, {"tap", "btnV"}},
      {{"time", 6.5}, {"tap", "Intro/btnSkip"}},
      {{"time", 10.0}, {"stroke", points}, {"space", "world"}},
  };
  const auto script = dataDir() / "skip.json";
  std::ofstream(script) << nlohmann::json{{"events", events}}.dump();
  GameRun run = RunGame({"--input", script.string()});
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_NE(run.output.find("nhan rewards3"), std::string::npos) << run.output;

  std::ifstream mediation(dataDir() / "mediation.jsonl");
  std::vector<std::string> placements;
  for (std::string line; std::getline(mediation, line);) {
    const nlohmann::json record = nlohmann::json::parse(line);
    if (record.value("call", "") == "ShowRewardedAd") placements.push_back(record.value("placement", ""));
  }
  EXPECT_EQ(placements, std::vector<std::string>{"intro_"});
  // The intro is over: the level under it took the stroke.
  auto game = engine::serial::Deserialize<GameData>(ReadFile(dataDir() / "GameData.gd"));
  ASSERT_TRUE(game.ok()) << game.error;
  const StageData* current = CurrentStage(*game.value);
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->level, 2);
}

// With --backend the game's SDK session goes to that backend (here one the test runs): config,
// update check and login in this order, then the events; the won level schedules the three
// notifications.
TEST_F(LevelRunTest, AFirstStartAgainstANamedBackendRunsTheSessionThereAndSchedulesTheNotifications) {
  backend::StandInBackend standIn;
  ASSERT_NE(standIn.Start(), 0);
  const auto script = dataDir() / "first_start.json";
  WriteFirstStart(script);
  GameRun run = RunGame({"--input", script.string(), "--backend", standIn.BaseUrl()});
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_NE(run.output.find("the SDK talks to the backend at " + standIn.BaseUrl()), std::string::npos) << run.output;

  std::vector<std::string> paths;
  for (const auto& r : standIn.server().Requests()) paths.push_back(r.call.path);
  auto first = [&](const std::string& path) { return std::find(paths.begin(), paths.end(), path) - paths.begin(); };
  const auto config = first("/api/config"), update = first("/api/app/getUpdate"), login = first("/api/auth/sdk/login");
  ASSERT_LT(login, static_cast<std::ptrdiff_t>(paths.size())) << run.output;
  EXPECT_LT(config, update);
  EXPECT_LT(update, login);
  EXPECT_LT(login, first("/api/analytic/log/event/batch"));

  const nlohmann::json scheduled = nlohmann::json::parse(ReadFile(dataDir() / "notifications.json"))["scheduled"];
  EXPECT_EQ(scheduled.size(), 3u) << scheduled.dump(2);
  standIn.Stop();
}

TEST_F(LevelRunTest, ATapOnANameThatIsNotOnScreenStopsTheRunNamingTheCandidates) {
  const auto script = dataDir() / "bad.json";
  std::ofstream(script) << R"({"events": [{"time": 4.5, "tap": "btnNext"}]})";
  GameRun run = RunGame({"--input", script.string()});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.output.find("no active object \"btnNext\" (inactive: HUDCanvas/Ingame/btnNext, UICanvas/Intro/btnNext)"),
            std::string::npos)
      << run.output;
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// The game's ads in a headless run: the mediation stand-in follows "mediation_script.json" from
// the data folder and appends what the game asked for to "mediation.jsonl".
TEST_F(LevelRunTest, TheAdsStartAndLoadAsTheDataFoldersScriptSays) {
  WriteText(dataDir() / "mediation_script.json",
            R"({"loads": {"test-interstitial-unit": [{"fill": false, "errorCode": 204}, {"fill": false}]}})");
  const GameRun run = RunGame({"--frames", "900"});
  ASSERT_EQ(run.code, 0) << run.output;

  std::ifstream in(dataDir() / "mediation.jsonl");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    const nlohmann::json j = nlohmann::json::parse(line);
    lines.push_back(j.value("call", j.value("event", "")) + (j.contains("format") ? ":" + j["format"].get<std::string>() : ""));
  }
  auto count = [&](const std::string& name) { return std::count(lines.begin(), lines.end(), name); };
  EXPECT_EQ(count("InitializeSdk"), 1);
  EXPECT_EQ(count("SdkInitialized"), 1);
  EXPECT_EQ(count("Loaded:rewarded"), 1);
  // Two failures, then the scripted queue is used up and the third load fills.
  EXPECT_EQ(count("LoadFailed:interstitial"), 2);
  EXPECT_EQ(count("LoadInterstitial"), 3);
  EXPECT_EQ(count("Loaded:interstitial"), 1);
  EXPECT_NE(run.output.find("re-trying in 3 seconds 1/3"), std::string::npos);
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// A returning player solves levels 1 to 7, each followed by Next (and a rating after level 3):
// from level 6 on the default gates show the interstitial, which the headless mediation stand-in
// fills at once and closes 2 s later. Banners do not fill, so no tall banner covers Next.
TEST_F(LevelRunTest, LevelsOneToSevenWithNextShowTheInterstitialAfterLevelSix) {
  ReturningPlayer();
  WriteText(dataDir() / "ad_views_script.json", R"({"fill": false})");
  nlohmann::json events = nlohmann::json::array();
  double t = 5.0;
  for (int level = 1; level <= 7; ++level) {
    const nlohmann::json points = SolutionOf("Level_" + std::to_string(level));
    ASSERT_GT(points.size(), 10u) << level;
    events.push_back({{"time", t}, {"stroke", points}, {"space", "world"}});
    if (level == 3) events.push_back({{"time", t + 5.0}, {"tap", "Star4"}});
    events.push_back({{"time", t + (level == 3 ? 7.0 : 5.0)}, {"tap", "btnNext"}});
    t += 10.0;
  }
  const auto script = dataDir() / "levels.json";
  std::ofstream(script) << nlohmann::json{{"events", events}}.dump();
  const GameRun run = RunGame({"--input", script.string()});
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_NE(run.output.find("LEVEL 8 Level_8"), std::string::npos) << run.output;

  std::vector<std::string> placements;
  std::ifstream mediation(dataDir() / "mediation.jsonl");
  for (std::string line; std::getline(mediation, line);) {
    const nlohmann::json j = nlohmann::json::parse(line);
    if (j.value("call", "") == "ShowInterstitial") placements.push_back(j.value("placement", ""));
  }
  EXPECT_EQ(placements, std::vector<std::string>{"level_6"});

  std::vector<std::string> shows;
  std::ifstream analytics(dataDir() / "analytics_events.jsonl");
  for (std::string line; std::getline(analytics, line);) {
    const nlohmann::json j = nlohmann::json::parse(line);
    if (j.value("event", "") != "ads_inter") continue;
    shows.push_back(j["parameters"].value("AdsPosition", "") + j["parameters"].value("AdsStatus", ""));
  }
  EXPECT_NE(std::find(shows.begin(), shows.end(), "level_6_success"), shows.end()) << nlohmann::json(shows).dump();
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// Scripted runs of a returning player through the screens by object names, each pictured at a
// frame in a data folder of its own: what is on screen then, and what the run left behind.
class ScreensRunTest : public LevelRunTest {
 protected:
  struct Shot {
    GameRun run;
    std::shared_ptr<Texture2D> picture;
    std::filesystem::path data;
  };
  // The script run to each of the times and pictured there; a run that fails fails the test.
  std::vector<Shot> RunTo(const nlohmann::json& events, std::initializer_list<float> times) {
    std::vector<Shot> shots;
    for (float seconds : times) {
      const auto data = dataDir() / ("run" + std::to_string(shots.size()));
      std::filesystem::create_directories(data);
      std::ofstream(data / "prefs.json") << R"({"FistOpen": {"i": 1}})";
      std::ofstream(data / "script.json") << nlohmann::json{{"events", events}}.dump();
      const auto shot = data / "shot.png";
      const int frame = static_cast<int>(std::lround(seconds * 60));
      Shot out{RunGame({"--input", (data / "script.json").string(), "--frames", std::to_string(frame + 1),
                        "--screenshot-at", std::to_string(frame), "--screenshot", shot.string()},
                       data),
               nullptr, data};
      EXPECT_EQ(out.run.code, 0) << out.run.output;
      std::string error;
      out.picture = Texture2D::Decode(ReadFile(shot), error);
      EXPECT_NE(out.picture, nullptr) << error << "\n" << out.run.output;
      shots.push_back(std::move(out));
    }
    return shots;
  }
  // The share of a grid of points over the screen where the two pictures differ.
  static float Changed(const Texture2D& a, const Texture2D& b) {
    int changed = 0, all = 0;
    for (int y = 20; y < a.height(); y += 40) {
      for (int x = 20; x < a.width(); x += 40, ++all) {
        changed += Distance(a.GetPixel(x, y), b.GetPixel(x, y)) > 0.1f ? 1 : 0;
      }
    }
    return static_cast<float>(changed) / static_cast<float>(all);
  }
  static std::string Text(const std::filesystem::path& file) {
    const auto bytes = ReadFile(file);
    return std::string(bytes.begin(), bytes.end());
  }
};

// The list opens over the level, BACK leaves it, and SETTINGS opens the settings over it, whose
// Sound switch takes the tap; no tap falls through to the HUD's buttons or asks for an ad.
TEST_F(ScreensRunTest, TheLevelListOpensAndClosesByBackAndOpensTheSettings) {
  const nlohmann::json events = {
      {{"time", 5.0}, {"tap", {540, 500}}},  // the tall collapsible banner collapses to its strip
      {{"time", 6.0}, {"tap", "btnListLevel"}},
      {{"time", 7.5}, {"tap", "UIListLevel/btnBack"}},
      {{"time", 9.0}, {"tap", "btnListLevel"}},
      {{"time", 10.5}, {"tap", "UIListLevel/btnSetting"}},
      {{"time", 12.0}, {"tap", "Sound"}},
  };
  const std::vector<Shot> shots = RunTo(events, {5.9f, 7.4f, 8.9f, 13.0f});
  ASSERT_FALSE(HasFailure());
  const Texture2D &before = *shots[0].picture, &open = *shots[1].picture, &back = *shots[2].picture,
                  &settings = *shots[3].picture;
  EXPECT_GT(Changed(before, open), 0.5f) << "the list covers the level";
  EXPECT_LT(Changed(before, back), 0.1f) << "BACK leaves the list";
  EXPECT_GT(Changed(open, settings), 0.2f) << "the settings over the list";

  EXPECT_NE(Text(shots[3].data / "prefs.json").find(R"("Sound":{"i":0})"), std::string::npos);
  std::ifstream mediation(shots[3].data / "mediation.jsonl");
  for (std::string line; std::getline(mediation, line);) {
    EXPECT_NE(nlohmann::json::parse(line).value("call", "").rfind("Show", 0), 0u) << line;
  }
}

// A locked level shows one lock: the list's pictures hold as many lock shapes as locked cells.
TEST_F(ScreensRunTest, EachLockedLevelOfTheListShowsOneLock) {
  const nlohmann::json events = {{{"time", 5.0}, {"tap", {540, 500}}}, {{"time", 6.0}, {"tap", "btnListLevel"}}};
  const std::vector<Shot> shots = RunTo(events, {8.0f});
  ASSERT_FALSE(HasFailure());
  const Texture2D& list = *shots[0].picture;
  // The lock's colour (Art/LevelList/lock_icon.svg); each lock is one patch of it.
  const Color lock{0x8A / 255.0f, 0x7F / 255.0f, 0x6C / 255.0f, 1};
  const int w = list.width(), h = list.height();
  std::vector<char> seen(static_cast<size_t>(w * h), 0);
  int locks = 0;
  for (int start = 0; start < w * h; ++start) {
    if (seen[static_cast<size_t>(start)] || Distance(list.GetPixel(start % w, start / w), lock) > 0.08f) continue;
    std::vector<int> todo{start};
    seen[static_cast<size_t>(start)] = 1;
    int size = 0;
    while (!todo.empty()) {
      const int p = todo.back();
      todo.pop_back();
      ++size;
      const int x = p % w, y = p / w;
      for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[static_cast<size_t>(ny * w + nx)]) continue;
        if (Distance(list.GetPixel(nx, ny), lock) > 0.08f) continue;
        seen[static_cast<size_t>(ny * w + nx)] = 1;
        todo.push_back(ny * w + nx);
      }
    }
    if (size > 200) ++locks;
  }
  // Levels 2 to 9 are locked in the three rows on the screen.
  EXPECT_EQ(locks, 8);
}

// Taken away by the script, the network raises the no-internet popup, whose Retry does nothing
// until the network is back; then Retry closes it.
TEST_F(ScreensRunTest, LosingTheNetworkRaisesThePopupThatRetryClosesOnceItIsBack) {
  const nlohmann::json events = {
      {{"time", 5.0}, {"tap", {540, 500}}},
      {{"time", 6.0}, {"network", false}},
      {{"time", 7.5}, {"tap", "btnRetry"}},
      {{"time", 8.5}, {"network", true}},
      {{"time", 9.5}, {"tap", "btnRetry"}},
  };
  const std::vector<Shot> shots = RunTo(events, {5.9f, 8.4f, 9.4f, 10.5f});
  ASSERT_FALSE(HasFailure());
  const Texture2D &before = *shots[0].picture, &lost = *shots[1].picture, &back = *shots[2].picture,
                  &retried = *shots[3].picture;
  EXPECT_GT(Changed(before, lost), 0.5f) << "the popup and its dim over the level";
  EXPECT_LT(Changed(lost, back), 0.05f) << "the popup stays up when the network returns";
  EXPECT_LT(Changed(before, retried), 0.1f) << "Retry with the network closes it";

  const std::string& output = shots[3].run.output;
  const auto lostAt = output.find("No internet connection."), backAt = output.find("Internet connection available.");
  ASSERT_NE(lostAt, std::string::npos) << output;
  ASSERT_NE(backAt, std::string::npos) << output;
  EXPECT_LT(lostAt, backAt);
}

}  // namespace
}  // namespace engine::testing
