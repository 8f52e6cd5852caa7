// The HUD over the level: the win and Next, the hint button and its ad results, the tutorial hand,
// the interstitial results, network loss and the level-list button.

#include "engine/core/application.h"
#include "engine/render2d/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/positions_data.h"
#include "game/monetization/ads_manager.h"
#include "game/monetization/native_ads.h"
#include "game/screens/game_ui_manager.h"
#include "game/screens/ui_ingame.h"
#include "platform/adview/ad_view_overlay.h"
#include "platform/adview/ad_views.h"
#include "tests/game/screens/screens_fixture.h"

namespace {

using platform::AnalyticsService;
using screens_testing::ScreensTest;
using game_testing::SceneDriver;

// Plays the real game scene headless: strokes, taps, posted events and simulated seconds go in,
// and the HUD is judged by which objects are active, what its texts say and what the event bus and
// analytics recorded. SetUp brings a returning player to the first level and keeps the HUD
// component, so the HudTest bodies begin with level 1 running. The listeners added by StartGame
// fill hintPosts and internetPosts, and a test that compares exact contents after earlier posts
// clears the list first. Time moves only when SceneDriver steps it, so the order of steps and
// waits decides what a check sees.
class HudTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    ReturningPlayer();
    StartGame();
    hud = Get<UIIngame>("HUDCanvas");
    // A fatal failure inside SetUp makes googletest skip the test body, so the bodies can use hud
    // without checking it.
    ASSERT_NE(hud, nullptr);
  }
  void TearDown() override {
    ScreensTest::TearDown();
    // The ad service is a singleton, so a setting such as the drawn test ads would otherwise reach
    // the next test.
    platform::adview::AdViewService::Instance().Reset();
  }
  // The HUD follows the level camera, as when the game draws.
  static void FollowTheLevelCamera() {
    // The lambda captures nothing and looks the main camera up on each call, so it holds no
    // pointer to a camera that a scene change could replace. A main camera has to exist whenever
    // the canvas asks.
    engine::Canvas::SetCameraViewSource([] {
      engine::Camera* camera = engine::Camera::main();
      return engine::CanvasCameraView{camera->transform()->position(), camera->orthographicSize()};
    });
  }
  // The screen rectangle of a HUD object.
  static engine::Rect OnScreen(const std::string& path) {
    // Corners 0 and 2 lie diagonally opposite, the lower left and the upper right, so two
    // projected points are enough for an upright rectangle in screen pixels.
    auto corners = Get<engine::RectTransform>(path)->GetWorldCorners();
    const engine::Vector3 low = engine::Camera::main()->WorldToScreenPoint(corners[0]);
    const engine::Vector3 high = engine::Camera::main()->WorldToScreenPoint(corners[2]);
    return {low.x, low.y, high.x - low.x, high.y - low.y};
  }
  void SolveLevel1() {
    // A failed ASSERT leaves this helper but not the test that called it; the checks after the
    // call still run.
    const auto* solution = Solution("Level_1");
    ASSERT_NE(solution, nullptr);
    SceneDriver::Stroke(solution->points);
  }
  UIIngame* hud = nullptr;
};

// The waits bracket two delays. Next is still hidden 2.3 s after the win and there at 2.6 s; the
// loading cover still stands 1.9 s after the tap and is gone at 2.1 s.
TEST_F(HudTest, NextAppearsTwoAndAHalfSecondsAfterTheWinAndStartsTheNextLevel) {
  SolveLevel1();
  EXPECT_TRUE(Active("Ingame/Tick"));
  EXPECT_FALSE(Active("Ingame/btnHint"));
  EXPECT_FALSE(Active("Ingame/Hand"));
  SceneDriver::Seconds(2.3f);
  EXPECT_FALSE(Active("Ingame/btnNext"));
  SceneDriver::Seconds(0.3f);
  EXPECT_TRUE(Active("Ingame/btnNext"));
  EXPECT_TRUE(Active("Ingame/Fade"));
  EXPECT_TRUE(Active("Ingame/NativeAds"));

  Tap("btnNext");
  EXPECT_TRUE(Active("HUDCanvas/Loading"));
  EXPECT_FALSE(Active("Ingame/btnNext"));
  EXPECT_FALSE(Active("Ingame/Tick"));
  EXPECT_TRUE(Active("Ingame/btnHint"));
  EXPECT_EQ(Get<engine::Text>("Ingame/Title")->text(), "LEVEL 2");
  EXPECT_EQ(LevelOnScreen(), "Level_2");
  SceneDriver::Seconds(1.9f);
  EXPECT_TRUE(Active("HUDCanvas/Loading"));
  SceneDriver::Seconds(0.2f);
  EXPECT_FALSE(Active("HUDCanvas/Loading"));
}

TEST_F(HudTest, TheWinScreensNativeAdIsRequestedEachTimeItShowsAndFillsItsViews) {
  using platform::adview::AdViewService;
  auto* native = Get<NativeAds>("Ingame/NativeAds");
  // Two wins in a row show that a later win requests an ad of its own rather than reusing the
  // first one.
  for (const char* level : {"Level_1", "Level_2"}) {
    SCOPED_TRACE(level);
    // Counted before the stroke, so the difference covers this win's request and not those of
    // earlier passes.
    const int requests = AdViewService::Instance().CountCalls("AdLoader.LoadAd");
    const auto* solution = Solution(level);
    ASSERT_NE(solution, nullptr);
    SceneDriver::Stroke(solution->points);
    SceneDriver::Seconds(2.6f);
    ASSERT_TRUE(Active("Ingame/NativeAds"));
    EXPECT_EQ(AdViewService::Instance().CountCalls("AdLoader.LoadAd"), requests + 1);
    // The service has to finish its work first; the frames pumped afterwards let the game take the
    // ad over and fill the views.
    AdViewService::Instance().WaitIdle();
    SceneDriver::Pump(3);
    EXPECT_TRUE(Active("NativeAds/NativePanel"));
    ASSERT_TRUE(native->nativeAd);
    EXPECT_EQ(Get<engine::Text>("NativeAds/Headline")->text(), native->nativeAd->GetHeadlineText());
    EXPECT_EQ(Get<engine::Text>("NativeAds/Advertiser")->text(), native->nativeAd->GetAdvertiserText());
    EXPECT_EQ(Get<engine::Text>("NativeAds/CallToAction/Label")->text(), native->nativeAd->GetCallToActionText());
    EXPECT_EQ(Get<engine::RawImage>("NativeAds/Icon")->texture(), native->nativeAd->GetIconTexture());
    // Vectors compare in order, so the views must be registered in exactly this sequence as well
    // as under these names.
    EXPECT_EQ(native->nativeAd->registered(),
              (std::vector<std::string>{"icon", "image", "adChoices", "headline", "callToAction", "advertiser"}));
    Tap("btnNext");
    EXPECT_FALSE(Active("Ingame/NativeAds"));
    // Outlasts the loading cover of about two seconds, so the next pass draws on an uncovered
    // level.
    SceneDriver::Seconds(2.1f);
  }
}

// The loading cover shows the 300x250 loading ad over the screen centre and its text beside it.
TEST_F(HudTest, TheLoadingTextIsNotUnderTheLoadingAd) {
  FollowTheLevelCamera();
  auto& ads = platform::adview::AdViewService::Instance();
  ads.SetDrawTestAds(true);
  platform::adview::AdViewOverlay* overlay = platform::adview::AdViewOverlay::Ensure();
  SolveLevel1();
  SceneDriver::Seconds(2.6f);
  Press("Ingame/btnNext");  // drawn, the tall collapsible banner lies over it
  // Service work and frames alternate so that a request begun in one frame can be answered before
  // the next. Five single frames stay within the time the cover is up, which the assertion below
  // confirms.
  for (int i = 0; i < 5; ++i) {
    ads.WaitIdle();
    SceneDriver::Pump(1);
  }
  ASSERT_TRUE(Active("HUDCanvas/Loading"));
  engine::GameObject* ad = nullptr;
  // The loading ad has a fixed size, while the banner is adaptive; that difference picks its view
  // out of the list.
  for (const auto& view : ads.bannerViews()) {
    if (!view->size().adaptive) ad = overlay->ViewOf(view->id());
  }
  ASSERT_TRUE(ad && ad->activeInHierarchy()) << "the loading ad shows";
  // The overlay's world rectangle is taken as screen pixels directly, while the HUD text goes
  // through the level camera, which puts both in the same space for the overlap test.
  const engine::Rect adRect = static_cast<engine::RectTransform*>(ad->transform())->worldRect();
  const engine::Rect text = OnScreen("Loading/Text");
  EXPECT_FALSE(adRect.Overlaps(text)) << "ad from y " << adRect.y << " to " << adRect.yMax() << ", text from " << text.y
                                      << " to " << text.yMax();
}

TEST_F(HudTest, ALevelChosenWithinTheRevealDelayShowsNoNext) {
  DataManager::Instance()->GameConfig().isShowNativeWinLose = false;
  SolveLevel1();
  // One second is inside the 2.5 s reveal delay. With the three seconds after InitLevel the total
  // is 4 s, so a reveal left pending would have shown Next by the time of the checks.
  SceneDriver::Seconds(1);
  EventDispatcher::Instance()->PostEvent(EventID::InitLevel);
  SceneDriver::Seconds(3);
  EXPECT_FALSE(Active("Ingame/btnNext"));
  EXPECT_FALSE(Active("Ingame/Fade"));
  EXPECT_TRUE(Active("Ingame/btnHint"));

  SolveLevel1();  // level 2 is current now; the same stroke does not pass it
  EXPECT_EQ(LevelOnScreen(), "Level_2");
}

TEST_F(HudTest, WithoutTheRemoteSwitchTheWinShowsNoNativeAd) {
  // Changed after the game has started, so the win has to read the switch when it shows its
  // screen, not a copy taken at startup.
  DataManager::Instance()->GameConfig().isShowNativeWinLose = false;
  SolveLevel1();
  SceneDriver::Seconds(2.6f);
  EXPECT_TRUE(Active("Ingame/btnNext"));
  EXPECT_FALSE(Active("Ingame/NativeAds"));
}

TEST_F(HudTest, RewardedHintResults) {
  // One row per ad result: whether the hint button returns, whether the hint is given, and the
  // status sent to analytics.
  struct Case {
    AdEvent result;
    bool hintBack;
    bool hintPosted;
    const char* status;  // nullptr: nothing reported
  };
  const Case cases[] = {
      {AdEvent::Cancel, true, false, nullptr},
      {AdEvent::NotInternet, true, false, nullptr},
      {AdEvent::Fail, true, false, "_fail"},
      {AdEvent::Success, false, true, "_success"},
  };
  // The rows share one scene, so each pass puts back the state that the previous result changed.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.result));
    AnalyticsService::Instance().Reset();
    hintPosts.clear();
    // The flags and the button start opposite to what the callback must set: isAdShowing has to
    // fall in each row, latestAdsIsReward has to rise on Success alone, and the hidden button has
    // to come back on the other three.
    AdsManager::isAdShowing = true;
    AdsManager::latestAdsIsReward = false;
    Obj("Ingame/btnHint")->SetActive(false);
    hud->OnHintRewardResult(c.result, "hint_3");
    EXPECT_FALSE(AdsManager::isAdShowing);
    EXPECT_EQ(Obj("Ingame/btnHint")->activeSelf(), c.hintBack);
    EXPECT_EQ(hintPosts.size(), c.hintPosted ? 1u : 0u);
    EXPECT_EQ(AdsManager::latestAdsIsReward, c.hintPosted);
    if (c.status) {
      EXPECT_EQ(LastEvent("ads_reward"), (std::map<std::string, std::string>{{"AdsStatus", c.status}, {"AdsPosition", "hint_3"}}));
    } else {
      // LastEvent gives an empty map when no such event exists, and the log was reset at the top
      // of the pass, so empty means nothing was reported.
      EXPECT_TRUE(LastEvent("ads_reward").empty());
    }
  }
}

TEST_F(HudTest, InterstitialResultsReportThePlacementEitherWay) {
  struct Case {
    AdEvent result;
    const char* status;
  };
  // NotTimeToShow is reported as a failure just like Fail, while Close reports nothing;
  // isAdShowing must be cleared in all four.
  const Case cases[] = {{AdEvent::Fail, "_fail"}, {AdEvent::NotTimeToShow, "_fail"}, {AdEvent::Success, "_success"}, {AdEvent::Close, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.result));
    AnalyticsService::Instance().Reset();
    AdsManager::isAdShowing = true;
    hud->OnNextInterstitialResult(c.result, "level_2");
    EXPECT_FALSE(AdsManager::isAdShowing);
    if (c.status) {
      EXPECT_EQ(LastEvent("ads_inter"), (std::map<std::string, std::string>{{"AdsStatus", c.status}, {"AdsPosition", "level_2"}}));
    } else {
      EXPECT_TRUE(LastEvent("ads_inter").empty());
    }
  }
}

TEST_F(HudTest, TheTutorialHandTracesTheMarksAndAnEmptyListHidesIt) {
  // The first play of level 1 posted its marks: the hand follows them, starting at the first.
  SceneDriver::Seconds(1);
  ASSERT_TRUE(Active("Ingame/Hand"));
  EXPECT_EQ(EventNames().back(), "Level_1_hint");
  // A mark is shifted half a unit right and half a unit down: (1, 2) puts the hand at (1.5, 1.5),
  // and (3, 2) puts it at x 3.5.
  EventDispatcher::Instance()->PostEvent(EventID::ShowHint, PositionsData{{{1, 2}, {3, 2}}});
  engine::Transform* hand = Obj("Ingame/Hand")->transform();
  EXPECT_NEAR(hand->position().x, 1.5f, 1e-4);
  EXPECT_NEAR(hand->position().y, 1.5f, 1e-4);
  // One leg fits in 0.6 s, so the hand is at the second mark now and back at the first after
  // another 0.6 s. The tolerance is wider than above because the hand is moving.
  SceneDriver::Seconds(0.6f);
  EXPECT_NEAR(hand->position().x, 3.5f, 0.05f);
  SceneDriver::Seconds(0.6f);
  EXPECT_NEAR(hand->position().x, 1.5f, 0.05f);

  EventDispatcher::Instance()->PostEvent(EventID::ShowHint, PositionsData{});
  EXPECT_FALSE(Active("Ingame/Hand"));
  // A single mark gives no path to follow: the hand appears and still stands at x 0 + 0.5 after
  // 1.3 s.
  EventDispatcher::Instance()->PostEvent(EventID::ShowHint, PositionsData{{{0, 0}}});
  EXPECT_TRUE(Active("Ingame/Hand"));
  SceneDriver::Seconds(1.3f);
  EXPECT_NEAR(hand->position().x, 0.5f, 1e-3);
}

TEST_F(HudTest, OnTheFirstPlayOfLevelTwoTheHintIsFreeAndHidesThePointer) {
  FollowTheLevelCamera();
  SolveLevel1();
  SceneDriver::Seconds(2.6f);
  Tap("btnNext");
  SceneDriver::Seconds(2.1f);
  EventDispatcher::Instance()->PostEvent(EventID::ShowTutorial, 2);
  ASSERT_TRUE(Active("Ingame/Hand"));
  const engine::Vector3 hint = Obj("Ingame/btnHint")->transform()->position();
  const engine::Vector3 hand = Obj("Ingame/Hand")->transform()->position();
  // The pointer sits beside the button's own position, 0.6 to the right and 0.1 up, so it follows
  // the button wherever the layout puts it.
  EXPECT_NEAR(hand.x, hint.x + 0.6f, 1e-3);
  EXPECT_NEAR(hand.y, hint.y + 0.1f, 1e-3);
  // The whole hand stays on the screen while it points, back and forth.
  auto* handRect = Get<engine::RectTransform>("Ingame/Hand");
  // Fifteen samples 0.1 s apart cover the swing, since a hand that fits at rest could still leave
  // the screen at its far end.
  for (int step = 0; step < 15; ++step) {
    for (const engine::Vector3& corner : handRect->GetWorldCorners()) {
      const engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(corner);
      EXPECT_TRUE(p.x >= 0 && p.x <= 1080 && p.y >= 0 && p.y <= 1920)
          << "at " << step * 0.1f << " s: (" << p.x << ", " << p.y << ")";
    }
    SceneDriver::Seconds(0.1f);
  }
  // Earlier hints are already recorded, so the list is emptied to leave just the post of this tap.
  hintPosts.clear();
  Tap("btnHint");
  // One post without a payload: false stands for a ShowHint that carries no marks, unlike the
  // tutorial's.
  EXPECT_EQ(hintPosts, std::vector<bool>{false});
  EXPECT_FALSE(Active("Ingame/Hand"));
  EXPECT_FALSE(Active("Ingame/btnHint"));
  EXPECT_EQ(EventNames().back(), "Level_2_hint");
}

TEST_F(HudTest, LosingTheNetworkPostsOnceAndItsReturnLeavesThePopupUp) {
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  SceneDriver::Seconds(0.5f);
  // Half a second passes offline, yet the loss is posted a single time.
  EXPECT_EQ(internetPosts, std::vector<bool>{false});
  EXPECT_FALSE(Active("Draw"));
  EXPECT_TRUE(Active("PopupInternet"));
  // Retrying while still offline adds no second post and keeps the popup.
  Tap("btnRetry");
  SceneDriver::Seconds(0.5f);
  EXPECT_EQ(internetPosts, std::vector<bool>{false});
  EXPECT_TRUE(Active("PopupInternet"));

  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  SceneDriver::Seconds(0.5f);
  // Drawing comes back with the network by itself, but the popup waits for the player's Retry, and
  // true is posted only then.
  EXPECT_TRUE(Active("Draw"));
  EXPECT_TRUE(Active("PopupInternet"));
  Tap("btnRetry");
  SceneDriver::Seconds(0.5f);
  EXPECT_EQ(internetPosts, (std::vector<bool>{false, true}));
  EXPECT_FALSE(Active("PopupInternet"));
}

TEST_F(HudTest, TheLevelListButtonHidesThePencilAndAsksForTheList) {
  int posts = 0;
  EventDispatcher::Instance()->RegisterListener(EventID::ShowListLevel, EventCallback(nullptr, "probe", [&](const EventPayload&) { ++posts; }));
  // Switched on first, so that finding it off afterwards proves the tap hid it.
  Obj("Pencil")->SetActive(true);
  Tap("btnListLevel");
  EXPECT_EQ(posts, 1);
  EXPECT_FALSE(Obj("Pencil")->activeSelf());
}

TEST_F(HudTest, TapsOnButtonsDrawNoStroke) {
  const int fails = DataManager::Instance()->CurrentStage()->failCount;
  // The tutorial of level 1 may have hidden the button, and Tap needs an active object.
  Obj("Ingame/btnHint")->SetActive(true);
  Tap("btnHint");
  // A tap that also reached the drawing would be judged as a stroke and raise failCount.
  EXPECT_EQ(DataManager::Instance()->CurrentStage()->failCount, fails);
  EXPECT_FALSE(Obj("Pencil")->activeSelf());
  // A stroke that starts beside the buttons is judged as ever.
  const auto* solution = Solution("Level_1");
  ASSERT_NE(solution, nullptr);
  SceneDriver::Stroke(solution->points);
  // After the win the solved level stays on screen until Next, while the current stage has already
  // moved on to level 2.
  EXPECT_EQ(LevelOnScreen(), "Level_1");
  EXPECT_EQ(DataManager::Instance()->CurrentStage()->level, 2);
}

TEST_F(HudTest, AnEmptyCurrentStageBreaksNothing) {
  StagesAsset* set = DataManager::Instance()->StagesAsset();
  set->list.clear();
  // Cleared together with the list, so that current does not go on naming a stage the list no
  // longer holds.
  set->current = nullptr;
  EventDispatcher::Instance()->PostEvent(EventID::InitLevel);
  EXPECT_EQ(Get<engine::Text>("Ingame/Title")->text(), "LEVEL 0");
  hud->NextClick();
  hud->HintClick();
  // Gives anything the two clicks put off a chance to run; getting through it without a crash is
  // the check.
  SceneDriver::Seconds(0.5f);
}

// Uses the plain fixture because the remote value must be given to StartGame, which HudTest has
// already called by the time a body runs.
TEST_F(ScreensTest, TheRemoteHintSwitchDecidesWhetherTheHintButtonIsThereOnEveryLevel) {
  for (const auto& [value, shown] : {std::pair{"1", true}, std::pair{"0", false}}) {
    SCOPED_TRACE(std::string("is_show_hint_ingame ") + value);
    // googletest has already run SetUp once, so each pass closes the open game before starting a
    // fresh one, and the framework's own TearDown closes the last.
    TearDown();
    SetUp();
    ReturningPlayer();
    StartGame({{"is_show_hint_ingame", value}});
    // Checked right after the start, before the tutorial of level 1 hides the button for its own
    // reasons.
    EXPECT_EQ(Active("Ingame/btnHint"), shown);
    const auto* solution = Solution("Level_1");
    ASSERT_NE(solution, nullptr);
    SceneDriver::Stroke(solution->points);
    SceneDriver::Seconds(2.6f);
    Tap("btnNext");
    ASSERT_EQ(LevelOnScreen(), "Level_2");
    EXPECT_EQ(Active("Ingame/btnHint"), shown) << "the next level's start keeps to the switch";
  }
}

}  // namespace
