#pragma once
// A screen with a canvas that carries the UI root, the root's process-wide state back at its
// defaults, and builders for animated panels.

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "game/framework/ui_animation.h"
#include "game/framework/ui_manager.h"
#include "tests/engine/ui/ui_fixture.h"

namespace panels_test {

constexpr float kFrame = 1.0f / 60.0f;

class PanelTest : public engine::testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ResetRootState();
    root = canvas->gameObject()->AddComponent<UIManager>();
    engine::Engine::Step(kFrame);
  }
  void TearDown() override {
    UiTest::TearDown();
    ResetRootState();
  }

  static void ResetRootState() {
    UIManager::instance.reset();
    UIManager::listScreen.reset();
    UIManager::listPopup.reset();
    UIManager::curScreen.reset();
    UIManager::curPopup.reset();
    UIManager::firstPass = true;
    UIManager::uiScreenRect.reset();
    UIManager::screenRatio = 1.78f;
    UIManager::currentOrientation = UIManager::Orientation::Unknown;
    UIManager::shareUrl = std::string(UIManager::kAndroidStoreHost) + "/store/apps/";
  }

  // A hidden 200 x 100 panel (its first frame has run).
  UIAnimation* MakePanel(const std::string& name, engine::Component* parent, UIAnimation::Type in = UIAnimation::Type::FadeIn,
                         UIAnimation::Type out = UIAnimation::Type::FadeOut, float timeIn = 0.25f, float timeOut = 0.175f) {
    engine::RectTransform* rect = MakeRect(name, parent, {}, {200, 100});
    auto* panel = rect->gameObject()->AddComponent<UIAnimation>();
    panel->animationIn = in;
    panel->animationOut = out;
    panel->timeAnimationIn = timeIn;
    panel->timeAnimationOut = timeOut;
    engine::Engine::Step(kFrame);
    return panel;
  }

  // Frames until the panel's status stops changing towards `until`, at most `seconds`.
  static void RunUntil(UIAnimation* panel, UIAnimStatus until, float seconds = 3) {
    for (float t = 0; t < seconds && panel->Status() != until; t += kFrame) engine::Engine::Step(kFrame);
  }

  UIManager* root = nullptr;
};

}  // namespace panels_test
