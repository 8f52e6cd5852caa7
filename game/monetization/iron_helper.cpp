/*
 * Accepts show requests and answers them with a failure after the requested wait. The static show
 * functions start WaitThenShow on the registered instance, which polls the ready flag and then
 * hands over to ShowDoNotWait. Each way out of a show clears AdsManager::isShowCheckAOA.
 */
#include "game/monetization/iron_helper.h"

#include "engine/core/registry.h"

ENGINE_COMPONENT(IronHelper);

void IronHelper::Init(bool) { TAG = "[IRON] "; }

void IronHelper::ShowInterstitial(AdCallback onSuccess, const std::string& placementName, const std::string& itemId, float waitAvaibale) {
  IronHelper* self = instance.get();
  // Without an instance there is nothing to run the coroutine on, so the flag its end would have
  // cleared is cleared here.
  if (!self) {
    engine::Debug::LogError(TAG + "instance NULL");
    AdsManager::isShowCheckAOA = false;
    return;
  }
  self->StartCoroutine(self->WaitThenShow(false, std::move(onSuccess), placementName, itemId, waitAvaibale));
}

void IronHelper::ShowRewarded(AdCallback onSuccess, const std::string& placementName, const std::string& itemId, float waitAvaibale) {
  IronHelper* self = instance.get();
  if (!self) {
    engine::Debug::LogError(TAG + "instance NULL");
    AdsManager::isShowCheckAOA = false;
    return;
  }
  self->StartCoroutine(self->WaitThenShow(true, std::move(onSuccess), placementName, itemId, waitAvaibale));
}

// The parameters are taken by value because the coroutine outlives the caller's strings.
engine::Routine IronHelper::WaitThenShow(bool rewarded, AdCallback onSuccess, std::string, std::string, float waitAvaibale) {
  float remaining = waitAvaibale;
  // A wait of 1.0 takes four steps of 0.25 seconds; zero or a negative wait reports at once.
  while (!(rewarded ? RewardIsReady : InterIsReady) && remaining > 0) {
    remaining -= 0.25f;
    co_await engine::WaitForSeconds{0.25f};
  }
  ShowDoNotWait(onSuccess);
}

// There is no SDK behind this adapter: every show fails.
void IronHelper::ShowDoNotWait(const AdCallback& onSuccess) {
  if (!instance.get()) engine::Debug::LogError(TAG + "instance NULL");
  // Cleared before the callback, which therefore already sees the show as over.
  AdsManager::isShowCheckAOA = false;
  if (onSuccess) onSuccess(AdEvent::Fail);
}

void IronHelper::OnBannerAdLoadedEvent() {
  AdsManager::SetStatus(AdType::Banner, AdEvent::Success, "", "");
  bannerIsLoaded = true;
  engine::Debug::Log("show_ads_banner");
}
