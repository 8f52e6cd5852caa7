// The window backend: the letterboxed game area, and a real X11 window under Xvfb driven by real
// mouse events from xdotool.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/backends/mixer_output.h"
#include "engine/backends/sdl_keys.h"
#include "engine/backends/sdl_window.h"
#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render2d/camera.h"
#include "engine/render2d/line_renderer.h"
#include "engine/render2d/texture.h"
#include "tests/engine/assets/media_fixture.h"
#include "tests/engine/backends/xvfb_display.h"
#include "tests/engine/core/engine_fixture.h"

// libdbus, which SDL's video uses, keeps a buffer it never frees; Mesa's software GL, which the
// renderer uses under Xvfb, comes without the thread sanitizer's instrumentation.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
extern "C" const char* __tsan_default_suppressions() { return "race:swrast_dri.so\n"; }

namespace engine::testing {
namespace {

TEST(Letterbox, KeepsThePhoneShapeCentred) {
  struct Case {
    int w, h;
    SDL_Rect area;
  };
  const Case cases[] = {
      {900, 1600, {0, 0, 900, 1600}},
      {1000, 1600, {50, 0, 900, 1600}},
      {900, 2000, {0, 200, 900, 1600}},
      {1920, 1080, {656, 0, 608, 1080}},
      {0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const SDL_Rect r = sdl::Letterbox(c.w, c.h);
    EXPECT_EQ(r.x, c.area.x) << c.w << "x" << c.h;
    EXPECT_EQ(r.y, c.area.y);
    EXPECT_EQ(r.w, c.area.w);
    EXPECT_EQ(r.h, c.area.h);
  }
}

TEST(Letterbox, WindowPointsBecomeGameScreenPoints) {
  const SDL_Rect area{50, 0, 900, 1600};
  // Same size window and output.
  EXPECT_EQ(sdl::ToScreenPoint({50, 0}, {1000, 1600}, {1000, 1600}, area), Vector2(0, 1600));
  EXPECT_EQ(sdl::ToScreenPoint({500, 1600}, {1000, 1600}, {1000, 1600}, area), Vector2(450, 0));
  // A high-density output has twice the window's points.
  EXPECT_EQ(sdl::ToScreenPoint({250, 400}, {500, 800}, {1000, 1600}, area), Vector2(450, 800));
  // The bars are outside the game: points there stay on its edge.
  EXPECT_EQ(sdl::ToScreenPoint({10, 100}, {1000, 1600}, {1000, 1600}, area), Vector2(0, 1500));
}

TEST(SdlKeys, MapToTheEngineKeys) {
  EXPECT_EQ(sdl::ToKeyCode(SDLK_a), KeyCode::A);
  EXPECT_EQ(sdl::ToKeyCode(SDLK_9), KeyCode::Alpha9);
  EXPECT_EQ(sdl::ToKeyCode(SDLK_ESCAPE), KeyCode::Escape);
  EXPECT_EQ(sdl::ToKeyCode(SDLK_F3), KeyCode::F3);
  EXPECT_EQ(sdl::ToKeyCode(SDLK_LEFT), KeyCode::LeftArrow);
  EXPECT_EQ(sdl::ToKeyCode(SDLK_CAPSLOCK), KeyCode::None);
}

class MixerOutputTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    // A clip read before the device opens is decoded on its first play.
    early = AudioClip::Decode(WavBytes(22050, 1, 16, 22050), "early", error);
    ASSERT_NE(early, nullptr) << error;
    output = MixerOutput::Open(error);
    ASSERT_NE(output, nullptr) << error;
    AudioMixer::SetOutput(output);
    clip = AudioClip::Decode(WavBytes(44100, 2, 16, 44100), "tone", error);
    ASSERT_NE(clip, nullptr) << error;
    source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
  }
  void TearDown() override {
    AudioMixer::SetOutput(nullptr);
    EngineTest::TearDown();
    early.reset();
    clip.reset();
    output.reset();
  }
  std::shared_ptr<AudioClip> early, clip;
  std::shared_ptr<MixerOutput> output;
  AudioSource* source = nullptr;
};

TEST_F(MixerOutputTest, VoicesPlayPauseAndStopOnMixerChannels) {
  EXPECT_EQ(early->outputData, nullptr);
  source->SetClip(clip);
  source->Play();
  source->PlayOneShot(early);
  EXPECT_NE(early->outputData, nullptr);
  EXPECT_EQ(output->playingVoices(), 2u);
  EXPECT_EQ(Mix_Playing(-1), 2);
  source->Pause();
  EXPECT_EQ(Mix_Paused(-1), 2);
  source->UnPause();
  EXPECT_EQ(Mix_Paused(-1), 0);
  source->Stop();
  EXPECT_EQ(output->playingVoices(), 0u);
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(MixerOutputTest, StartPositionsAndSeeksRestartTheChannel) {
  auto playing = [] {
    for (int c = 0; c < 32; ++c) {
      if (Mix_Playing(c)) return Mix_GetChunk(c);
    }
    return static_cast<Mix_Chunk*>(nullptr);
  };
  source->SetClip(clip);
  source->SetTime(0.5f);
  source->Play();
  Mix_Chunk* whole = static_cast<Mix_Chunk*>(clip->outputData.get());
  ASSERT_NE(whole, nullptr);
  Mix_Chunk* part = playing();
  ASSERT_NE(part, nullptr);
  EXPECT_NE(part, whole);  // from half way
  EXPECT_EQ(part->alen, whole->alen / 2);
  source->SetVolume(0.5f);  // not a seek
  EXPECT_NE(playing(), whole);
  source->SetTime(0);
  EXPECT_EQ(playing(), whole);
  EXPECT_EQ(output->playingVoices(), 1u);
  source->Stop();
  source->SetTime(clip->length());
  source->Play();  // at the very end nothing is left to play
  EXPECT_EQ(output->playingVoices(), 0u);
}

// Draws where the pointer goes while it is down (up to where it is released), and keeps the path in screen points.
class PointerTrail : public Component {
 public:
  std::vector<Vector2> path;
  bool sawDown = false, sawUp = false;
  void Update() override {
    sawDown = sawDown || Input::GetMouseButtonDown(0);
    sawUp = sawUp || Input::GetMouseButtonUp(0);
    // The release frame counts: moves that came with the release end there.
    if (!Input::GetMouseButton(0) && !Input::GetMouseButtonUp(0)) return;
    const Vector2 p = Input::mousePosition();
    if (!path.empty() && path.back() == p) return;
    path.push_back(p);
    auto* line = GetComponent<LineRenderer>();
    std::vector<Vector3> points;
    for (Vector2 s : path) points.push_back(Camera::main()->ScreenToWorldPoint({s.x, s.y, 10}));
    line->SetPositions(points);
  }
};

// SDL's video stays connected to the first display it used, so the tests of a process share one.
XvfbDisplay* SharedDisplay() {
  static std::unique_ptr<XvfbDisplay> display = XvfbDisplay::Start();
  return display.get();
}

class XWindowTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    XvfbDisplay* display = SharedDisplay();
    if (!display) GTEST_SKIP() << "Xvfb is not available";
    setenv("DISPLAY", display->name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    std::string error;
    window = SdlWindow::Open({"oneline-window-test", kWidth, kHeight}, error);
    ASSERT_NE(window, nullptr) << error;
  }
  void TearDown() override {
    window.reset();
    EngineTest::TearDown();
  }
  void Frame() {
    window->PumpEvents();
    Engine::Step(1.0f / 60.0f);
    window->Render();
    window->Present();
  }

  static constexpr int kWidth = 270, kHeight = 480;
  std::unique_ptr<SdlWindow> window;
};

TEST_F(XWindowTest, RealMouseEventsDrawAStroke) {
  if (!Installed("xdotool")) GTEST_SKIP() << "xdotool is not available";
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform()->SetPosition({0, 0, -10});
  cam->AddComponent<Camera>();
  GameObject* pen = GameObject::Create("Pen");
  auto* line = pen->AddComponent<LineRenderer>();
  line->SetPositions({});
  line->SetStartWidth(0.3f);
  line->SetEndWidth(0.3f);
  line->SetStartColor(Color::red());
  line->SetEndColor(Color::red());
  auto* trail = pen->AddComponent<PointerTrail>();
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(Screen::width(), kWidth);
  EXPECT_EQ(Screen::height(), kHeight);

  // Across the top, then down the right side; window points, y down. One xdotool run per step,
  // each waited for until the game has seen it, so that no two moves reach the game together.
  // "%1" is the window found.
  auto xdotool = [&](std::vector<std::string> step) {
    std::vector<std::string> args{"xdotool", "search", "--sync", "--name", "^oneline-window-test$"};
    args.insert(args.end(), step.begin(), step.end());
    const pid_t pid = Spawn(args);
    if (pid <= 0) return false;
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < end) {
      Frame();
      if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    WaitFor(pid, std::chrono::seconds(1));
    return false;
  };
  auto framesUntil = [&](auto seen) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!seen() && std::chrono::steady_clock::now() < end) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return seen();
  };
  auto reached = [&](int x, int y) {
    return [&trail, x, y] {
      if (trail->path.empty()) return false;
      const Vector2 p = trail->path.back();
      return std::abs(p.x - static_cast<float>(x)) <= 2 && std::abs(p.y - static_cast<float>(kHeight - y)) <= 2;
    };
  };
  const std::string id = "%1";
  ASSERT_TRUE(xdotool({"mousemove", "--sync", "--window", id, "60", "100", "mousedown", "1"}));
  ASSERT_TRUE(framesUntil(reached(60, 100))) << "the press at 60, 100 was not seen";
  for (int i = 1; i <= 10; ++i) {
    const int x = i <= 5 ? 60 + 30 * i : 210, y = i <= 5 ? 100 : 100 + 56 * (i - 5);
    ASSERT_TRUE(xdotool({"mousemove", "--sync", "--window", id, std::to_string(x), std::to_string(y)}));
    ASSERT_TRUE(framesUntil(reached(x, y))) << "the move to " << x << ", " << y << " was not seen";
  }
  ASSERT_TRUE(xdotool({"mouseup", "1"}));
  ASSERT_TRUE(framesUntil([&] { return trail->sawUp; }));
  for (int i = 0; i < 3; ++i) Frame();

  EXPECT_TRUE(trail->sawDown);
  EXPECT_TRUE(trail->sawUp);
  ASSERT_GE(trail->path.size(), 5u);
  EXPECT_NEAR(trail->path.front().x, 60, 2);
  EXPECT_NEAR(trail->path.front().y, kHeight - 100, 2);
  EXPECT_NEAR(trail->path.back().x, 210, 2);
  EXPECT_NEAR(trail->path.back().y, kHeight - 380, 2);

  window->Render();
  std::string error;
  const auto file = dataDir() / "window.png";
  ASSERT_TRUE(window->SavePng(file, error)) << error;
  auto shot = Texture2D::Decode(ReadFile(file), error);
  ASSERT_NE(shot, nullptr) << error;
  ASSERT_EQ(shot->width(), kWidth);
  auto isRed = [&](int x, int windowY) {
    const Color c = shot->GetPixel(x, kHeight - 1 - windowY);
    return c.r > 0.8f && c.g < 0.2f && c.b < 0.2f;
  };
  // Red along the path the pointer took (a slow frame may join two moves), nothing away from it.
  for (size_t i = 1; i < trail->path.size(); ++i) {
    const Vector2 mid = (trail->path[i - 1] + trail->path[i]) * 0.5f;
    EXPECT_TRUE(isRed(static_cast<int>(mid.x), kHeight - 1 - static_cast<int>(mid.y))) << mid.x << ", " << mid.y;
  }
  EXPECT_FALSE(isRed(100, 300));
  EXPECT_FALSE(isRed(60, 380));
}

TEST_F(XWindowTest, ResizingKeepsThePhoneShapeAndClosingAsksToQuit) {
  SDL_SetWindowSize(window->window(), 600, 480);
  for (int i = 0; i < 100 && window->area().x == 0; ++i) {
    Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(window->area().h, 480);
  EXPECT_EQ(window->area().w, 270);
  EXPECT_EQ(window->area().x, (600 - 270) / 2);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(window->PumpEvents());
  EXPECT_TRUE(window->closeRequested());
}

}  // namespace
}  // namespace engine::testing
