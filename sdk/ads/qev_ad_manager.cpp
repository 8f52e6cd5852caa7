/*
 * Chooses between mediation sources and the in-house controller for each show. The show methods
 * first ask the backend which side has priority, then work through helpers that return whether an
 * ad was started, and that result drives the fallback. The sources are collected once at start and
 * resolved again from their handles on each use. The readiness queries do not contact the backend;
 * they check the sources and then the in-house controller.
 */
#include "sdk/ads/qev_ad_manager.h"

#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "sdk/ads/ad_inhouse_controller.h"
#include "sdk/ads/qev_ads.h"
#include "sdk/core/qev_client.h"

namespace qev {

namespace {

// Logging goes through the SDK client, so without one the warning is dropped.
void Warn(const std::string& text) {
  if (QEVClient* client = QEVClient::GetInstance()) client->LogWarning(text);
}

// Calling an empty std::function throws, hence the test.
void Run(const std::function<void()>& callback) {
  if (callback) callback();
}

}  // namespace

void QEVAdManager::VisitFields(engine::FieldVisitor& v) { v("adInhouseController", adInhouseController); }

void QEVAdManager::OnComponentStart() {
  // Clearing first means a repeated start rebuilds the list instead of adding each source twice.
  adOutHouseController.clear();
  for (engine::Component* component : gameObject()->GetComponentsInChildren<engine::Component>(false)) {
    // The in-house controller is an ad source too; if it were listed here, it would be tried as
    // mediation and the priority would lose its meaning.
    if (!dynamic_cast<IAdsInterface*>(component) || dynamic_cast<AdInhouseController*>(component)) continue;
    adOutHouseController.emplace_back(component);
  }
}

// Sources that have been destroyed since the start resolve to null and drop out. The order of
// collection is kept, and it decides which ready source is used first.
std::vector<IAdsInterface*> QEVAdManager::Sources() const {
  std::vector<IAdsInterface*> sources;
  for (const auto& handle : adOutHouseController) {
    if (auto* source = dynamic_cast<IAdsInterface*>(handle.get())) sources.push_back(source);
  }
  return sources;
}

bool QEVAdManager::IsRewardVideoAdsReady() {
  for (IAdsInterface* source : Sources()) {
    if (source->IsVideoRewardAdsReady()) return true;
  }
  AdInhouseController* inhouse = adInhouseController.get();
  return inhouse && inhouse->IsVideoRewardAdsReady();
}

bool QEVAdManager::IsInterstitialReady() {
  for (IAdsInterface* source : Sources()) {
    if (source->IsInterstitialAdsReady()) return true;
  }
  AdInhouseController* inhouse = adInhouseController.get();
  return inhouse && inhouse->IsInterstitialAdsReady();
}

// The base class permits any name; a derived manager can override this to refuse some.
bool QEVAdManager::CanShowAds(const std::string&) { return true; }

// Uses the first ready source and stops there. True means a show was started, not that it finished
// or earned the reward.
bool QEVAdManager::ShowVideoAdsOutHouse(const std::function<void()>& onUserEarnedReward, const std::function<void()>& onAdClosed) {
  for (IAdsInterface* source : Sources()) {
    if (!source->IsVideoRewardAdsReady()) continue;
    source->ShowVideoAds(onUserEarnedReward, onAdClosed);
    return true;
  }
  return false;
}

bool QEVAdManager::ShowVideoAdsInHouse(const std::function<void()>& onUserEarnedReward, const std::function<void()>& onAdClosed) {
  AdInhouseController* inhouse = adInhouseController.get();
  if (!inhouse || !inhouse->IsVideoRewardAdsReady()) return false;
  inhouse->ShowVideoAds(onUserEarnedReward, onAdClosed);
  return true;
}

bool QEVAdManager::ShowInterstitialOutHouse(const std::function<void()>& OnShowCompleted, const std::function<void()>& onAdClosed) {
  for (IAdsInterface* source : Sources()) {
    if (!source->IsInterstitialAdsReady()) continue;
    source->ShowInterstitial(onAdClosed);
    // OnShowCompleted runs as soon as the show call returns; the closing of the ad is reported
    // separately through onAdClosed.
    Run(OnShowCompleted);
    return true;
  }
  return false;
}

bool QEVAdManager::ShowInterstitialInHouse(const std::function<void()>& OnShowCompleted, const std::function<void()>& onAdClosed) {
  AdInhouseController* inhouse = adInhouseController.get();
  if (!inhouse || !inhouse->IsInterstitialAdsReady()) return false;
  inhouse->ShowInterstitial(onAdClosed);
  Run(OnShowCompleted);
  return true;
}

void QEVAdManager::ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) {
  // Without an in-house controller there is nothing to arbitrate, so the backend is not asked.
  if (!adInhouseController) {
    ShowVideoAdsOutHouse(onUserEarnedReward, onAdClosed);
    return;
  }
  // The backend decides per slot type, so landscape and portrait can have different priorities.
  const auto type = static_cast<std::int32_t>(AdInhouseController::IsLandScape() ? QEVAdsType::VideoAdLandscape
                                                                                 : QEVAdsType::VideoAdPortrait);
  // The answer arrives later, so the callback keeps a handle and its own copies of both callbacks.
  engine::Handle<QEVAdManager> self(this);
  QEVAds::GetAdSource(type, [self, onUserEarnedReward, onAdClosed](AdSourceType source) {
    // An answer for a manager that is gone is dropped.
    QEVAdManager* manager = self.get();
    if (!manager) return;
    // Any value other than InHouse takes the mediation-first path below, including a number with
    // no enumerator.
    if (source == AdSourceType::InHouse) {
      if (manager->ShowVideoAdsInHouse(onUserEarnedReward, onAdClosed)) return;
      // The in-house side had priority but nothing ready, so a load is requested for a later show.
      // This happens even if mediation fills in now.
      if (AdInhouseController* inhouse = manager->adInhouseController.get()) inhouse->LoadRewardedVideo();
      manager->ShowVideoAdsOutHouse(onUserEarnedReward, onAdClosed);
      return;
    }
    if (manager->ShowVideoAdsOutHouse(onUserEarnedReward, onAdClosed)) return;
    if (manager->ShowVideoAdsInHouse(onUserEarnedReward, onAdClosed)) return;
    // On this path the load is requested only after both sides failed.
    if (AdInhouseController* inhouse = manager->adInhouseController.get()) inhouse->LoadRewardedVideo();
  });
}

// Follows the same steps as ShowVideoAds, with the full-screen slot types and an extra callback
// for the start of the show.
void QEVAdManager::ShowInterstitial(std::function<void()> OnShowCompleted, std::function<void()> onAdClosed) {
  if (!adInhouseController) {
    ShowInterstitialOutHouse(OnShowCompleted, onAdClosed);
    return;
  }
  const auto type = static_cast<std::int32_t>(AdInhouseController::IsLandScape() ? QEVAdsType::AdFullLandscape
                                                                                 : QEVAdsType::AdFullPortrait);
  engine::Handle<QEVAdManager> self(this);
  QEVAds::GetAdSource(type, [self, OnShowCompleted, onAdClosed](AdSourceType source) {
    QEVAdManager* manager = self.get();
    if (!manager) return;
    if (source == AdSourceType::InHouse) {
      if (manager->ShowInterstitialInHouse(OnShowCompleted, onAdClosed)) return;
      if (AdInhouseController* inhouse = manager->adInhouseController.get()) inhouse->LoadInterstitial();
      manager->ShowInterstitialOutHouse(OnShowCompleted, onAdClosed);
      return;
    }
    // The sequence matters: each warning is logged only after that side has failed, and the load
    // is requested last.
    if (manager->ShowInterstitialOutHouse(OnShowCompleted, onAdClosed)) return;
    Warn("No Ads OutHouse");
    if (manager->ShowInterstitialInHouse(OnShowCompleted, onAdClosed)) return;
    Warn("No Ads Inhouse");
    if (AdInhouseController* inhouse = manager->adInhouseController.get()) inhouse->LoadInterstitial();
  });
}

}  // namespace qev
