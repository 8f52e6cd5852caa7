#pragma once
// The ad samples: how a game wires the SDK's ad arbitration. CustomAdsController is the game's
// manager (the first one is kept across scene loads), the two placeholders stand for a game's
// mediation code, QEVAdsEventController writes the in-house ad events to the console, and
// TestAdsController's buttons show an interstitial or a rewarded video inside an ad pause.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "sdk/ads/ads_interface.h"
#include "sdk/ads/qev_ad_manager.h"
#include "sdk/ads/qev_ads_store.h"

namespace samples {

class CustomAdsController : public qev::QEVAdManager {
 public:
  // The first manager started; null while there is none.
  static CustomAdsController* Instance() { return instance_.get(); }

  void OnComponentStart() override;
  bool IsRewardVideoAdsReady() override;
  bool IsInterstitialReady() override;
  bool CanShowAds(const std::string& adsName) override;
  void ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) override;
  void ShowInterstitial(std::function<void()> OnShowCompleted, std::function<void()> onAdClosed) override;

 private:
  static engine::Handle<CustomAdsController> instance_;
};

// A mediation source that is never ready and never calls back.
class PlaceholderAdsSource : public engine::Component, public qev::IAdsInterface {
 public:
  bool IsVideoRewardAdsReady() override { return false; }
  bool IsInterstitialAdsReady() override { return false; }
  void LoadRewardedVideo() override {}
  void LoadInterstitial() override {}
  void ShowVideoAds(std::function<void()>, std::function<void()>) override {}
  void ShowInterstitial(std::function<void()>) override {}
};

class SampleIronSourceAdsController : public PlaceholderAdsSource {};
class SampleMAXAdsController : public PlaceholderAdsSource {};

class QEVAdsEventController : public engine::Component {
 public:
  static void ClickAd(const qev::QEVAdsData& data);
  static void OpenAd(const qev::QEVAdsData& data);
  static void CloseAd(const qev::QEVAdsData& data);
  static void LoadAdFail(const std::exception& error);
  static void OpenAdFail(const qev::QEVAdsData& data, const std::exception& error);

  void Start() override;
  void OnDestroy() override;

 private:
  bool subscribed_ = false;
  std::uint64_t click_ = 0, open_ = 0, close_ = 0, loadFail_ = 0, openFail_ = 0;
};

class TestAdsController : public engine::Component {
 public:
  engine::Handle<engine::Text> textTime;
  // The scene's buttons bound to the two handlers.
  engine::Handle<engine::Button> btnShowInterstitial;
  engine::Handle<engine::Button> btnShowVideoAds;

  void ShowInterstitial();
  void ShowVideoAds();

  void Start() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  engine::Routine ShowTotalTimePlay();
};

}  // namespace samples
