// The ad entry points that the game calls before the ad facade and the app-open ad exist. They
// do nothing yet: there is no ad network in the tree to start, no banner to drop and no app-open
// manager to register.
#include "game/monetization/ads_manager.h"
#include "game/monetization/app_open_ad_manager.h"

void AdsManager::Init() {}

void AdsManager::UpdateBannerArea() {}

AppOpenAdManager* AppOpenAdManager::Instance() { return nullptr; }

void AppOpenAdManager::ShowAdIfAvailable(std::function<void()>) {}
