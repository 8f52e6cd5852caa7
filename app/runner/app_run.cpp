/*
 * Turns a program's profile and its command line into a complete run and an exit code. RunMain
 * parses the arguments and catches exceptions; RunApp configures the engine, checks the inputs,
 * brings up the SDK backend and the profile's services, and then opens a window or an offscreen
 * target. Each pass of its loop feeds the script, awaits pending answers when headless, steps the
 * engine and presents. The backend and the services start before the scene is loaded and stop
 * after Engine::Quit.
 */
#include "app/runner/app_run.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "app/runner/sdk_backend.h"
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

namespace app {
namespace {

using engine::Debug;

// Prefix of the messages written by Fail. RunApp replaces it first thing, so Fail names the
// program being run; RunMain prints with the profile's name directly.
std::string programName = "oneline";

void Fail(const std::string& message) { std::fprintf(stderr, "%s: %s\n", programName.c_str(), message.c_str()); }

// Gives "A, B" for two names and "none" for an empty list.
std::string Join(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out.empty() ? "none" : out;
}

// Where the run draws: the window, or an offscreen picture.
class Surface {
 public:
  // Virtual because RunApp destroys the surface through a pointer to this base.
  virtual ~Surface() = default;
  virtual void Draw() = 0;
  virtual void Show() {}
  virtual bool Save(const std::filesystem::path& file, std::string& error) = 0;
};

class WindowSurface : public Surface {
 public:
  explicit WindowSurface(std::unique_ptr<engine::SdlWindow> w) : window(std::move(w)) {}
  void Draw() override { window->Render(); }
  void Show() override { window->Present(); }
  bool Save(const std::filesystem::path& file, std::string& error) override { return window->SavePng(file, error); }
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

int RunMain(const AppProfile& profile, int argc, char** argv) {
  // Leaves out argv[0], so argc must be at least 1.
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = ParseRunOptions(args, profile.defaultScene, error);
  if (!options) {
    std::fprintf(stderr, "%s: %s\n%s", profile.program.c_str(), error.c_str(),
                 RunUsage(profile.program, profile.defaultScene).c_str());
    return 2;
  }
  // Asked-for usage goes to standard output with exit code 0; after a bad command line it goes to
  // the error stream with 2.
  if (options->help) {
    std::fputs(RunUsage(profile.program, profile.defaultScene).c_str(), stdout);
    return 0;
  }
  // Keeps an exception from leaving main. The teardown at the end of RunApp is then skipped, and
  // only the destructors of its locals run.
  try {
    return RunApp(profile, *options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", profile.program.c_str(), e.what());
    return 1;
  }
}

std::vector<std::string> RegisterSceneFiles(const std::string& scenesFolder) {
  std::vector<std::string> names;
  const std::filesystem::path folder = engine::AssetFiles::root() / scenesFolder;
  std::error_code ec;
  // A folder that cannot be read yields no entries and no exception. For "Game.json" the name is
  // "Game", and the registered path stays relative to the assets root.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().extension() == ".json" && entry.is_regular_file(ec)) names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  for (const auto& name : names) engine::SceneManager::RegisterScene(name, scenesFolder + "/" + name + ".json");
  return names;
}

void ConfigureEngine(const AppProfile& profile) {
  engine::Application::SetIdentity(profile.bundleId, profile.version, profile.productName, profile.companyName);
  engine::Application::SetDataFolderName(profile.dataFolderName);
  // A profile may leave the variable's name empty, in which case the environment is not consulted
  // for the data folder.
  if (!profile.dataFolderVariable.empty()) {
    const char* data = std::getenv(profile.dataFolderVariable.c_str());
    if (data && *data) engine::Application::SetPersistentDataPath(data);
  }
  const char* assets = std::getenv("ONELINE_ASSETS_DIR");
  engine::AssetFiles::SetRoot(assets && *assets ? std::filesystem::path(assets) : std::filesystem::path(ONELINE_ASSETS_DIR));
}

int RunApp(const AppProfile& profile, const RunOptions& o) {
  programName = profile.program;
  ConfigureEngine(profile);
  if (!o.data.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(o.data, ec);
    // Creating a folder that already exists is not an error, so an existing data folder is simply
    // reused.
    if (ec || !std::filesystem::is_directory(o.data)) {
      Fail("cannot use the data folder " + o.data.string() + (ec ? ": " + ec.message() : ""));
      return 2;
    }
    // The command line wins over the environment.
    engine::Application::SetPersistentDataPath(o.data);
  }
  // Loaded before any window or backend is opened, so a bad script ends the run early with 2.
  std::optional<engine::ScriptedInput> script;
  if (!o.input.empty()) {
    std::string error;
    script = engine::ScriptedInput::Load(o.input, error);
    if (!script) {
      Fail(error);
      return 2;
    }
  }
  if (!o.screenshot.empty() && o.screenshot.has_parent_path() && !std::filesystem::is_directory(o.screenshot.parent_path())) {
    Fail("no folder " + o.screenshot.parent_path().string() + " for the screenshot");
    return 2;
  }
  const std::vector<std::string> scenes = RegisterSceneFiles(profile.scenesFolder);
  // Checked after registration, because an unknown name can be answered with the list of scenes
  // found.
  if (!engine::SceneManager::IsRegistered(o.scene)) {
    Fail("no scene \"" + o.scene + "\" in " + (engine::AssetFiles::root() / profile.scenesFolder).string() + " (there are: " +
         Join(scenes) + ")");
    return 2;
  }
  // Lives until RunApp returns, so it outlasts the scene and the services that run after it.
  SdkBackend sdkBackend;
  if (std::string why; !sdkBackend.Use(o.backend, profile.seedBackend, why)) {
    Fail(why);
    return 2;
  }
  // Comes after the data folder is final, since the services may keep files there. An empty
  // std::function would throw when called, hence the test here and at the other two callbacks.
  if (profile.startServices) profile.startServices(o);

  const int fps = engine::Application::targetFrameRate() > 0 ? engine::Application::targetFrameRate() : 60;
  std::unique_ptr<Surface> surface;
  std::shared_ptr<engine::MixerOutput> mixer;
  // Non-null means windowed. It only borrows the window, which `surface` owns.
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
    window = opened.get();
    surface = std::make_unique<WindowSurface>(std::move(opened));
    // `mixer` stays null when headless or when no sound device opens; the run carries on in
    // silence.
    mixer = engine::MixerOutput::Open(error);
    if (mixer) engine::AudioMixer::SetOutput(mixer);
    else Debug::LogWarning("[Run] " + error + "; playing without sound");
    engine::Time::UseWallClock(true);
  }

  bool screenshotFailed = false;
  // Used by the frame hook and by the code after the loop. It records a failure instead of ending
  // the run.
  auto shoot = [&] {
    std::string why;
    if (surface->Save(o.screenshot, why)) {
      Debug::Log("[Run] screenshot " + o.screenshot.string());
    } else {
      Fail(why);
      screenshotFailed = true;
    }
  };
  const int hook = engine::Engine::AddFrameHook(engine::FramePhase::Render, [&] {
    // screenshotAt is compared with the engine's frame count, not with the local `frame`.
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
    // Tested before the count goes up, so --frames 3 lets exactly three steps run: `frame` is 0, 1
    // and 2 on the way in, and 3 ends the loop.
    if (o.frames && frame >= *o.frames) break;
    if (!o.frames && script && o.headless && script->finished()) break;
    // The fixed step of a headless run, 1/60 s at 60 frames a second, whatever time the frame
    // really takes. A window replaces it with measured time.
    float dt = 1.0f / static_cast<float>(fps);
    if (window) {
      if (!window->PumpEvents()) break;
      if (window->minimized()) {
        SDL_Delay(50);
        // Without this reset, the time spent minimized would show up as one long step, cut to 0.1
        // s by the clamp.
        last = Clock::now();
        next = last + period;
        continue;
      }
      const auto now = Clock::now();
      dt = std::clamp(std::chrono::duration<float>(now - last).count(), 0.0f, 0.1f);
      last = now;
    }
    ++frame;
    if (script) {
      script->BeforeFrame(engine::Time::frameCount() + 1, engine::Time::unscaledTimeAsDouble() + dt);
      // A script error ends the loop before the step but still goes through the normal teardown,
      // and the exit code becomes 1.
      if (script->error()) {
        Fail(*script->error());
        scriptFailed = true;
        break;
      }
    }
    // Headless frames run faster than real time: the services' answers are awaited, so a scripted
    // run sees them on the same frames every time.
    if (!window) {
      if (profile.waitServices) profile.waitServices();
      // The SDK's requests are awaited after the program's own services and before Step, so their
      // answers are in place when the frame runs.
      sdkBackend.AwaitRequests();
    }
    engine::Engine::Step(dt);
    surface->Show();
    if (window) {
      std::this_thread::sleep_until(next);
      next += period;
      // At 60 frames a second, a frame ending 50 ms past its deadline would leave the next one
      // about 33 ms in the past. It is moved to one period from now instead, giving up the lost
      // frames.
      if (next < Clock::now()) next = Clock::now() + period;
    }
  }
  // With --screenshot-at the hook has this job, so no second picture is taken here.
  if (!o.screenshot.empty() && !o.screenshotAt) {
    surface->Draw();
    shoot();
  }
  // From here on no frame may draw: the hook's references end with this function.
  engine::Engine::RemoveFrameHook(hook);
  engine::Engine::Quit();
  engine::Resources::UnloadUnusedAssets();
  engine::AudioMixer::SetOutput(nullptr);
  mixer.reset();
  // Services and backend stop only after the engine has quit, so they are still there while it
  // shuts down.
  if (profile.stopServices) profile.stopServices();
  sdkBackend.Stop();
  surface.reset();
  return screenshotFailed || scriptFailed ? 1 : 0;
}

}  // namespace app
