#pragma once
// Runs the game as the command line says: a window at the target frame rate with sound, or
// headless on a manual clock; scripted input, screenshots, and a saving quit at the end.

#include <string>
#include <vector>

#include "app/game/game_options.h"

namespace app {

// Exit codes: 0 done, 1 a failure while running (no window, a screenshot not written),
// 2 a bad start (unreadable input script, unknown scene, unusable data folder).
int RunGame(const GameOptions& options);

// Registers every scene file of the assets folder's "scenes" folder under its file name; returns the names.
std::vector<std::string> RegisterSceneFiles();

}  // namespace app
