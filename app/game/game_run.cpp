/*
 * Takes parsed options through to an exit code. RunGame fixes the engine's identity and folders,
 * checks the input script, screenshot folder and scene, then opens a window with sound or an
 * offscreen target, both behind the Surface interface. Its loop works out a time step, feeds the
 * scripted input and calls Engine::Step. Drawing happens inside that step, through a render-phase
 * hook, and Show presents the result afterwards. The data folder must be settled before the
 * services are given it, and the services are reset only after Engine::Quit.
 */
#include "app/game/game_run.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/audio/audio_output.h"
#include "engine/backends/mixer_output.h"
#include "engine/backends/offscreen_target.h"
#include "engine/backends/scripted_input.h"
#include "engine/backends/sdl_window.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/device/local_notifications.h"
#include "platform/adview/ad_views.h"
#include "platform/analytics/analytics_service.h"
#include "platform/attribution/attribution_service.h"
#include "platform/mediation/test_mediation.h"

namespace app {
namespace {

using engine::Debug;

void Fail(const std::string& message) { std::fprintf(stderr, "oneline_game: %s\n", message.c_str()); }

// The separator goes in front of each name once `out` holds something, so "A" and "B" give "A, B".
// An empty list gives "none", which keeps the unknown-scene message readable.
std::string Join(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out.empty() ? "none" : out;
}

// Where the run draws: the window, or an offscreen picture.
class Surface {
 public:
  virtual ~Surface() = default;
  virtual void Draw() = 0;
  // Does nothing by default because an offscreen picture has nowhere to be presented.
  virtual void Show() {}
  // On false, `error` carries the reason, which RunGame prints.
  virtual bool Save(const std::filesystem::path& file, std::string& error) = 0;
};

class WindowSurface : public Surface {
 public:
  explicit WindowSurface(std::unique_ptr<engine::SdlWindow> w) : window(std::move(w)) {}
  void Draw() override { window->Render(); }
  void Show() override { window->Present(); }
  bool Save(const std::filesystem::path& file, std::string& error) override { return window->SavePng(file, error); }
  // Owns the window. RunGame also keeps a raw pointer to the same object, valid until the surface
  // is reset.
  std::unique_ptr<engine::SdlWindow> window;
};

class OffscreenSurface : public Surface {
 public:
  explicit OffscreenSurface(std::unique_ptr<engine::OffscreenTarget> t) : target(std::move(t)) {}
  void Draw() override { target->Render(); }
  bool Save(const std::filesystem::path& file, std::string& error) override { return target->SavePng(file, error); }
  std::unique_ptr<engine::OffscreenTarget> target;
};

}  // namespace

std::vector<std::string> RegisterSceneFiles() {
  std::vector<std::string> names;
  const std::filesystem::path folder = engine::AssetFiles::root() / "scenes";
  std::error_code ec;
  // The error_code form makes a missing folder an empty range instead of an exception, so the run
  // goes on to report an unknown scene.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().extension() == ".json" && entry.is_regular_file(ec)) names.push_back(entry.path().stem().string());
  }
  // Directory order is unspecified; sorting makes the registration order and the list in the error
  // message repeatable.
  std::sort(names.begin(), names.end());
  for (const auto& name : names) engine::SceneManager::RegisterScene(name, "scenes/" + name + ".json");
  return names;
}

void ConfigureEngine() {
  engine::Application::SetIdentity("com.oneline.puzzle", "1.0.0", "One Line", "One Line Studio");
  engine::Application::SetDataFolderName("oneline");
  // A variable that is set but empty counts as unset.
  if (const char* data = std::getenv("ONELINE_DATA_DIR"); data && *data) engine::Application::SetPersistentDataPath(data);
  const char* assets = std::getenv("ONELINE_ASSETS_DIR");
  // The last ONELINE_ASSETS_DIR here is a macro fixed at build time; the quoted one above is the
  // environment variable, which takes precedence.
  engine::AssetFiles::SetRoot(assets && *assets ? std::filesystem::path(assets) : std::filesystem::path(ONELINE_ASSETS_DIR));
}

int RunGame(const GameOptions& o) {
  ConfigureEngine();
  if (!o.data.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(o.data, ec);
    // The second test covers a path that gave no error and still is not a folder; the message then
    // ends without a reason.
    if (ec || !std::filesystem::is_directory(o.data)) {
      Fail("cannot use the data folder " + o.data.string() + (ec ? ": " + ec.message() : ""));
      return 2;
    }
    // The command line wins over the environment.
    engine::Application::SetPersistentDataPath(o.data);
  }
  std::optional<engine::ScriptedInput> script;
  if (!o.input.empty()) {
    std::string error;
    script = engine::ScriptedInput::Load(o.input, error);
    if (!script) {
      Fail(error);
      return 2;
    }
  }
  // A bare name such as "shot.png" has no parent path and is not checked. A missing folder is
  // reported here, not after the whole run has been played.
  if (!o.screenshot.empty() && o.screenshot.has_parent_path() && !std::filesystem::is_directory(o.screenshot.parent_path())) {
    Fail("no folder " + o.screenshot.parent_path().string() + " for the screenshot");
    return 2;
  }
  // Needs the assets root set by ConfigureEngine, and must come before the IsRegistered test. The
  // names are kept for its error message.
  const std::vector<std::string> scenes = RegisterSceneFiles();
  if (!engine::SceneManager::IsRegistered(o.scene)) {
    Fail("no scene \"" + o.scene + "\" in " + (engine::AssetFiles::root() / "scenes").string() + " (there are: " + Join(scenes) + ")");
    return 2;
  }

  // The stand-ins of the analytics and remote-configuration and the attribution services keep their
  // files in the data folder.
  platform::AnalyticsService& analytics = platform::AnalyticsService::Instance();
  analytics.UseDataFolder(engine::Application::persistentDataPath());
  platform::AttributionService& attribution = platform::AttributionService::Instance();
  attribution.UseDataFolder(engine::Application::persistentDataPath());
  // So does the ad-view stand-in, whose banners are drawn as labelled test ads.
  platform::adview::AdViewService& adViews = platform::adview::AdViewService::Instance();
  adViews.UseDataFolder(engine::Application::persistentDataPath());
  adViews.SetDrawTestAds(true);
  // The device's local notifications keep what is scheduled in "notifications.json".
  engine::LocalNotifications::UseDataFolder(engine::Application::persistentDataPath());
  // The mediation stand-in records there too; headless runs follow its script, a window shows its
  // test-mode panel.
  platform::TestMediation& mediation = platform::TestMediation::Instance();
  mediation.UseDataFolder(engine::Application::persistentDataPath());
  mediation.UsePanel(!o.headless);

  // A target of zero or less falls back to 60, which also keeps the divisions by fps below valid.
  const int fps = engine::Application::targetFrameRate() > 0 ? engine::Application::targetFrameRate() : 60;
  std::unique_ptr<Surface> surface;
  std::shared_ptr<engine::MixerOutput> mixer;
  // Stays null in a headless run; the loop and the frame hook use it as the test for which mode
  // they are in.
  engine::SdlWindow* window = nullptr;
  std::string error;
  if (o.headless) {
    auto target = engine::OffscreenTarget::Create(engine::Screen::width(), engine::Screen::height(), error);
    if (!target) {
      Fail(error);
      return 1;
    }
    surface = std::make_unique<OffscreenSurface>(std::move(target));
  } else {
    engine::SdlWindow::Options options;
    options.title = engine::Application::productName();
    auto opened = engine::SdlWindow::Open(options, error);
    if (!opened) {
      Fail(error + " (--headless runs without a display)");
      return 1;
    }
    // Taken before the move below, which hands over ownership but leaves the window object where
    // it is.
    window = opened.get();
    surface = std::make_unique<WindowSurface>(std::move(opened));
    // Failing to open sound is only a warning, unlike a failed window, which ends the run with 1.
    mixer = engine::MixerOutput::Open(error);
    if (mixer) engine::AudioMixer::SetOutput(mixer);
    else Debug::LogWarning("[Game] " + error + "; playing without sound");
    engine::Time::UseWallClock(true);
  }

  bool screenshotFailed = false;
  // A failed save does not stop the run; it is remembered and turns the exit code into 1.
  auto shoot = [&] {
    std::string why;
    if (surface->Save(o.screenshot, why)) {
      Debug::Log("[Game] screenshot " + o.screenshot.string());
    } else {
      Fail(why);
      screenshotFailed = true;
    }
  };
  // A window is drawn on each frame, a headless run only on the frame whose screenshot is due. The
  // lambda holds references to locals of RunGame, so the hook must be removed before they go.
  const int hook = engine::Engine::AddFrameHook(engine::FramePhase::Render, [&] {
    const bool due = !o.screenshot.empty() && o.screenshotAt && engine::Time::frameCount() == *o.screenshotAt;
    if (window || due) surface->Draw();
    if (due) shoot();
  });

  engine::SceneManager::LoadScene(o.scene);

  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
  auto last = Clock::now();
  auto next = last + period;
  int frame = 0;
  bool scriptFailed = false;
  while (!engine::Engine::quitRequested()) {
    if (o.frames && frame >= *o.frames) break;
    // A finished script ends only a headless run without a frame limit; a window stays open for
    // the user.
    if (!o.frames && script && o.headless && script->finished()) break;
    float dt = 1.0f / static_cast<float>(fps);
    if (window) {
      if (!window->PumpEvents()) break;
      // Skips the step and the frame count, so minimized time does not use up --frames. Resetting
      // both clock values keeps the pause out of the first time step after the window returns.
      if (window->minimized()) {
        SDL_Delay(50);
        last = Clock::now();
        next = last + period;
        continue;
      }
      const auto now = Clock::now();
      // Caps the step after a stall: a 2 s gap reaches the engine as 0.1 s.
      dt = std::clamp(std::chrono::duration<float>(now - last).count(), 0.0f, 0.1f);
      last = now;
    }
    ++frame;
    if (script) {
      // The script is told the number and time of the frame about to run, hence the + 1 and + dt;
      // it must act before Step so that the frame sees its input.
      script->BeforeFrame(engine::Time::frameCount() + 1, engine::Time::unscaledTimeAsDouble() + dt);
      if (script->error()) {
        Fail(*script->error());
        scriptFailed = true;
        break;
      }
    }
    // Headless frames run faster than real time: the services' answers are awaited, so a scripted
    // run sees them on the same frames every time.
    if (!window) {
      analytics.WaitIdle();
      attribution.WaitIdle();
      mediation.WaitIdle();
    }
    engine::Engine::Step(dt);
    surface->Show();
    if (window) {
      // Sleeping until a fixed deadline, not for a fixed time, keeps the work of a frame from
      // adding to its period. If the next deadline has already passed, it is set anew from now, so
      // late frames are not made up in a burst.
      std::this_thread::sleep_until(next);
      next += period;
      if (next < Clock::now()) next = Clock::now() + period;
    }
  }
  // Draws explicitly because headless frames are otherwise not drawn, and does so before
  // Engine::Quit.
  if (!o.screenshot.empty() && !o.screenshotAt) {
    surface->Draw();
    shoot();
  }
  // The hook goes first since it refers to `surface` and other locals. The mixer is detached from
  // the engine before this function drops its own handle, and the surface is released last, after
  // which `window` is no longer valid.
  engine::Engine::RemoveFrameHook(hook);
  engine::Engine::Quit();
  engine::Resources::UnloadUnusedAssets();
  engine::AudioMixer::SetOutput(nullptr);
  mixer.reset();
  analytics.Reset();
  attribution.Reset();
  adViews.Reset();
  mediation.Reset();
  surface.reset();
  return screenshotFailed || scriptFailed ? 1 : 0;
}

}  // namespace app
