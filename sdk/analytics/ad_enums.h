#pragma once
// The ad kinds, actions and platforms that the typed ad logs send.

namespace qev::analytics {

enum class AdType {
  interstitial = 1,
  videoReward = 2,
  banner = 3,
  interstitialReward = 4,
  native = 5,
  appOpenAd = 6,
  collapsibleBanner = 7,
  MREC = 8,
  offerWall = 9,
};

enum class AdActionType { show = 1, click = 2, view = 3 };

enum class AdPlatform { Ironsource = 1, Applovin = 2, GoogleMobileAds = 3 };

}  // namespace qev::analytics
