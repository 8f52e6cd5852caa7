// The ad entry points that the game calls before the ad facade and the app-open ad exist. They
// do nothing yet: there is no ad network in the tree to start, no banner to drop and no app-open
// manager to register.
#include "game/monetization/ads_manager.h"

void AdsManager::Init() {}

void AdsManager::UpdateBannerArea() {}

void AdsManager::ShowInterstitial(std::function<void(AdEvent)>, const std::string&, const std::string&, bool) {}

void AdsManager::ShowVideoReward(std::function<void(AdEvent)>, const std::string&, const std::string&) {}

bool AdsManager::InterstitialIsReady() { return false; }

bool AdsManager::VideoRewaredIsReady() { return false; }

void AdsManager::InterLoad() {}

void AdsManager::RewardLoad() {}

void AdsManager::SetStatus(AdType, AdEvent, const std::string&, const std::string&) {}

bool AdsManager::IsRemoveAds() { return false; }
