#pragma once
// The app-open ad: shown when the player returns to the app and once after start-up. Only the
// entry point that the game's start-up calls is declared here; the ad itself comes with the ads work.

#include <functional>

#include "engine/core/component.h"

class AppOpenAdManager : public engine::Component {
 public:
  // The registered manager, or null while none is in the scene.
  static AppOpenAdManager* Instance();
  // Shows the loaded ad when allowed, else loads one; callback may be empty.
  void ShowAdIfAvailable(std::function<void()> callback);
};
