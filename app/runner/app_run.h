#pragma once
// Runs a program of this tree (the game, the SDK samples) as its command line says: a window at the
// target frame rate with sound, or headless on a manual clock; scripted input, screenshots, and a
// saving quit at the end. The SDK talks to the backend the command line names, or to a stand-in
// backend started in the process.

#include <functional>
#include <string>
#include <vector>

#include "app/runner/run_options.h"

namespace backend {
class StandInBackend;
}

namespace app {

// What differs between the programs.
struct AppProfile {
  std::string program;                 // for messages: "oneline_game"
  std::string bundleId, version, productName, companyName;
  std::string dataFolderName;          // the default data folder's name, under the user's data folder
  std::string dataFolderVariable;      // an environment variable naming the data folder instead (optional)
  std::string scenesFolder = "scenes";  // under the assets root
  std::string defaultScene;             // opened unless --scene names another
  // Fills the embedded stand-in backend before it starts (optional).
  std::function<bool(backend::StandInBackend&, std::string& error)> seedBackend;
  // The program's stand-ins of outside services: started once the data folder is known, awaited
  // before each headless frame so that scripted runs repeat, stopped at the end. All optional.
  std::function<void(const RunOptions&)> startServices;
  std::function<void()> waitServices;
  std::function<void()> stopServices;
};

// Identity, data folder name and assets folder (ONELINE_ASSETS_DIR when set, else the tree's assets/).
void ConfigureEngine(const AppProfile& profile);

// Exit codes: 0 done, 1 a failure while running (no window, a screenshot not written, a scripted
// tap whose name matches no active object or several), 2 a bad start (unreadable input script,
// unknown scene, unusable data folder, a backend URL that is not https or loopback http, an embedded
// backend that cannot start).
int RunApp(const AppProfile& profile, const RunOptions& options);

// The whole program: reads the command line (usage on --help or a bad one), runs, and returns the
// exit code (a failure thrown out of the run is reported as 1).
int RunMain(const AppProfile& profile, int argc, char** argv);

// Registers every scene file of `scenesFolder` (under the assets root) under its file name; returns the names.
std::vector<std::string> RegisterSceneFiles(const std::string& scenesFolder);

}  // namespace app
