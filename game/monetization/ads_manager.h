#pragma once
// The ad facade: interstitials and rewarded videos through the mediation network, banners and
// the user's removal of ads. The shared flags and the entry points the screens, the adapters and the
// start-up call are declared here; the facade's behaviour comes with the ads work
// (game/monetization/ads_entry_points.cpp holds empty bodies until then).

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "game/monetization/ad_types.h"

class AdsManager : public engine::Component {
 public:
  // A full-screen interstitial was asked for; the screens' result handlers clear it.
  static inline bool isAdShowing = false;
  // The last rewarded video succeeded: the next interstitial that passes every other gate is skipped.
  static inline bool latestAdsIsReward = false;
  // The mediation network reported ready.
  static inline bool isInit = false;
  // A full-screen mediation ad was requested and has not closed: the app-open ad stays away.
  static inline bool isShowCheckAOA = false;
  // A click on a full-screen ad opens the app-open ad.
  static inline bool isClickAds = false;

  // Starts the mediation network.
  static void Init();
  // Drops the banners when the user removed ads.
  static void UpdateBannerArea();
  static void ShowInterstitial(std::function<void(AdEvent)> onSuccess, const std::string& placementName,
                               const std::string& itemId, bool userWanted = false);
  static void ShowVideoReward(std::function<void(AdEvent)> onSuccess, const std::string& placementName,
                              const std::string& itemId);
  // Readiness of the chosen network's interstitial and rewarded video (a not-ready answer may
  // also ask for a load).
  static bool InterstitialIsReady();
  static bool VideoRewaredIsReady();
  static void InterLoad();
  static void RewardLoad();
  static void SetStatus(AdType adType, AdEvent adEvent, const std::string& placementName, const std::string& itemId);
  static bool IsRemoveAds();
};
