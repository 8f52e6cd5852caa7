/*
 * Stores the ad-removal flag and refreshes the banner area on change.
 */
#include "game/core/game_data.h"

#include "game/monetization/ads_manager.h"

void UserData::SetIsRemovedAds(bool value) {
  if (value == _isRemovedAds) return;
  _isRemovedAds = value;
  AdsManager::UpdateBannerArea();
}
