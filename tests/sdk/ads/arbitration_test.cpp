// Arbitration between mediation sources and the in-house controller, in both source orders.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "sdk/ads/qev_ad_manager.h"
#include "tests/sdk/ads/ads_fixture.h"

namespace qev::testing {
namespace {

using backend::AdsService;

// A mediation source whose readiness the test sets; it records what it was told.
class FakeSource : public engine::Component, public IAdsInterface {
 public:
  bool videoReady = false;
  bool interstitialReady = false;
  std::vector<std::string> calls;

  bool IsVideoRewardAdsReady() override { return videoReady; }
  bool IsInterstitialAdsReady() override { return interstitialReady; }
  void LoadRewardedVideo() override { calls.push_back("load video"); }
  void LoadInterstitial() override { calls.push_back("load interstitial"); }
  // Both callbacks run before this returns, reward ahead of closed, and either may be empty. Tests
  // rely on that order when they compare the outcome.
  void ShowVideoAds(std::function<void()> reward, std::function<void()> closed) override {
    calls.push_back("show video");
    if (reward) reward();
    if (closed) closed();
  }
  void ShowInterstitial(std::function<void()> closed) override {
    calls.push_back("show interstitial");
    if (closed) closed();
  }
};

// Adds nothing, so what the tests observe is the behaviour of QEVAdManager itself.
class TestManager : public QEVAdManager {};

class ArbitrationTest : public AdsTest {
 protected:
  // Builds First, Off and Second under one root in that order, since the order of the children is
  // what the source list is checked against. A failed ASSERT leaves this function but not the test
  // that called it.
  void Build(bool withInhouse = true) {
    MakeClient();
    client->logRuntime = true;
    engine::GameObject* root = engine::GameObject::Create("Ads");
    manager = root->AddComponent<TestManager>();
    first = engine::GameObject::Create("First", root->transform())->AddComponent<FakeSource>();
    engine::GameObject* off = engine::GameObject::Create("Off", root->transform());
    hidden = off->AddComponent<FakeSource>();
    // The component stays on the object, so this source differs from its siblings just by being
    // inactive.
    off->SetActive(false);
    second = engine::GameObject::Create("Second", root->transform())->AddComponent<FakeSource>();
    if (withInhouse) {
      inhouse = MakeController();
      // A controller under the manager is not a mediation source.
      inhouse->transform()->SetParent(root->transform(), false);
      manager->adInhouseController = inhouse;
    }
    ASSERT_TRUE(LogIn(client));
    if (withInhouse) {
      // Tests with an in-house controller start with the icon, interstitial and video slots
      // filled, and empty a slot themselves where they need it empty.
      ASSERT_TRUE(WaitForSlots(inhouse));
    }
  }
  // Shows one ad and returns the callbacks in the order they came. The manager asks the backend
  // for the source order first, so the count is taken before the call and the wait is for a higher
  // one. Without an in-house controller no such request is made and this wait would fail.
  std::vector<std::string> Run(bool video) {
    outcome.clear();
    const size_t asked = Requests(AdsService::kAdSourcePath);
    if (video) {
      // The callbacks write to a member through this, so one that arrives after the function has
      // returned still has a valid target.
      manager->ShowVideoAds([this] { outcome.push_back("reward"); }, [this] { outcome.push_back("closed"); });
    } else {
      manager->ShowInterstitial([this] { outcome.push_back("completed"); }, [this] { outcome.push_back("closed"); });
    }
    EXPECT_TRUE(StepUntil([&] { return Requests(AdsService::kAdSourcePath) > asked; }));
    EXPECT_TRUE(Settle());
    return outcome;
  }
  // Matches by prefix, so a suffix on a spawned view's name does no harm. Templates bear the same
  // names and must stay out of the count: two FullScreenAd templates and one shown view would make
  // 3 where a test expects 1.
  static size_t ViewsOf(const char* name) {
    size_t n = 0;
    for (auto* go : engine::World::objects()) n += (go && !go->destroying() && !go->isAsset() && go->name().starts_with(name)) ? 1 : 0;
    return n;
  }

  TestManager* manager = nullptr;
  FakeSource* first = nullptr;
  FakeSource* hidden = nullptr;
  FakeSource* second = nullptr;
  AdInhouseController* inhouse = nullptr;
  std::vector<std::string> outcome;
};

TEST_F(ArbitrationTest, SourcesAreTheActiveMediationComponentsInHierarchyOrder) {
  Build();
  // Three sources sit under the root but two are listed: the inactive one is left out, and so is
  // the in-house controller.
  ASSERT_EQ(manager->adOutHouseController.size(), 2u);
  EXPECT_EQ(manager->adOutHouseController[0].get(), first);
  EXPECT_EQ(manager->adOutHouseController[1].get(), second);
  EXPECT_TRUE(manager->IsRewardVideoAdsReady());  // the in-house video is cached
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  // The video is still cached, yet the in-house side does not count as ready without a network. A
  // mediation source answers for itself, so setting its flag is enough to turn the result around.
  EXPECT_FALSE(manager->IsRewardVideoAdsReady());
  second->videoReady = true;
  EXPECT_TRUE(manager->IsRewardVideoAdsReady());
}

TEST_F(ArbitrationTest, VideoInBothSourceOrders) {
  Build();
  struct Case {
    const char* source;
    bool mediationReady;
    bool inhouseCached;
    const char* shown;  // "first", "second", "inhouse" or ""
  };
  // Source 0 tries the in-house side first; 1 and 2 try mediation first. The other side is the
  // fallback: with 0, mediation ready and an empty cache, the in-house side has nothing and the
  // second source shows.
  const std::vector<Case> cases = {
      {"0", true, true, "inhouse"}, {"0", true, false, "second"}, {"0", false, false, ""},
      {"1", true, true, "second"},  {"1", false, true, "inhouse"}, {"1", false, false, ""},
      {"2", false, true, "inhouse"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("source ") + c.source + (c.mediationReady ? ", mediation ready" : "") + (c.inhouseCached ? ", in-house cached" : ""));
    ads().SetAdSource(6, c.source);
    second->calls.clear();
    second->videoReady = c.mediationReady;
    if (c.inhouseCached) {
      // An earlier case may have used up the cached video, so this waits for the reload that
      // followed it.
      ASSERT_TRUE(StepUntil([&] { return inhouse->IsVideoRewardAdsReady(); }));
    } else {
      inhouse->adsStore.ResetAds(QEVAdsType::VideoAdPortrait);
    }
    // Views of earlier cases may still be open, so the check below uses the difference and not the
    // total.
    const size_t views = ViewsOf("VideoAd");
    const size_t loads = Requests(AdsService::kLoadPath);
    const auto result = Run(true);
    const std::string shown = c.shown;
    EXPECT_EQ(!second->calls.empty(), shown == "second");
    EXPECT_EQ(ViewsOf("VideoAd") - views, shown == "inhouse" ? 1u : 0u);
    if (shown == "second") {
      EXPECT_EQ(result, (std::vector<std::string>{"reward", "closed"}));
    }
    if (shown.empty()) {
      EXPECT_TRUE(result.empty());
    }
    // The in-house side loads after its own show and whenever it was asked but had nothing.
    const bool mediationFirstShown = shown == "second" && std::string(c.source) != "0";
    // The count stays the same in one case, source 1 with mediation ready, where the in-house side
    // is never asked. With source 0 and an empty cache the second source shows too, but the
    // in-house side was asked first and therefore loads.
    EXPECT_EQ(Requests(AdsService::kLoadPath) > loads, !mediationFirstShown);
    EXPECT_TRUE(first->calls.empty());
    EXPECT_TRUE(hidden->calls.empty());
  }
}

TEST_F(ArbitrationTest, InterstitialWarnsWhenNeitherSideHasAnAd) {
  Build();
  ads().SetAdSource(4, "1");
  inhouse->adsStore.ResetAds(QEVAdsType::AdFullPortrait);
  // Without a campaign the load that follows the failed show brings nothing, so the slot stays
  // empty.
  ads().SetCampaign(4, std::nullopt);
  engine::LogCapture log;
  const size_t loads = Requests(AdsService::kLoadPath);
  EXPECT_TRUE(Run(false).empty());
  const auto lines = log.Lines();
  std::vector<std::string> warnings;
  for (const auto& line : lines) {
    if (line.level == engine::LogLevel::Warning) warnings.push_back(line.text);
  }
  // The order of the warnings follows source 1: mediation is tried first, then the in-house side.
  EXPECT_EQ(warnings, (std::vector<std::string>{"No Ads OutHouse", "No Ads Inhouse"}));
  EXPECT_EQ(Requests(AdsService::kLoadPath), loads + 1);

  // In-house first with a cached ad: the view is spawned, then the show counts as completed.
  ads().SetAdSource(4, "0");
  ads().SetCampaign(4, ads().SampleCampaign(4));
  inhouse->LoadInterstitial();
  ASSERT_TRUE(StepUntil([&] { return inhouse->IsInterstitialAdsReady(); }));
  // The closed callback is missing because the spawned view is still open when the outcome is
  // read.
  EXPECT_EQ(Run(false), (std::vector<std::string>{"completed"}));
  EXPECT_EQ(ViewsOf("FullScreenAd"), 1u);
}

TEST_F(ArbitrationTest, WithoutAnInhouseControllerOnlyMediationIsTried) {
  Build(false);
  second->interstitialReady = true;
  const size_t asked = Requests(AdsService::kAdSourcePath);
  manager->ShowInterstitial([this] { outcome.push_back("completed"); }, [this] { outcome.push_back("closed"); });
  // The fake source calls back at once and no source order is fetched, so the outcome is complete
  // without a single engine step. The closed callback comes before the completed one.
  EXPECT_EQ(outcome, (std::vector<std::string>{"closed", "completed"}));
  // Gives a request that should not exist time to reach the backend before the counts are
  // compared.
  StepFor(0.2f);
  EXPECT_EQ(Requests(AdsService::kAdSourcePath), asked);
  EXPECT_EQ(Requests(AdsService::kLoadPath), 0u);
}

}  // namespace
}  // namespace qev::testing
