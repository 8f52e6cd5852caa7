/*
 * Drives the native ad components against scripted answers from the ad view service and checks
 * what their views show, which views get registered and what is reported as paid. A test builds a
 * component with Make, requests an ad by activating the object or calling RequestNative, then runs
 * Frames so that an answer has come in and been picked up before it looks at the panel. The ad
 * view and analytics services are singletons shared by the tests, so the fixture resets both on
 * the way in and on the way out. A script is set before the request it is meant to shape.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/monetization/admob_manager.h"
#include "game/monetization/native_ads.h"
#include "platform/adview/ad_views.h"
#include "platform/analytics/analytics_service.h"
#include "tests/engine/core/engine_fixture.h"

namespace {

using platform::adview::AdViewService;

class NativeAdsTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    AdViewService::Instance().Reset();
    platform::AnalyticsService::Instance().Reset();
  }
  // The engine fixture goes down before the services are reset, so whatever the teardown still
  // records in them is wiped too and can't count in the next test.
  void TearDown() override {
    EngineTest::TearDown();
    AdViewService::Instance().Reset();
    platform::AnalyticsService::Instance().Reset();
  }
  // A panel with its views under an object carrying T (inactive when `active` is false).
  template <class T>
  T* Make(bool active = true) {
    engine::GameObject* root = engine::GameObject::CreateWith<engine::RectTransform>("Native");
    // Deactivating before AddComponent keeps the component from being enabled while its view
    // fields are still unset. The caller activates the object after Make has returned.
    if (!active) root->SetActive(false);
    T* ads = root->AddComponent<T>();
    engine::GameObject* panel = engine::GameObject::CreateWith<engine::RectTransform>("Panel", root->transform());
    // The panel starts hidden, so a test that finds it active knows the component turned it on.
    panel->SetActive(false);
    ads->adNativePanel = panel;
    auto raw = [&](const char* name) { return engine::GameObject::CreateWith<engine::RectTransform>(name, panel->transform())->AddComponent<engine::RawImage>(); };
    auto text = [&](const char* name) { return engine::GameObject::CreateWith<engine::RectTransform>(name, panel->transform())->AddComponent<engine::Text>(); };
    ads->adIcon = raw("Icon");
    ads->adImage = raw("Image");
    ads->adChoices = raw("AdChoices");
    ads->adHeadline = text("Headline");
    ads->adCallToAction = text("CallToAction");
    ads->adAdvertiser = text("Advertiser");
    return ads;
  }
  // WaitIdle lets the service finish its outstanding work before each step, so the answer to an
  // earlier request is there for the frame to pick up. With several frames, work that one frame
  // starts is waited for before the next.
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      AdViewService::Instance().WaitIdle();
      engine::Engine::Step(1.0f / 60.0f);
    }
  }
  static std::vector<std::string> Registered(const platform::adview::NativeAd& ad) { return ad.registered(); }
};

TEST_F(NativeAdsTest, TheGameScreensPanelAsksWhenEnabledAndShowsTheBoundAd) {
  auto* ads = Make<NativeAds>(false);
  ads->gameObject()->SetActive(true);
  // Counted before a frame has run: activating the object is enough to send the request.
  EXPECT_EQ(AdViewService::Instance().CountCalls("AdLoader.LoadAd"), 1);
  Frames(3);
  ASSERT_TRUE(ads->nativeAd);
  // nativeLoaded is false again once the ad is bound, so it does not tell whether there is an ad;
  // nativeAd does.
  EXPECT_FALSE(ads->nativeLoaded);
  EXPECT_TRUE(ads->adNativePanel->activeSelf());
  EXPECT_EQ(ads->adHeadline->text(), ads->nativeAd->GetHeadlineText());
  EXPECT_EQ(ads->adCallToAction->text(), "Install");
  EXPECT_EQ(ads->adIcon->texture(), ads->nativeAd->GetIconTexture());
  EXPECT_EQ(ads->adImage->texture(), ads->nativeAd->GetImageTextures().front());
  // The lists are compared in order, so this also fixes the sequence in which the views are
  // registered.
  EXPECT_EQ(Registered(*ads->nativeAd),
            (std::vector<std::string>{"icon", "image", "adChoices", "headline", "callToAction", "advertiser"}));
  ads->gameObject()->SetActive(false);
  ads->gameObject()->SetActive(true);
  EXPECT_EQ(AdViewService::Instance().CountCalls("AdLoader.LoadAd"), 2) << "every enable asks anew";
}

TEST_F(NativeAdsTest, AnAdWithoutImagesBindsItsTextsAndNoImageAndFalseRegistrationsAreTriedOnce) {
  platform::adview::Script script;
  script.nativeImages = false;
  // The single refusal falls on the icon, the first view to register. Its retry comes before the
  // next view's turn, so the icon still heads the list expected below.
  script.registerFailures = 1;
  AdViewService::Instance().SetScript(script);
  auto* ads = Make<NativeAdsListLevel>();
  ads->RequestNative();
  Frames(3);
  ASSERT_TRUE(ads->nativeAd);
  EXPECT_EQ(ads->adImage->texture(), nullptr);
  EXPECT_FALSE(ads->adHeadline->text().empty());
  EXPECT_EQ(ads->adAdvertiser->text(), "Test advertiser");
  EXPECT_EQ(Registered(*ads->nativeAd), (std::vector<std::string>{"icon", "adChoices", "headline", "callToAction", "advertiser"}))
      << "the icon's refused registration was tried again, no image view";
}

TEST_F(NativeAdsTest, TwoAnswersBeforeAFrameBindOnlyTheLater) {
  auto* ads = Make<NativeAdsListLevel>();
  ads->RequestNative();
  ads->RequestNative();
  // Both answers are in before the first step, so one frame finds two results waiting. The ad with
  // id 2 expected below is the second request's.
  AdViewService::Instance().WaitIdle();
  Frames(2);
  ASSERT_TRUE(ads->nativeAd);
  EXPECT_EQ(ads->adHeadline->text(), ads->nativeAd->GetHeadlineText());
  EXPECT_EQ(ads->nativeAd->id(), 2);
  // Unlike nativeLoaded, isLoaded stays true after the ad has been bound.
  EXPECT_TRUE(ads->isLoaded);
}

TEST_F(NativeAdsTest, AListRowShowsOnlyWhenLoadedAndTheBannerIsCollapsed) {
  AdmobManager* admob = engine::GameObject::Create("AdmobManager")->AddComponent<AdmobManager>();
  auto* row = Make<NativeAdsListLevel>();
  row->ShowNative(true);
  EXPECT_FALSE(row->adNativePanel->activeSelf()) << "nothing received yet";
  // With the flag false, an ad that arrives is kept but does not open the panel. The test leaves
  // the flag alone before the next ShowNative(true), which does open it: the flag holds back the
  // showing on arrival, not an explicit call.
  admob->isCloseCollap = false;
  row->RequestNative();
  Frames(3);
  EXPECT_FALSE(row->adNativePanel->activeSelf()) << "the banner is expanded";
  row->ShowNative(true);
  EXPECT_TRUE(row->adNativePanel->activeSelf());

  platform::adview::Script empty;
  empty.fill = false;
  AdViewService::Instance().SetScript(empty);
  row->RequestNative();
  Frames(3);
  EXPECT_FALSE(row->adNativePanel->activeSelf()) << "a failed load hides the panel";
  row->ShowNative(true);
  EXPECT_TRUE(row->adNativePanel->activeSelf()) << "the ad received earlier stays";
}

TEST_F(NativeAdsTest, PaidNativeImpressionsReachAnalyticsWithTheUnitAndFormat) {
  platform::adview::Script script;
  // Revenue is scripted in millionths of the currency unit: 2500000 / 1000000 gives the 2.5
  // expected of the "value" parameter.
  script.paidMicros = 2500000;
  script.currency = "JPY";
  AdViewService::Instance().SetScript(script);
  auto* ads = Make<NativeAdsListLevel>();
  ads->NativeAdUnitId = "unit-native-set";
  ads->RequestNative();
  Frames(4);
  // Analytics works through its events on its own, so it has to be idle before they are read.
  platform::AnalyticsService::Instance().WaitIdle();
  // The checks in the loop run just for matching events. Without this count the test would also
  // pass if no impression had been reported.
  int seen = 0;
  for (auto& e : platform::AnalyticsService::Instance().events()) {
    if (e.name != "ad_impression") continue;
    ++seen;
    for (auto& p : e.parameters) {
      if (p.name == "ad_format") {
        EXPECT_EQ(std::get<std::string>(p.value), "NATIVE");
      }
      if (p.name == "ad_unit_name") {
        EXPECT_EQ(std::get<std::string>(p.value), "unit-native-set");
      }
      if (p.name == "value") {
        EXPECT_DOUBLE_EQ(std::get<double>(p.value), 2.5);
      }
      if (p.name == "currency") {
        EXPECT_EQ(std::get<std::string>(p.value), "JPY");
      }
    }
  }
  EXPECT_EQ(seen, 1);
  for (auto& c : AdViewService::Instance().calls()) {
    if (c.call == "AdLoader.LoadAd") {
      EXPECT_EQ(c.unit, "unit-native-set") << "the unit is the setting's";
    }
  }
}

// Answers arrive on the network's thread with a latency while frames run; everything the
// components touch stays on the main thread (the thread-sanitizer build checks this).
TEST_F(NativeAdsTest, AnswersFromTheNetworksThreadAreHandedToTheMainThread) {
  platform::adview::Script script;
  script.latency = std::chrono::milliseconds(1);
  AdViewService::Instance().SetScript(script);
  std::vector<NativeAdsListLevel*> rows;
  for (int i = 0; i < 6; ++i) rows.push_back(Make<NativeAdsListLevel>());
  for (int round = 0; round < 20; ++round) {
    // Six rows over 20 rounds make 120 requests. The steps below don't wait for the service as
    // Frames does, so a row may be asked again while its earlier answer is still on the way.
    for (auto* row : rows) row->RequestNative();
    engine::Engine::Step(1.0f / 60.0f);  // frames run while the answers come in
    engine::Engine::Step(1.0f / 60.0f);
  }
  // Frames waits for the last answers and binds them, so the checks below see a settled state.
  Frames(3);
  for (auto* row : rows) {
    ASSERT_TRUE(row->nativeAd);
    EXPECT_FALSE(row->nativeLoaded);
    EXPECT_EQ(row->adHeadline->text(), row->nativeAd->GetHeadlineText());
  }
}

}  // namespace
