/*
 * Opens the level list inside the loaded game scene and follows it from hidden, through shown with
 * its rows filled, to closed by the back button. The fixture resets the analytics and ad services
 * on both sides of a test, because they are reached through Instance() and would otherwise carry
 * state from one test to the next. The test lets start-up run first, then calls Show and pumps
 * frames before it reads any row.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/input/input_script.h"
#include "engine/ui/recycling_list_view.h"
#include "engine/ui/text.h"
#include "game/core/data_manager.h"
#include "game/core/ui_list_level.h"
#include "game/framework/ui_manager.h"
#include "game/monetization/admob_manager.h"
#include "game/monetization/banner_loading.h"
#include "platform/adview/ad_views.h"
#include "platform/analytics/analytics_service.h"
#include "tests/engine/core/engine_fixture.h"
#include "tests/game/core/scene_driver.h"

namespace {

using game_testing::SceneDriver;

class LevelListSceneTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    platform::AnalyticsService::Instance().Reset();
    platform::adview::AdViewService::Instance().Reset();
  }
  void TearDown() override {
    engine::InputScript::Clear();
    EngineTest::TearDown();
    platform::AnalyticsService::Instance().Reset();
    platform::adview::AdViewService::Instance().Reset();
  }
  // Waits for the ad service to go idle before each frame, so pending ad work is finished by a
  // known frame and the outcome does not depend on timing.
  static void Pump(int frames) {
    for (int i = 0; i < frames; ++i) {
      platform::adview::AdViewService::Instance().WaitIdle();
      SceneDriver::Pump(1);
    }
  }
};

// The scene's own list: its objects by the names scripted runs tap, rows of three over the active
// set, the first level marked, and the banners placed.
TEST_F(LevelListSceneTest, TheScenesListOpensOverTheGame) {
  SceneDriver::Prepare();
  SceneDriver::Load();
  // Adds a manager only when the scene brought none, so there are never two from this step.
  if (!engine::Object::FindObjectOfType<UIManager>()) engine::GameObject::Create("UIManager")->AddComponent<UIManager>();
  UIListLevel* list = engine::Object::FindObjectOfType<UIListLevel>();
  ASSERT_NE(list, nullptr);
  Pump(10);
  SceneDriver::Seconds(4.1f);
  AdmobManager* admob = AdmobManager::Instance();
  ASSERT_NE(admob, nullptr);
  ASSERT_NE(BannerLoading::Instance(), nullptr);
  EXPECT_FALSE(list->gameObject()->activeSelf()) << "hidden until asked";

  list->Show();
  Pump(40);
  EXPECT_TRUE(list->gameObject()->activeSelf());
  engine::RecyclingListView* view = list->m_ListView.get();
  ASSERT_NE(view, nullptr);
  StagesAsset* set = DataManager::Instance()->StagesAsset();
  // Adding 2 before dividing rounds up: 10 levels give 12 / 3 = 4 rows, 9 levels give 11 / 3 = 3.
  EXPECT_EQ(view->itemTotalCount(), static_cast<int>((set->list.size() + 2) / 3));
  ASSERT_FALSE(view->shownItemIndexes().empty());
  EXPECT_EQ(view->shownItemIndexes().front(), 0);
  for (const char* name : {"btnBack", "btnSetting", "ListView"}) {
    EXPECT_NE(engine::GameObject::Find(name), nullptr) << name;
  }
  engine::ListViewItem* firstItem = view->GetShownItemByItemIndex(0);
  ASSERT_NE(firstItem, nullptr);
  UILevelGroup* first = firstItem->GetComponent<UILevelGroup>();
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->m_UILevels.size(), 3u);
  EXPECT_EQ(first->m_UILevels[0]->text->text(), "1");
  EXPECT_TRUE(first->m_UILevels[0]->selected->activeSelf());
  EXPECT_TRUE(first->m_UILevels[1]->iconLock->activeSelf());
  EXPECT_TRUE(admob->m_IsOpenPopupLevel);

  // Runs the button's handlers directly, with no pointer event, so this checks what the handler
  // does to the flag and not whether a tap reaches the button.
  list->btnBack->onClick().Invoke();
  EXPECT_FALSE(admob->m_IsOpenPopupLevel);
}

}  // namespace
