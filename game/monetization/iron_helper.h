#pragma once
// The adapter for the ironSource network: a stub that calls no SDK. Its ready flags are never set,
// so a show waits the whole wait and then reports Fail.

#include <string>

#include "engine/core/routine.h"
#include "game/monetization/ads_base.h"

class IronHelper : public AdsBase<IronHelper> {
 public:
  bool bannerIsLoaded = false;

  static void Init(bool isDebug);
  static void ShowInterstitial(AdCallback onSuccess, const std::string& placementName, const std::string& itemId, float waitAvaibale);
  static void ShowRewarded(AdCallback onSuccess, const std::string& placementName, const std::string& itemId, float waitAvaibale);

  void RewardInit() override {}
  void RewardLoad() override {}
  void RewardOnReady() override {}
  void InterInit() override {}
  void InterLoad() override {}
  void InterOnReady() override {}
  void InitBanner() override {}
  void LoadBanner() override {}

  void OnBannerAdLoadedEvent();

 private:
  engine::Routine WaitThenShow(bool rewarded, AdCallback onSuccess, std::string placementName, std::string itemId, float waitAvaibale);
  static void ShowDoNotWait(const AdCallback& onSuccess);
};
