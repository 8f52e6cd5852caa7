// The first run: the country choice, the intro and the game screen behind them; later runs and
// the remote switch that turns the intro off.

#include "engine/anim/skeleton_animation.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "platform/mediation/test_mediation.h"
#include "game/monetization/ads_manager.h"
#include "game/screens/intro_manager.h"
#include "game/screens/select_country.h"
#include "tests/game/screens/screens_fixture.h"

namespace {

using screens_testing::ScreensTest;
using game_testing::SceneDriver;

TEST_F(ScreensTest, AFirstRunGoesFromTheCountryChoiceThroughTheIntroToLevelOne) {
  StartGame();
  EXPECT_FALSE(Active("Splash"));
  EXPECT_TRUE(Active("SelectCountry"));
  EXPECT_FALSE(Active("Ingame"));
  // The HUD heard level 1's start behind the intro: title, question and the tutorial hand.
  EXPECT_EQ(Get<engine::Text>("Ingame/Title")->text(), "LEVEL 1");
  EXPECT_EQ(Get<engine::Text>("Ingame/Question")->text(), "Draw the missing leg of the table");
  SceneDriver::Seconds(1);
  EXPECT_TRUE(Obj("Ingame/Hand")->activeSelf());
  EXPECT_FALSE(Obj("Ingame/btnHint")->activeSelf());

  auto* select = Get<SelectCountry>("SelectCountry");
  auto* confirm = Get<engine::Button>("btnV");
  auto* group = Get<engine::CanvasGroup>("SelectCountry/Confirm");
  // Until a country is chosen, the confirm button is both invisible and dead to taps.
  EXPECT_FALSE(confirm->interactable());
  EXPECT_EQ(group->alpha(), 0);
  Tap("Country2");
  EXPECT_EQ(Get<engine::Image>("Country2")->sprite(), select->spriteSelect);
  EXPECT_EQ(Get<engine::Text>("Country2/Label")->color(), (engine::Color{128 / 255.0f, 78 / 255.0f, 0, 1}));
  // Samples the fade at 0.3 s and at 0.3 + 0.6 = 0.9 s. In between the group is already visible
  // while the button still refuses taps, so the button comes alive with the end of the fade, not
  // with its start.
  SceneDriver::Seconds(0.3f);
  EXPECT_GT(group->alpha(), 0);
  EXPECT_FALSE(confirm->interactable());
  SceneDriver::Seconds(0.6f);
  EXPECT_EQ(group->alpha(), 1);
  EXPECT_TRUE(confirm->interactable());
  // A second choice only moves the highlight.
  Tap("Country5");
  EXPECT_EQ(Get<engine::Image>("Country2")->sprite(), select->spriteNotSelect);
  EXPECT_EQ(Get<engine::Image>("Country5")->sprite(), select->spriteSelect);
  EXPECT_EQ(group->alpha(), 1);
  // Choosing alone must not write the key. If it did, a player who quits before confirming would
  // count as having opened the app.
  EXPECT_EQ(PrefsOnDisk().find("FistOpen"), std::string::npos);

  // Confirming records the first opening on disk at once.
  Tap("btnV");
  EXPECT_NE(PrefsOnDisk().find("FistOpen"), std::string::npos);
  EXPECT_FALSE(Active("SelectCountry"));
  auto* intro = Get<IntroManager>("Intro");
  // idAnim counts the panels from 0 and the object names count from 1, so idAnim 2 goes with
  // "Panel3". The third tap on Next ends the intro.
  for (int panel = 0; panel < 3; ++panel) {
    SCOPED_TRACE(panel);
    // Checked before any time passes: idAnim moves on with the tap itself, ahead of the fade.
    EXPECT_EQ(intro->idAnim, panel);
    // A panel starts once the previous one has faded (0.25 s); Next stays hidden for its first 2 s.
    SceneDriver::Seconds(0.25f);
    EXPECT_TRUE(Active("Panel" + std::to_string(panel + 1)));
    EXPECT_EQ(Get<engine::SkeletonGraphic>("Panel" + std::to_string(panel + 1))->color.a, 1);
    // Next is checked on either side of its 2 s delay: hidden at 1.9 s and shown at 1.9 + 0.2 =
    // 2.1 s after the panel's start.
    SceneDriver::Seconds(1.9f);
    EXPECT_FALSE(Active("Intro/btnNext"));
    SceneDriver::Seconds(0.2f);
    ASSERT_TRUE(Active("Intro/btnNext"));
    Tap("Intro/btnNext");
    // The tap hides the button at once, so a quick second tap can't skip the next panel.
    EXPECT_FALSE(Active("Intro/btnNext"));
  }
  EXPECT_FALSE(Active("Intro"));
  EXPECT_TRUE(Active("Ingame"));
  EXPECT_TRUE(Active("Ingame/Hand"));
  EXPECT_EQ(LevelOnScreen(), "Level_1");
}

TEST_F(ScreensTest, TheIntroSwitchesItselfOffOnceTheAppWasOpened) {
  // Has to come before StartGame, as the decision to show the intro is made from the saved state
  // during the start.
  ReturningPlayer();
  StartGame();
  EXPECT_FALSE(Active("Intro"));
  EXPECT_FALSE(Active("SelectCountry"));
  EXPECT_TRUE(Active("Ingame"));
  EXPECT_EQ(Get<engine::Text>("Ingame/Title")->text(), "LEVEL 1");
}

TEST_F(ScreensTest, TheRemoteSwitchTurnsTheIntroOffAndShowsTheGameScreen) {
  StartGame({{"show_Intro", "0"}});
  EXPECT_FALSE(Active("Intro"));
  EXPECT_TRUE(Active("Ingame"));
  EXPECT_TRUE(Active("Draw"));
  // The first opening is recorded although no country was confirmed, so the next run counts as a
  // returning player's.
  EXPECT_NE(PrefsOnDisk().find("FistOpen"), std::string::npos);
}

TEST_F(ScreensTest, NextOnTheLastPanelAndASuccessfulSkipEndTheIntroAFailedSkipDoesNot) {
  StartGame();
  Tap("Country1");
  // Long enough for the confirm button to finish its fade; a tap before that would do nothing.
  SceneDriver::Seconds(1);
  Tap("btnV");
  auto* intro = Get<IntroManager>("Intro");
  // The results are handed to the intro directly, so no video has to be loaded or shown. Neither a
  // cancelled nor a failed one may end the intro.
  intro->OnSkipRewardResult(AdEvent::Cancel);
  intro->OnSkipRewardResult(AdEvent::Fail);
  EXPECT_TRUE(Active("Intro"));
  // LastEvent looks at the latest event only, so this status belongs to the Fail call and not to
  // the Cancel before it.
  EXPECT_EQ(LastEvent("ads_reward"), (std::map<std::string, std::string>{{"AdsStatus", "_fail"}}));
  intro->OnSkipRewardResult(AdEvent::Success);
  EXPECT_FALSE(Active("Intro"));
  EXPECT_TRUE(Active("Ingame"));
  EXPECT_EQ(LastEvent("ads_reward"), (std::map<std::string, std::string>{{"AdsStatus", "_success"}}));
}

TEST_F(ScreensTest, SkipShowsOnceARewardedVideoIsReadyAndItsRewardEndsTheIntro) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> remote;
    bool skipShown;
  };
  const Case cases[] = {
      {"skip switched on", {}, true},
      {"skip switched off remotely", {{"is_show_skip_intro", "0"}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework sets the fixture up once per test, but each case needs a fresh game. TearDown
    // undoes the running setup and SetUp begins anew; the framework's own TearDown then matches
    // the last SetUp.
    TearDown();
    SetUp();
    StartGame(c.remote);  // the stand-in's rewarded video is ready 2 s after the start
    // Holds in both cases, so a missing Skip button in the second one is due to the remote switch
    // and not to a video that isn't ready.
    ASSERT_TRUE(platform::TestMediation::Instance().IsRewardedAdReady("test-rewarded-unit"));
    Tap("Country1");
    SceneDriver::Seconds(1);
    Tap("btnV");
    SceneDriver::Seconds(0.5f);
    EXPECT_EQ(Active("Intro/btnSkip"), c.skipShown);
    if (!c.skipShown) continue;

    Tap("Intro/btnSkip");
    SceneDriver::Seconds(0.5f);
    EXPECT_TRUE(Active("Intro")) << "the video is on screen";
    EXPECT_EQ(platform::TestMediation::Instance().Count("ShowRewardedAd"), 1u);
    // Together with the half second above, the video gets 2.5 s from the tap. The intro stays up
    // until the reward has come in.
    SceneDriver::Seconds(2);  // watched to the reward and closed
    EXPECT_FALSE(Active("Intro"));
    EXPECT_TRUE(Active("Ingame"));
    EXPECT_EQ(LastEvent("ads_reward"), (std::map<std::string, std::string>{{"AdsStatus", "_success"}}));
    EXPECT_TRUE(AdsManager::latestAdsIsReward);
    // Skipping leads to the same level as going through the panels with Next.
    EXPECT_EQ(LevelOnScreen(), "Level_1");
  }
}

}  // namespace
