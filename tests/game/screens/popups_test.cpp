// The rating offer and popup, the settings panel and the update popup, and the popups' cards.

#include <algorithm>
#include <cmath>

#include "engine/core/application.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/framework/music_manager.h"
#include "game/framework/sound_manager.h"
#include "game/framework/ui_manager.h"
#include "game/screens/ui_popup_rate.h"
#include "game/screens/ui_update_popup.h"
#include "tests/game/screens/screens_fixture.h"

namespace {

using screens_testing::ScreensTest;
using game_testing::SceneDriver;

// Opens the popups by posting game events or calling them directly, taps their controls, and
// checks what is left: active objects, the preferences file and the list of opened addresses.
// SetUp starts the game for a returning player, and WinLandingOn stands in for a solved level by
// moving the current stage and posting FinishLevel. Popups open and close over time, so a check
// waits for simulated seconds after its trigger. The link rules at the end need no scene and run
// without the fixture.
class PopupsTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    ReturningPlayer();
    StartGame();
  }
  // A win that lands on the given level (the current stage is already the next one).
  static void WinLandingOn(int level) {
    DataManager* data = DataManager::Instance();
    // Levels count from 1 and the list from 0, so level 4 is list[3]. The argument must lie
    // between 1 and the list's size.
    data->SetCurrentStage(data->StagesAsset()->list[static_cast<size_t>(level - 1)]);
    EventDispatcher::Instance()->PostEvent(EventID::FinishLevel);
  }
  static int FullStars() {
    auto* rate = Get<UIPopupRate>("PopupRate");
    int full = 0;
    // Filled stars are recognised by their sprite, spr[1], so the count reflects what is drawn
    // rather than a stored rating.
    for (const auto& star : rate->stars) full += star->sprite() == rate->spr[1] ? 1 : 0;
    return full;
  }
};

TEST_F(PopupsTest, TheRatingOfferFollowsTheChosenLevelUntilFiveStars) {
  ASSERT_EQ(DataManager::Instance()->GameConfig().showRateLevel, 3);
  // Landing on 3 means level 2 was just won, one short of the configured level 3, so no offer
  // comes.
  WinLandingOn(3);
  SceneDriver::Seconds(3);
  EXPECT_FALSE(Active("PopupRate"));

  // Landing on 4 means level 3 was won, which brings the offer, between 2.5 s and 3 s after the
  // win.
  WinLandingOn(4);
  SceneDriver::Seconds(2.5f);
  EXPECT_FALSE(Active("PopupRate"));
  SceneDriver::Seconds(0.5f);
  ASSERT_TRUE(Active("PopupRate"));
  EXPECT_FALSE(Active("PopupRate/Native"));

  // Four stars: four filled, nothing stored, closed after 0.5 s, no page opened.
  Tap("Star4");
  EXPECT_EQ(FullStars(), 4);
  SceneDriver::Seconds(0.4f);
  EXPECT_TRUE(Active("PopupRate"));
  SceneDriver::Seconds(0.5f);
  EXPECT_FALSE(Active("PopupRate"));
  // The quotes are part of the search, so a longer key that merely contains the word does not
  // match.
  EXPECT_EQ(PrefsOnDisk().find("\"rate\""), std::string::npos);
  EXPECT_TRUE(engine::Application::openedUrls().empty());

  // The offer comes again; five stars store "rate" at once and open the store page 0.5 s later.
  WinLandingOn(4);
  SceneDriver::Seconds(3);
  ASSERT_TRUE(Active("PopupRate"));
  Tap("Star5");
  EXPECT_EQ(FullStars(), 5);
  EXPECT_NE(PrefsOnDisk().find("\"rate\""), std::string::npos);
  EXPECT_TRUE(engine::Application::openedUrls().empty());
  SceneDriver::Seconds(0.6f);
  EXPECT_EQ(engine::Application::openedUrls(), std::vector<std::string>{UIManager::shareUrl});
  SceneDriver::Seconds(0.5f);
  EXPECT_FALSE(Active("PopupRate"));

  // The same win that brought the offer twice before brings nothing now that five stars are
  // stored.
  WinLandingOn(4);
  SceneDriver::Seconds(3);
  EXPECT_FALSE(Active("PopupRate"));
}

TEST_F(PopupsTest, TheSettingsShowTheVersionAndSwitchSoundMusicAndVibration) {
  EventDispatcher::Instance()->PostEvent(EventID::ShowSetting);
  SceneDriver::Seconds(0.5f);
  ASSERT_TRUE(Active("Setting"));
  EXPECT_EQ(Get<engine::Text>("Setting/Version")->text(), "Version: " + engine::Application::version());

  EXPECT_TRUE(MusicManager::IsOn());
  Tap("Music");
  EXPECT_FALSE(MusicManager::IsOn());
  EXPECT_NE(PrefsOnDisk().find("\"Music\""), std::string::npos);
  Tap("Sound");
  EXPECT_FALSE(Get<engine::Toggle>("Sound")->isOn());
  // The manager must hold the very toggle shown on the panel, or the two could disagree about the
  // state.
  EXPECT_EQ(SoundManager::instance()->soundToggle.get(), Get<engine::Toggle>("Sound"));
  Tap("Vibrate");
  EXPECT_FALSE(Get<engine::Toggle>("Vibrate")->isOn());
  EXPECT_TRUE(Active("Sound/Off"));
  EXPECT_FALSE(Active("Sound/On"));

  Tap("btnBack");
  SceneDriver::Seconds(0.5f);
  EXPECT_FALSE(Active("Setting"));
}

TEST_F(PopupsTest, AForcedUpdateHasNoCloseButtonAndItsLinkOpensEveryTime) {
  DataUpdateGame data;
  // With canUpdate set the player cannot dismiss the popup; the optional case further down passes
  // false and gets its close button.
  data.canUpdate = true;
  data.message = "<color=red>New</color> levels";
  data.link = "https://example.invalid/app";
  EventDispatcher::Instance()->PostEvent(EventID::UpdateVersionGame, data);
  SceneDriver::Seconds(0.5f);
  ASSERT_TRUE(Active("UpdatePopup"));
  EXPECT_FALSE(Active("closeButton"));
  auto* text = Get<engine::Text>("UpdatePopup/Message");
  // The tags count as visible text, so markup in the message is displayed literally and not
  // applied as colour.
  EXPECT_EQ(text->visibleText(), data.message);
  Tap("updateButton");
  Tap("updateButton");
  EXPECT_EQ(engine::Application::openedUrls(), (std::vector<std::string>{data.link, data.link}));
  EXPECT_TRUE(Active("UpdatePopup"));

  // An optional update can be closed; a link that is not the web's is not opened.
  Get<UIUpdatePopup>("UpdatePopup")->Show(DataUpdateGame{false, "Update?", "javascript:alert(1)", "2.0"});
  // Show on the popup that is already up replaces its content, and the close button hidden by the
  // forced update returns.
  EXPECT_TRUE(Active("closeButton"));
  Tap("updateButton");
  // Still the two addresses from before, so the refused link added none.
  EXPECT_EQ(engine::Application::openedUrls().size(), 2u);
  Tap("closeButton");
  SceneDriver::Seconds(0.5f);
  EXPECT_FALSE(Active("UpdatePopup"));
}

// Each popup's card holds its content with even margins above and below, none of them a large
// empty band.
TEST_F(PopupsTest, EveryPopupCardIsLaidOutToItsContent) {
  for (const char* path : {"Setting/Card", "PopupRate/Card", "UpdatePopup/Card", "PopupInternet/Card"}) {
    SCOPED_TRACE(path);
    engine::GameObject* card = Obj(path);
    const engine::Rect box = Get<engine::RectTransform>(path)->worldRect();
    // The bounds start crossed, top at the card's lower edge and bottom at its upper one, so the
    // first graphic sets both. A card without content keeps margins of its full height and fails
    // the 15% limit.
    float top = box.y, bottom = box.yMax();
    for (engine::Graphic* g : card->GetComponentsInChildren<engine::Graphic>(true)) {
      // The card's own graphic is left out, since it spans the whole box and would make both
      // margins zero.
      bool shown = g->enabled() && g->gameObject() != card;
      // The popups are closed here, so activeInHierarchy would rule everything out. Walking up to
      // the card with activeSelf tells what would show once the popup opens.
      for (engine::Transform* t = g->transform(); shown && t != card->transform(); t = t->parent())
        shown = t->gameObject()->activeSelf();
      auto* rect = dynamic_cast<engine::RectTransform*>(g->transform());
      if (!shown || !rect) continue;
      top = std::max(top, rect->worldRect().yMax());
      bottom = std::min(bottom, rect->worldRect().y);
    }
    const float above = box.yMax() - top, below = bottom - box.y;
    // For a card 400 high, the margins may differ by at most 20 and neither may exceed 60.
    EXPECT_LE(std::abs(above - below), 0.05f * box.height) << "margins " << above << " above and " << below << " below";
    EXPECT_LE(std::max(above, below), 0.15f * box.height) << "margins " << above << " above and " << below << " below";
  }
}

TEST(UpdateLinks, OnlyWebAddressesAndTheStoreLinkOpen) {
  struct Case {
    const char* url;
    bool opens;
  };
  // The scheme is matched regardless of case and must be followed by a host; a space or a line
  // break anywhere refuses the link, as do other schemes.
  const Case cases[] = {
      {"https://example.invalid/app?id=1", true},
      {"HTTP://example.invalid", true},
      {"https://", false},
      {"https:///path", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"market://details?id=x", false},
      {"https://exa mple.invalid", false},
      {"https://example.invalid/\n", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(UIUpdatePopup::IsOpenableLink(c.url), c.opens);
  }
  EXPECT_TRUE(UIUpdatePopup::IsOpenableLink(UIManager::shareUrl));
}

}  // namespace
