#pragma once
// The full-screen test-mode ad of the desktop build: what kind of ad it stands for, its placement,
// the countdown to the reward and a close button, over everything else. A click on the ad area is a
// click on the ad. It reports to TestMediation.

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace platform {

// Keeps the countdown line up to date.
class TestAdPanel : public engine::Component {
 public:
  engine::Handle<engine::Text> countdown;
  bool rewarded = false;
  void Update() override;
};

// The panel's root object (kept across scene loads).
engine::GameObject* BuildTestAdPanel(bool rewarded, const std::string& placement);

}  // namespace platform
