#pragma once
// What both banners ask before a request or a show: the remote banner switch is on and the user
// has not removed ads.

#include "game/core/data_manager.h"
#include "game/monetization/ads_manager.h"

namespace banner_ads {

// The remote switch (its built-in default without a data manager) and the removed-ads flag.
inline bool BannersAllowed() {
  DataManager* data = DataManager::Existing();
  const bool remoteOn = data ? data->GameConfig().isShowBanner : GameConfig{}.isShowBanner;
  return remoteOn && !AdsManager::IsRemoveAds();
}

}  // namespace banner_ads
