// The icon, full-screen and video views: countdowns on real time, reward, close, clicks and links,
// and what they release.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render2d/render_texture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "engine/video/video_player.h"
#include "sdk/ads/qev_ads_icon.h"
#include "tests/sdk/ads/ads_fixture.h"

namespace qev::testing {
namespace {

using backend::AdsService;

// Tests start from a logged-in controller whose ad slots are ready. Link openings, click events
// and close events all go into one list, so a test can check their order as well as their number.
class ViewsTest : public AdsTest {
 protected:
  // The link opener is replaced here so that a click records its address instead of launching
  // anything. The handlers go in after login and slot loading, so the list starts with what the
  // test itself does.
  void SetUp() override {
    AdsTest::SetUp();
    controller = StartLoggedIn();
    ASSERT_TRUE(WaitForSlots(controller));
    engine::Application::SetUrlOpener([this](const std::string& url) { events.push_back("open " + url); });
    AdInhouseController::OnAdClickEvent.Add([this](const QEVAdsData& d) { events.push_back("click " + d.id); });
    AdInhouseController::OnAdCloseEvent.Add([this](const QEVAdsData& d) { events.push_back("close " + d.id); });
  }
  // Gives the first view of the type, or null when there is none. Tests rely on the null to show
  // that a closed view is really gone.
  template <class View>
  static View* Live() {
    for (View* view : engine::Object::FindObjectsOfType<View>(true)) return view;
    return nullptr;
  }
  // Goes through the button's own click list rather than calling the view's method, so the wiring
  // between button and view is tested too. A missing object or button records a failure and
  // returns, and the test carries on.
  static void Click(engine::GameObject* object) {
    auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
    if (!button) {
      ADD_FAILURE() << "no button to click";
      return;
    }
    button->onClick().Invoke();
  }
  // Picks the interactions whose act is 2. Reports reach the backend over the network, so callers
  // wait for the count with StepUntil before reading an entry.
  std::vector<backend::AdInteraction> Clicks() {
    std::vector<backend::AdInteraction> out;
    for (const auto& i : ads().Interactions()) {
      if (i.act == 2) out.push_back(i);
    }
    return out;
  }

  AdInhouseController* controller = nullptr;
  // Holds entries such as "click sample-4" or "open <address>", in the order they were raised.
  std::vector<std::string> events;
};

TEST_F(ViewsTest, TheFullScreenCloseWaitsForItsCountdownEvenWithTheGamePaused) {
  int closed = 0;
  controller->ShowInterstitial([&] { ++closed; });
  auto* view = Live<QEVInterstitialAds>();
  ASSERT_NE(view, nullptr);
  // With game time stopped, a countdown fed by scaled time would stay at 5 and the close button
  // would never appear.
  engine::Time::SetTimeScale(0);
  engine::Engine::Step(0.01f);  // first frame: the creative and the countdown start
  EXPECT_NE(view->adsImage->texture(), nullptr);
  EXPECT_EQ(view->adsImage->texture()->width(), 270);
  std::vector<std::string> texts;
  std::vector<float> fills;
  // Each pass reads the view first and then lets one second go by, so pass 0 sees "5" with a full
  // circle and pass 4 sees "1" with the close button still hidden.
  for (int second = 0; second < 5; ++second) {
    texts.push_back(view->countDownText->text());
    fills.push_back(view->countDownCircle->fillAmount());
    EXPECT_FALSE(view->closeBtn->activeSelf()) << second;
    engine::Engine::Advance(1.0f, 0.25f);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
  // The circle loses a fifth per second: at index 3, where the text is "2", the fill is 1 - 0.6 =
  // 0.4.
  for (size_t i = 0; i < fills.size(); ++i) EXPECT_NEAR(fills[i], 1.0f - 0.2f * static_cast<float>(i), 1e-5f);
  engine::Engine::Step(0.25f);
  EXPECT_TRUE(view->closeBtn->activeSelf());
  EXPECT_FALSE(view->countDownCircle->gameObject()->activeSelf());
  engine::Time::SetTimeScale(1);

  Click(view->closeBtn.get());
  // The callback and the close event are expected during the click itself, before any further
  // frame. The view object is looked for only after the next step.
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"close sample-4"}));
  engine::Engine::Step(0.1f);
  EXPECT_EQ(Live<QEVInterstitialAds>(), nullptr);
}

TEST_F(ViewsTest, TheVideoRewardsOnceWhenItsCountdownEndsAndClosingReleasesItsTarget) {
  // The count covers render targets from anywhere in the process, so the test compares with this
  // starting value and not with zero.
  const size_t targetsBefore = engine::RenderTexture::CreatedCount();
  std::vector<std::string> order;
  controller->ShowVideoAds([&] { order.push_back("reward"); }, [&] { order.push_back("closed"); });
  auto* view = Live<QEVVideoAds>();
  ASSERT_NE(view, nullptr);
  engine::Engine::Step(0.25f);
  ASSERT_NE(view->renderTexture, nullptr);
  EXPECT_EQ(engine::RenderTexture::CreatedCount(), targetsBefore + 1);
  auto* screen = view->videoPlayer->GetComponent<engine::RawImage>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->texture(), view->renderTexture);
  EXPECT_EQ(view->countDownText->text(), "15");
  EXPECT_FALSE(view->installBtn->activeSelf());
  // The countdown starts in the first step above, so 14 more seconds leave 15 - 14 = 1 on the
  // text, with no reward yet and both buttons still hidden.
  engine::Engine::Advance(14.0f, 0.25f);
  EXPECT_TRUE(order.empty());
  EXPECT_TRUE(view->videoPlayer->isPlaying());
  EXPECT_GT(view->videoPlayer->frame(), 0);
  EXPECT_EQ(view->countDownText->text(), "1");
  EXPECT_FALSE(view->closeBtn->activeSelf());
  engine::Engine::Advance(1.0f, 0.25f);
  EXPECT_EQ(order, (std::vector<std::string>{"reward"}));
  EXPECT_TRUE(view->closeBtn->activeSelf());
  EXPECT_TRUE(view->installBtn->activeSelf());
  // Staying on the finished view for twenty more seconds must not pay the reward again.
  engine::Engine::Advance(20.0f, 0.25f);
  EXPECT_EQ(order, (std::vector<std::string>{"reward"}));

  Click(view->closeBtn.get());
  EXPECT_EQ(order, (std::vector<std::string>{"reward", "closed"}));
  EXPECT_EQ(events, (std::vector<std::string>{"close sample-6"}));
  // No frame has run since the click, so closing has to release the target itself and not leave it
  // to the later destruction of the object.
  EXPECT_EQ(engine::RenderTexture::CreatedCount(), targetsBefore);
  engine::Engine::Step(0.1f);
  EXPECT_EQ(Live<QEVVideoAds>(), nullptr);
}

TEST_F(ViewsTest, AViewDestroyedWithoutClosingReleasesItsTarget) {
  const size_t targetsBefore = engine::RenderTexture::CreatedCount();
  controller->ShowVideoAds(nullptr, nullptr);
  engine::Engine::Step(0.25f);
  EXPECT_EQ(engine::RenderTexture::CreatedCount(), targetsBefore + 1);
  auto* view = Live<QEVVideoAds>();
  ASSERT_NE(view, nullptr);
  // Destroys the object directly, with no close click, so the release has to come from the view's
  // destruction.
  engine::Object::Destroy(view->gameObject());
  engine::Engine::Step(0.1f);
  EXPECT_EQ(engine::RenderTexture::CreatedCount(), targetsBefore);
}

TEST_F(ViewsTest, AVideoWithoutItsFileStillCountsDownAndRewards) {
  std::filesystem::remove(Folder() + "/video_portrait.mp4");
  QEVAdsData data("gone", QEVAdsType::VideoAdPortrait, "video_portrait.mp4", "https://example.com", Folder() + "/video_portrait.mp4");
  int rewards = 0;
  // Spawning from the template hands the view exactly this data, whatever ad the controller would
  // have picked. The file is already deleted, so no render target is made and nothing plays, yet
  // the reward still comes once.
  QEVVideoAds* view = controller->verticalVideoAdsTemplate->Spawn(data, [&] { ++rewards; }, nullptr);
  engine::Engine::Advance(15.5f, 0.25f);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(view->renderTexture, nullptr);
  EXPECT_FALSE(view->videoPlayer->isPlaying());
}

TEST_F(ViewsTest, ClicksReportAndOpenOnlyWebOrStoreLinks) {
  controller->ShowInterstitial(nullptr);
  auto* view = Live<QEVInterstitialAds>();
  ASSERT_NE(view, nullptr);
  engine::Engine::Step(0.1f);
  events.clear();
  Click(view->adsImage->gameObject());
  // The click event comes before the link opens.
  EXPECT_EQ(events, (std::vector<std::string>{"click sample-4", "open https://play.google.com/store/apps/details?id=com.oneline.sample4"}));
  ASSERT_TRUE(StepUntil([&] { return Clicks().size() == 1; }));
  EXPECT_EQ(Clicks()[0].campId, "sample-4");
  EXPECT_EQ(Clicks()[0].type, 4);

  struct Case {
    const char* link;
    bool opened;
  };
  // Web addresses and the two store schemes open; script, file and intent links and an empty link
  // do not.
  for (const Case& c : std::vector<Case>{{"market://details?id=com.x", true},
                                         {"itms-apps://apps.apple.com/app/id1", true},
                                         {"http://example.com/x", true},
                                         {"javascript:alert(1)", false},
                                         {"file:///etc/passwd", false},
                                         {"intent://scan/#Intent;end", false},
                                         {"", false}}) {
    SCOPED_TRACE(c.link);
    events.clear();
    engine::LogCapture log;
    // The link is read when the click happens, so changing the data of the live view is enough and
    // no new view is needed per case.
    view->adsData->urlRedirect = c.link;
    // Earlier cases have already left reports at the backend, so this click is recognised by the
    // count growing by one.
    const size_t clicks = Clicks().size();
    view->OnClickAds();
    // An opened link gives two entries, click and open. A refused one gives the click alone, plus
    // the warning checked below.
    EXPECT_EQ(events.size(), c.opened ? 2u : 1u);
    EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "Ad link not opened"), !c.opened);
    // The click report goes out either way.
    ASSERT_TRUE(StepUntil([&] { return Clicks().size() == clicks + 1; }));
  }
}

TEST_F(ViewsTest, TheIconFillsAfterItsDelayAndItsClickRaisesNoEvent) {
  engine::GameObject* root = engine::GameObject::Create("Icon");
  // The component sits on the root and hides only this child, so the root stays active while the
  // delay runs.
  engine::GameObject* background = engine::GameObject::Create("Background", root->transform());
  engine::GameObject* picture = engine::GameObject::Create("Picture", background->transform());
  picture->AddComponent<engine::RawImage>();
  picture->AddComponent<engine::Button>();
  auto* icon = root->AddComponent<QEVAdsIcon>();
  icon->adsImage = picture->GetComponent<engine::RawImage>();
  icon->iconBackground = background;
  icon->delay = 3;
  engine::Time::SetTimeScale(0);
  engine::Engine::Step(0.1f);
  EXPECT_FALSE(background->activeSelf());
  // The delay is 3 seconds: 0.1 + 2.5 = 2.6 is still too early, and the next half second brings it
  // to 3.1.
  engine::Engine::Advance(2.5f, 0.25f);
  EXPECT_FALSE(background->activeSelf());
  engine::Engine::Advance(0.5f, 0.25f);
  engine::Time::SetTimeScale(1);
  ASSERT_TRUE(background->activeSelf());
  ASSERT_NE(icon->adsImage->texture(), nullptr);
  EXPECT_EQ(icon->adsImage->texture()->width(), 128);
  // Showing the icon is reported as act 1 before anything is clicked.
  ASSERT_TRUE(StepUntil([&] { return !ads().Interactions().empty(); }));
  EXPECT_EQ(ads().Interactions()[0].act, 1);
  EXPECT_EQ(ads().Interactions()[0].type, 1);

  events.clear();
  Click(picture);
  // The link opens without a click event in front of it, unlike the full-screen view, though the
  // backend still gets the click report.
  EXPECT_EQ(events, (std::vector<std::string>{"open https://play.google.com/store/apps/details?id=com.oneline.sample1"}));
  ASSERT_TRUE(StepUntil([&] { return Clicks().size() == 1; }));

  // Destroying the icon lets go of its picture.
  std::weak_ptr<engine::Texture> texture = icon->adsImage->texture();
  // The weak pointer does not keep the texture alive, so its expiry shows that no owner is left.
  engine::Object::Destroy(root);
  engine::Engine::Step(0.1f);
  EXPECT_TRUE(texture.expired());
}

TEST_F(ViewsTest, AViewOutlivingItsControllerStillReportsAndRaises) {
  controller->ShowInterstitial(nullptr);
  auto* view = Live<QEVInterstitialAds>();
  ASSERT_NE(view, nullptr);
  // Set before the first frame, because the countdown starts there. The 1.5 seconds below are then
  // enough to bring up the close button.
  view->waitTime = 1;
  engine::Engine::Step(0.1f);
  engine::Object::Destroy(controller->gameObject());
  engine::Engine::Advance(1.5f, 0.25f);
  ASSERT_EQ(AdInhouseController::Instance(), nullptr);
  events.clear();
  view->OnClickAds();
  Click(view->closeBtn.get());
  // Only the first and last entries are checked, since the link opening falls between them.
  EXPECT_EQ(events[0], "click sample-4");
  EXPECT_EQ(events.back(), "close sample-4");
  ASSERT_TRUE(StepUntil([&] { return Clicks().size() == 1; }));
}

}  // namespace
}  // namespace qev::testing
