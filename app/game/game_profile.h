#pragma once
// What the runner needs to know of the game: its identity and folders, and the stand-ins of the
// outside services it talks to.

#include "app/runner/app_run.h"

namespace app {

AppProfile GameProfile();

}  // namespace app
