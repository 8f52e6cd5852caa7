// Every active control of each screen and popup, tapped at its centre through the input while its
// screen is on top, runs its own listeners and no other control's: what a screen draws over
// another also takes the taps.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "game/framework/ui_core.h"
#include "game/screens/data_update_game.h"
#include "platform/adview/ad_views.h"
#include "tests/game/screens/screens_fixture.h"

namespace {

using game_testing::SceneDriver;
using screens_testing::ScreensTest;

struct ScreenCase {
  const char* name;
  const char* root;  // the screen's object: its active controls are tapped
  bool firstRun;
  std::function<void()> open;
};

class TapsTest : public ScreensTest {
 protected:
  // A fresh game with the screen open. Banners do not fill: a tall banner over the screen would
  // take the taps, rightly.
  void Open(const ScreenCase& screen) {
    ScreensTest::TearDown();
    ScreensTest::SetUp();
    platform::adview::Script noBanners;
    noBanners.fill = false;
    platform::adview::AdViewService::Instance().SetScript(noBanners);
    if (!screen.firstRun) ReturningPlayer();
    StartGame();
    screen.open();
    SceneDriver::Seconds(1);
    ProbeEveryControl();
  }
  void TearDown() override {
    ScreensTest::TearDown();
    platform::adview::AdViewService::Instance().Reset();
  }

  // The active controls under the screen's object, in hierarchy order, whose centre no mask hides.
  static std::vector<engine::Selectable*> Controls(const std::string& root) {
    std::vector<engine::Selectable*> out;
    for (engine::Selectable* s : Obj(root)->GetComponentsInChildren<engine::Selectable>()) {
      if (s->isActiveAndEnabled() && !Masked(s)) out.push_back(s);
    }
    return out;
  }
  static bool Masked(engine::Selectable* control) {
    auto* rect = dynamic_cast<engine::RectTransform*>(control->transform());
    if (!rect) return false;
    const engine::Rect r = rect->worldRect();
    const engine::Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
    for (engine::Transform* t = control->transform()->parent(); t; t = t->parent()) {
      auto* mask = t->gameObject()->GetComponent<engine::RectMask2D>();
      auto* area = dynamic_cast<engine::RectTransform*>(t);
      if (mask && mask->enabled() && area && !area->ContainsWorldPoint(centre)) return true;
    }
    return false;
  }
  static std::string PathOf(const engine::Component* c) {
    std::string path = c->gameObject()->name();
    for (const engine::Transform* p = c->transform()->parent(); p; p = p->parent())
      path = p->gameObject()->name() + "/" + path;
    return path;
  }
  // Every button and toggle of the scene records itself when its listeners run.
  void ProbeEveryControl() {
    ran.clear();
    for (engine::Button* b : engine::Object::FindObjectsOfType<engine::Button>(true)) {
      b->onClick().AddListener([this, b] { ran.push_back(PathOf(b)); });
    }
    for (engine::Toggle* t : engine::Object::FindObjectsOfType<engine::Toggle>(true)) {
      t->onValueChanged().AddListener([this, t](bool) { ran.push_back(PathOf(t)); });
    }
  }
  void TapCentreOf(engine::Selectable* control) {
    std::string error;
    auto point = engine::ScriptedInput::ScreenPointOf(*control->transform(), error);
    ASSERT_TRUE(point) << error;
    engine::InputScript::Tap(*point);
    SceneDriver::Pump(3);
  }

  std::vector<std::string> ran;
};

TEST_F(TapsTest, EveryControlOfEveryScreenTakesATapOnItsCentre) {
  auto post = [](EventID id) { EventDispatcher::Instance()->PostEvent(id); };
  const ScreenCase screens[] = {
      {"the HUD on a level", "Ingame", false, [] {}},
      {"the HUD after a win", "Ingame", false,
       [this] {
         const auto* solution = Solution("Level_1");
         ASSERT_NE(solution, nullptr);
         SceneDriver::Stroke(solution->points);
         SceneDriver::Seconds(2.6f);
       }},
      {"the level list over the HUD and its Hint", "UIListLevel", false,
       [&] {
         SceneDriver::Seconds(1);                 // level 1's tutorial has hidden Hint
         Obj("Ingame/btnHint")->SetActive(true);  // as on every level after the first
         post(EventID::ShowListLevel);
       }},
      {"the settings over the level list", "Setting", false,
       [&] {
         post(EventID::ShowListLevel);
         SceneDriver::Seconds(1);
         post(EventID::ShowSetting);
       }},
      {"the rating popup", "PopupRate", false, [] { Get<UICore>("PopupRate")->Show(nullptr); }},
      {"the update popup", "UpdatePopup", false,
       [] {
         EventDispatcher::Instance()->PostEvent(EventID::UpdateVersionGame,
                                                DataUpdateGame{false, "Update?", "https://example.invalid/app", "2.0"});
       }},
      {"the no-internet popup", "PopupInternet", false,
       [] { engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable); }},
      {"the country choice", "SelectCountry", true, [] {}},
      {"the intro", "Intro", true,
       [] {
         Press("Country1");
         SceneDriver::Seconds(1);
         Press("btnV");
         SceneDriver::Seconds(1.5f);
       }},
  };
  for (const ScreenCase& screen : screens) {
    SCOPED_TRACE(screen.name);
    Open(screen);
    const size_t count = Controls(screen.root).size();
    EXPECT_GT(count, 0u);
    for (size_t i = 0; i < count; ++i) {
      if (i > 0) Open(screen);
      const std::vector<engine::Selectable*> controls = Controls(screen.root);
      ASSERT_EQ(controls.size(), count);
      engine::Selectable* control = controls[i];
      const std::string path = PathOf(control);
      SCOPED_TRACE(path);
      TapCentreOf(control);
      if (control->interactable()) EXPECT_EQ(ran, std::vector<std::string>{path});
      else EXPECT_TRUE(ran.empty()) << "a control that cannot be used swallows the tap";
    }
  }
}

}  // namespace
