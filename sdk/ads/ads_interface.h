#pragma once
// The contract of one ad source (the in-house controller, or a game's mediation code): readiness,
// load and show of rewarded videos and interstitials. Callbacks may be empty.

#include <functional>

namespace qev {

class IAdsInterface {
 public:
  virtual ~IAdsInterface() = default;
  virtual bool IsVideoRewardAdsReady() = 0;
  virtual bool IsInterstitialAdsReady() = 0;
  virtual void LoadRewardedVideo() = 0;
  virtual void LoadInterstitial() = 0;
  virtual void ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) = 0;
  virtual void ShowInterstitial(std::function<void()> onAdClosed) = 0;
};

}  // namespace qev
