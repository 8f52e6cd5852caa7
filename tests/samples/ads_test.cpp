// The in-house ad samples: the kept manager, the rewarded video and interstitial buttons inside an
// ad pause, the console lines of the in-house ad events, and their handlers going with the scene.

#include <cstdlib>
#include <string>

#include "backend/ads_service.h"
#include "samples/adinhouse/custom_ads_controller.h"
#include "sdk/ads/ad_inhouse_controller.h"
#include "sdk/ads/qev_ads_type.h"
#include "tests/samples/samples_fixture.h"

namespace samples::testing {
namespace {

using qev::AdInhouseController;

class AdSamplesTest : public SamplesTest {
 protected:
  // The ad scene after the login, with every in-house slot loaded.
  void OpenWithAdsLoaded() {
    Open("SampleAdsScene");
    // Asks for the controller anew on every poll and tests it for null before reading its store,
    // since it may not exist yet. The wait ends when the interstitial and the video are both
    // there.
    ASSERT_TRUE(StepUntil([] {
      AdInhouseController* c = AdInhouseController::Instance();
      return c && c->adsStore.GetInterstitialAd() && c->adsStore.GetVideoAd();
    }));
    ASSERT_TRUE(Settle());
  }
};

TEST_F(AdSamplesTest, RewardedVideoRewardsAfterItsCountdownAndClosesInsideTheAdPause) {
  OpenWithAdsLoaded();
  Press("btnShowVideoAds");
  ASSERT_TRUE(StepUntil([] { return Wrote("Opened Ad: {\"id\":"); }));
  EXPECT_FALSE(Wrote("User nhan thuong"));
  // Runs past the countdown. The reward is given while the ad is still open, and the closing lines
  // appear only after Close is pressed.
  StepFor(15.5f);
  EXPECT_TRUE(Wrote("User nhan thuong"));
  EXPECT_FALSE(Wrote("Video Ad closed"));
  Press("Close");
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(Wrote("Video Ad closed"));
  EXPECT_TRUE(Wrote("Close Ad: {\"id\":"));
}

TEST_F(AdSamplesTest, InterstitialWritesItsCloseLineAndThePlayTime) {
  OpenWithAdsLoaded();
  Press("btnShowInterstitial");
  ASSERT_TRUE(StepUntil([] { return Wrote("Opened Ad: "); }));
  StepFor(5.5f);
  Press("Close");
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(Wrote("Ad Interstitial closed"));
  EXPECT_TRUE(Wrote("CurrentTime: "));
  // The play time is on screen too, refreshed every second.
  const int shown = std::stoi(TextOf("TextTime"));
  EXPECT_GT(shown, 0);
  // The label is refreshed once a second, so it may be one second behind the client's own count.
  EXPECT_LE(std::abs(shown - qev::QEVClient::GetInstance()->GetTotalTimePlay()), 1);
}

TEST_F(AdSamplesTest, WithNothingCachedAndMediationFirstTheButtonsShowNothing) {
  // Campaigns and sources are changed before the scene opens, so its first requests already find
  // nothing to cache.
  for (int type = 0; type < 16; ++type) {
    standIn.ads().SetCampaign(type, std::nullopt);
    standIn.ads().SetAdSource(type, "1");
  }
  Open("SampleAdsScene");
  Press("btnShowInterstitial");
  Press("btnShowVideoAds");
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(Wrote("Ad Interstitial completed"));
  EXPECT_FALSE(Wrote("Opened Ad"));
}

TEST_F(AdSamplesTest, TheFirstManagerIsKeptAndTheEventHandlersGoWithTheScene) {
  Open("SampleAdsScene");
  CustomAdsController* first = CustomAdsController::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->adOutHouseController.size(), 2u);
  // The event is static and outlives the scene, so its handlers have to be removed when the scene
  // goes. The count runs 1, 0, 1 over leaving and coming back; handlers left behind would make it
  // 2.
  EXPECT_EQ(AdInhouseController::OnAdOpenedEvent.size(), 1u);

  Press("btnBack");
  engine::Engine::Step(1.0f / 60);
  EXPECT_EQ(AdInhouseController::OnAdOpenedEvent.size(), 0u);
  EXPECT_EQ(AdInhouseController::OnAdOpenFailEvent.size(), 0u);
  EXPECT_EQ(CustomAdsController::Instance(), first);

  Press("btnAdsInhouse");
  engine::Engine::Step(1.0f / 60);
  engine::Engine::Step(1.0f / 60);
  // Opening the scene again must not replace the first manager or add another, so the pointer is
  // the same and one object of each type is found.
  EXPECT_EQ(CustomAdsController::Instance(), first);
  EXPECT_EQ(engine::Object::FindObjectsOfType<CustomAdsController>(false).size(), 1u);
  EXPECT_EQ(engine::Object::FindObjectsOfType<AdInhouseController>(false).size(), 1u);
  EXPECT_EQ(AdInhouseController::OnAdOpenedEvent.size(), 1u);
}

TEST_F(AdSamplesTest, EventLinesNameTheAd) {
  const qev::QEVAdsData data("c1", qev::QEVAdsType::AdFullPortrait, "full.png", "https://example.org", "/tmp/full.png");
  QEVAdsEventController::ClickAd(data);
  EXPECT_TRUE(Wrote(R"(Click Ad: {"id":"c1","type":)"));
  // The line joins the ad's file name with the text of the exception.
  QEVAdsEventController::OpenAdFail(data, std::runtime_error("no file"));
  EXPECT_TRUE(Wrote("Open Ad full.png fail: no file"));
  // A failed load has no ad to name, so only the exception's text is written.
  QEVAdsEventController::LoadAdFail(std::runtime_error("nothing to show"));
  EXPECT_TRUE(Wrote("nothing to show"));
}

}  // namespace
}  // namespace samples::testing
