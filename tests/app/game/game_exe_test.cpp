// The game executable run as a program: its command line, headless runs with screenshots and
// scripts, and a window under Xvfb.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render2d/texture.h"
#include "tests/engine/assets/media_fixture.h"
#include "tests/engine/backends/render_fixture.h"
#include "tests/engine/backends/xvfb_display.h"
#include "tests/engine/core/engine_fixture.h"

namespace engine::testing {
namespace {

// A camera and the red-over-blue picture, three world units square, at the centre.
constexpr const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "transform": {"type": "Transform", "position": [0, 0, -10]},
   "components": [{"type": "Camera", "orthographicSize": 5}]},
  {"name": "Picture", "transform": {"type": "Transform", "scale": [3, 3, 1]},
   "components": [{"type": "SpriteRenderer", "sprite": "Art/Split"}]}]})";

// Gives each test its own assets folder with one scene, "Test", and one picture, and runs the
// executable as a child process against it. What a test can check is therefore the exit code, the
// output and the files left behind.
class GameExeTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    assets = std::make_unique<TempAssets>();
    WriteText(*assets / "scenes/Test.json", kScene);
    WriteText(*assets / "Art/Split.svg", kSplitSvg);
  }
  // Undoes SetUp in reverse: the assets go before the base fixture is torn down.
  void TearDown() override {
    assets.reset();
    EngineTest::TearDown();
  }

  struct Result {
    int code;
    std::string output;
  };
  // Starts the game with the given options, waits up to 60 seconds and returns its exit code with
  // its output. A start that fails gives code -1, which matches neither the 0 nor the 2 the tests
  // expect.
  Result Run(std::vector<std::string> args, std::vector<std::string> env = {}) {
    args.insert(args.begin(), ONELINE_GAME_EXE);
    // Points the game at the test's assets; the variables passed by the caller come first.
    env.push_back("ONELINE_ASSETS_DIR=" + assets->root().string());
    const auto log = dataDir() / "output.txt";
    const pid_t pid = Spawn(args, env, log.string());
    if (pid <= 0) return {-1, "cannot start " + args[0]};
    const int code = WaitFor(pid, std::chrono::seconds(60));
    // Read after the wait, so the text includes what the game printed just before it exited.
    const auto bytes = ReadFile(log);
    return {code, std::string(bytes.begin(), bytes.end())};
  }

  // The picture's colours: red above the centre, blue below, black beside it.
  static void ExpectPicture(const std::filesystem::path& file, int width, int height) {
    std::string error;
    auto shot = Texture2D::Decode(ReadFile(file), error);
    // A fatal assertion returns from this function only, so the calling test goes on after it.
    ASSERT_NE(shot, nullptr) << error;
    ASSERT_EQ(shot->width(), width);
    ASSERT_EQ(shot->height(), height);
    // The camera's half-height of 5 makes the screen 10 world units high, so unit is the pixels
    // per world unit: 192 at 1080 x 1920, 80 at 450 x 800.
    const int cx = width / 2, cy = height / 2, unit = height / 10;
    // GetPixel counts y upwards, so cy + unit is above the centre. The picture reaches 1.5 units
    // from the centre: one unit up or down is well inside a colour, two units sideways is past its
    // edge. At 1080 x 1920 the points are (540, 1152), (540, 768) and (924, 960).
    const Color above = shot->GetPixel(cx, cy + unit), below = shot->GetPixel(cx, cy - unit), beside = shot->GetPixel(cx + 2 * unit, cy);
    EXPECT_GT(above.r, 0.9f);
    EXPECT_LT(above.b, 0.1f);
    EXPECT_GT(below.b, 0.9f);
    EXPECT_LT(below.r, 0.1f);
    EXPECT_LT(beside.r + beside.g + beside.b, 0.1f);
  }

  std::unique_ptr<TempAssets> assets;
};

TEST_F(GameExeTest, BadStartsExitNonZeroWithAMessage) {
  // Well-formed JSON with a key name the game does not know, so the failure comes from the event
  // and not from parsing.
  WriteText(dataDir() / "bad.json", R"({"events": [{"frame": 1, "key": "Hyper"}]})");
  // A regular file, passed below where --data expects a folder.
  WriteText(dataDir() / "file", "not a folder");
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Each case has one fault. The last two name the existing scene "Test", so the bad screenshot or
  // data path is what stops them.
  const Case cases[] = {
      {{"--frames", "x"}, "--frames must be a whole number"},
      {{"--bogus"}, "unknown option --bogus"},
      {{"--headless"}, "--headless needs --frames N or --input FILE"},
      {{"--headless", "--input", (dataDir() / "missing.json").string()}, "cannot read the input script"},
      {{"--headless", "--input", (dataDir() / "bad.json").string()}, "unknown key \"Hyper\""},
      {{"--headless", "--frames", "2", "--scene", "Nope"}, "no scene \"Nope\""},
      {{"--headless", "--frames", "2", "--scene", "Test", "--screenshot", (dataDir() / "no/such/shot.png").string()}, "no folder"},
      {{"--headless", "--frames", "2", "--scene", "Test", "--data", (dataDir() / "file").string()}, "cannot use the data folder"},
  };
  for (const Case& c : cases) {
    const Result r = Run(c.args);
    // Non-fatal checks let the remaining cases run after one fails; the expected message in the
    // failure text tells which case it was.
    EXPECT_EQ(r.code, 2) << c.message << "\n" << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
  // SetUp writes a single scene, so the list of known scenes starts with "Test".
  const Result unknown = Run({"--headless", "--frames", "2", "--scene", "Nope"});
  EXPECT_NE(unknown.output.find("there are: Test"), std::string::npos) << unknown.output;
  const Result help = Run({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.output.find("--screenshot-at"), std::string::npos);
}

TEST_F(GameExeTest, HeadlessRunsWriteAScreenshotAndUseTheDataFolder) {
  const auto shot = dataDir() / "shot.png";
  // Not created here: the is_directory check below passes only if the run made the folder.
  const auto data = dataDir() / "save";
  const Result r = Run({"--headless", "--frames", "5", "--scene", "Test", "--screenshot", shot.string(), "--data", data.string()});
  ASSERT_EQ(r.code, 0) << r.output;
  ExpectPicture(shot, 1080, 1920);
  EXPECT_TRUE(std::filesystem::is_directory(data));

  // The scene stands still, so a picture taken at frame 3 of 30 has to meet the same expectations
  // as the one above.
  const auto early = dataDir() / "early.png";
  const Result at = Run({"--headless", "--frames", "30", "--scene", "Test", "--screenshot", early.string(), "--screenshot-at", "3"});
  ASSERT_EQ(at.code, 0) << at.output;
  ExpectPicture(early, 1080, 1920);
}

TEST_F(GameExeTest, HeadlessRunsWithAScriptEndOnceItIsPlayed) {
  // The events mix frame and time stamps as well as screen and world coordinates; the tap at (540,
  // 960) is the centre of the 1080 x 1920 screen.
  WriteText(dataDir() / "run.json", R"({"events": [
      {"frame": 3, "tap": [540, 960]},
      {"time": 0.5, "stroke": [[0, 0], [1, 1], [1, -1]], "space": "world"},
      {"frame": 40, "key": "Escape"}]})");
  // No --frames here, so the script alone has to bring the run to its end.
  const Result r = Run({"--headless", "--scene", "Test", "--input", (dataDir() / "run.json").string()});
  EXPECT_EQ(r.code, 0) << r.output;
}

TEST_F(GameExeTest, WindowRunsUnderXvfb) {
  // The display has to stay alive until Run returns, as the game connects to it by name.
  auto display = XvfbDisplay::Start();
  if (!display) GTEST_SKIP() << "Xvfb is not available";
  const auto shot = dataDir() / "window.png";
  // For sanitizer builds: libdbus, which SDL's video uses, keeps a buffer it never frees; Mesa's
  // software GL comes without the thread sanitizer's instrumentation.
  WriteText(dataDir() / "lsan.supp", "leak:libdbus-1.so\n");
  WriteText(dataDir() / "tsan.supp", "race:swrast_dri.so\n");
  // The child's TSAN_OPTIONS is set anew below, so the caller's options are put in front:
  // "halt_on_error=1" becomes "halt_on_error=1:suppressions=...". getenv returns null when the
  // variable is unset, and a std::string must not be built from null.
  const char* tsan = std::getenv("TSAN_OPTIONS");
  // Run without --headless, so the game opens a real window. The x11 driver makes SDL use the Xvfb
  // display, and the dummy audio driver needs no sound device.
  const Result r = Run({"--frames", "20", "--scene", "Test", "--screenshot", shot.string()},
                       {"DISPLAY=" + display->name(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                        "LSAN_OPTIONS=suppressions=" + (dataDir() / "lsan.supp").string(),
                        "TSAN_OPTIONS=" + std::string(tsan ? tsan : "") + ":suppressions=" + (dataDir() / "tsan.supp").string()});
  ASSERT_EQ(r.code, 0) << r.output;
  // The window opens at 450 x 800, all game area.
  ExpectPicture(shot, 450, 800);
}

}  // namespace
}  // namespace engine::testing
