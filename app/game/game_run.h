#pragma once
// Runs the game as the command line says: a window at the target frame rate with sound, or
// headless on a manual clock; scripted input, screenshots, and a saving quit at the end.

#include <string>
#include <vector>

#include "app/game/game_options.h"

namespace app {

// What the engine knows of the game, given at start: its identity, its data folder's name, and its
// assets folder (ONELINE_ASSETS_DIR when set, else the tree's assets/). ONELINE_DATA_DIR, when set,
// names the data folder in place of the user's.
void ConfigureEngine();

// Exit codes: 0 done, 1 a failure while running (no window, a screenshot not written, a scripted
// tap whose name matches no active object or several),
// 2 a bad start (unreadable input script, unknown scene, unusable data folder).
int RunGame(const GameOptions& options);

// Registers every scene file of the assets folder's "scenes" folder under its file name; returns the names.
std::vector<std::string> RegisterSceneFiles();

}  // namespace app
