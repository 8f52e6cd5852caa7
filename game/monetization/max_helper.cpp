/*
 * Drives rewarded, interstitial and banner ads through the mediation SDK. Init hooks the ready
 * event and starts the SDK; OnSdkReady then brings up the ad formats and the revenue tracker one
 * after another. Listen carries SDK events to the main thread, where the handlers update the ready
 * flags and the state kept by the base class. A show waits for its ready flag up to a limit, asks
 * the SDK once more, and either shows the ad or reports NotAvailable and starts a new load. Paid
 * events of all three formats meet in OnAdRevenuePaidEvent.
 */
#include "game/monetization/max_helper.h"

#include <exception>

#include "engine/core/application.h"
#include "engine/core/prefs.h"
#include "engine/core/registry.h"
#include "game/monetization/adjust_manager.h"
#include "game/monetization/admob_manager.h"
#include "game/monetization/analytics_payloads.h"
#include "game/monetization/firebase_manager.h"

ENGINE_COMPONENT(MaxHelper);

namespace {

using platform::MediationAdFormat;
using platform::MediationEvent;

platform::MediationSdk& Sdk() { return platform::Mediation(); }

// Copies the SDK's record into the game's own type, so the revenue code that receives it does not
// depend on the SDK.
MaxAdInfo ToMaxAdInfo(const platform::MediationAdInfo& info) {
  MaxAdInfo out;
  out.NetworkName = info.networkName;
  out.AdUnitIdentifier = info.adUnitIdentifier;
  out.AdFormat = info.adFormat;
  out.Revenue = info.revenue;
  out.Placement = info.placement;
  return out;
}

std::string ErrorText(const platform::MediationErrorInfo& error) {
  return "ErrorInfo(code: " + std::to_string(error.code) + ", message: " + error.message + ")";
}

template <class Payload>
void LogLoadStatus(bool success) {
  // Works for payload types that have an AdsStatus member; the rewarded and the interstitial load
  // records share it.
  Payload payload;
  payload.AdsStatus = success ? STATUS_RESULT::_success : STATUS_RESULT::_fail;
  FirebaseManager::LogEvent(payload);
}

}  // namespace

// ---- start-up ----

bool MaxHelper::Init(bool) {
  // Set before the instance check, so that its error line already carries the tag.
  TAG = "[MAX] ";
  MaxHelper* self = instance.get();
  if (!self) {
    engine::Debug::LogError(TAG + "instance NULL");
    return false;
  }
  // A standard exception thrown during start-up is logged and turned into a false result instead
  // of reaching the caller.
  try {
    // The identifiers themselves stay out of the log.
    engine::Application::RequestAdvertisingIdentifier([](const std::string& advertisingId, bool trackingEnabled, const std::string& error) {
      engine::Debug::Log(std::string("[MAX]: advertisingId ") + (advertisingId.empty() ? "not obtained" : "obtained") + " " +
                         TrueFalse(trackingEnabled) + " " + error);
    });
    // Keeps a repeated Init from adding a second listener. The flag is set after the listener is
    // in place, so if adding it throws, the next Init tries again.
    if (!readyListenerAdded_) {
      engine::Handle<MaxHelper> handle(self);
      // Registered before InitializeSdk, so the ready event cannot slip by unheard.
      Sdk().AddSdkInitializedListener([handle] {
        auto ready = [handle] {
          if (MaxHelper* live = handle.get()) live->OnSdkReady();
        };
        // Already on the main thread the handler runs directly; from another thread it is queued,
        // because it starts coroutines and touches game state.
        if (engine::MainThread::IsMainThread()) ready();
        else engine::MainThread::Post(ready);
      });
      readyListenerAdded_ = true;
    }
    Sdk().SetSdkKey(self->sdkKey);
    Sdk().InitializeSdk();
    engine::Debug::Log(TAG + "Init: " + " - UserId: " + (engine::SystemInfo::deviceUniqueIdentifier().empty() ? "none" : "obtained"));
    // True means that the start was requested. The SDK counts as ready only when OnSdkReady sets
    // isInit.
    return true;
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("[MAX]: Init: ") + e.what());
    return false;
  }
}

void MaxHelper::OnSdkReady() {
  // A second ready event must not pass: it would run RewardInit and InterInit again, adding their
  // listeners twice, and one paid event could then be reported twice.
  if (isInit) return;
  isInit = true;
  AdsManager::isInit = true;
  // Each delay has its own coroutine and counts from the ready event, not from the step before:
  // rewarded ads at 1 second, Adjust at 2, the banner at 3 and interstitials at 4. This spreads
  // the start-up work over several frames.
  StartCoroutine(RunWithDelay([this] { RewardInit(); }, 1.0f));
  StartCoroutine(RunWithDelay([] { AdjustManager::Init(); }, 2.0f));
  StartCoroutine(RunWithDelay(
      [] {
        const GameConfig* config = Config();
        // Checked when the 3 seconds are over, so remote settings that arrived in the meantime
        // count. With the key absent and showIntro true, or no config at all, no banner is
        // requested here; with the key present the intro setting does not matter.
        if (!engine::Prefs::HasKey("FistOpen") && (!config || config->showIntro)) return;  // the banner waits for the intro
        if (AdmobManager* admob = AdmobManager::Instance()) {
          // Must precede the call: AdmobManager::LoadBannerAd sends no request while isCloseCollap
          // is false.
          admob->isCloseCollap = true;
          admob->LoadBannerAd();
        }
      },
      3.0f));
  StartCoroutine(RunWithDelay([this] { InterInit(); }, 4.0f));
}

// The action is held by value in the coroutine, so it is still there when the delay ends.
engine::Routine MaxHelper::RunWithDelay(std::function<void()> action, float delay) {
  co_await engine::WaitForSeconds{delay};
  action();
}

// Adds a listener on each call and offers no way to remove it, so the functions that use it are
// meant to run once per SDK start.
void MaxHelper::Listen(MediationAdFormat format, MediationEvent event, EventHandler handler) {
  engine::Handle<MaxHelper> self(this);
  Sdk().AddListener(format, event, [self, handler](const platform::MediationEventArgs& args) {
    // The event arguments are copied, since the reference may no longer be valid when a queued
    // call runs. The handle drops the event if the component is gone by then.
    auto run = [self, handler, args] {
      if (MaxHelper* live = self.get()) (live->*handler)(args);
    };
    if (engine::MainThread::IsMainThread()) run();
    else engine::MainThread::Post(run);
  });
}

// ---- rewarded videos ----

void MaxHelper::RewardInit() {
  // The handlers are registered before the RewardLoad at the end, so the outcome of the very first
  // load is heard.
  Listen(MediationAdFormat::Rewarded, MediationEvent::Loaded, &MaxHelper::OnRewardLoaded);
  Listen(MediationAdFormat::Rewarded, MediationEvent::LoadFailed, &MaxHelper::OnRewardLoadFailed);
  Listen(MediationAdFormat::Rewarded, MediationEvent::DisplayFailed, &MaxHelper::OnRewardDisplayFailed);
  Listen(MediationAdFormat::Rewarded, MediationEvent::ReceivedReward, &MaxHelper::OnRewardReceived);
  Listen(MediationAdFormat::Rewarded, MediationEvent::Hidden, &MaxHelper::OnRewardHidden);
  Listen(MediationAdFormat::Rewarded, MediationEvent::Clicked, &MaxHelper::OnRewardClicked);
  Listen(MediationAdFormat::Rewarded, MediationEvent::Displayed, &MaxHelper::OnRewardDisplayed);
  Listen(MediationAdFormat::Rewarded, MediationEvent::RevenuePaid, &MaxHelper::OnRevenuePaid);
  engine::Debug::Log("[MAX]: RewardInit");
  RewardLoad();
}

void MaxHelper::OnRewardLoaded(const platform::MediationEventArgs& e) {
  engine::Debug::Log(TAG + "AdLoadedEvent: " + e.adUnitId);
  RewardOnReady();
  LogLoadStatus<STATUS_ADS_REWARD_LOAD>(true);
}

void MaxHelper::OnRewardLoadFailed(const platform::MediationEventArgs& e) {
  engine::Debug::Log(TAG + "AdLoadFailedEvent: " + e.adUnitId);
  RewardOnLoadFailed(e.adUnitId, ErrorText(e.error));
  LogLoadStatus<STATUS_ADS_REWARD_LOAD>(false);
}

void MaxHelper::OnRewardDisplayFailed(const platform::MediationEventArgs& e) {
  engine::Debug::Log(TAG + "AdFailedToDisplayEvent: " + e.adUnitId);
  // The ad had loaded but could not be shown, so the screen is given up first and the rest is
  // treated like a failed load. No load status is logged, because that record describes loading
  // only.
  LeaveScreen(AdType::VideoReward);
  RewardOnLoadFailed(e.adUnitId, ErrorText(e.error));
}

void MaxHelper::OnRewardReceived(const platform::MediationEventArgs& e) {
  engine::Debug::Log(TAG + "AdReceivedRewardEvent: " + e.adUnitId);
  // A rewarded video succeeds when the reward arrives, not when the ad appears or closes.
  // Interstitials differ: OnInterDisplayed reports success on display.
  RewardOnShowSuscess("Reward(label: " + e.reward.label + ", amount: " + std::to_string(e.reward.amount) + ")");
}

void MaxHelper::OnRewardHidden(const platform::MediationEventArgs& e) {
  engine::Debug::Log(TAG + "AdHiddenEvent: " + e.adUnitId);
  RewardOnClose();
}

void MaxHelper::OnRewardClicked(const platform::MediationEventArgs&) { RewardOnClick(std::nullopt); }

void MaxHelper::OnRewardDisplayed(const platform::MediationEventArgs& e) { OnRewardedAdDisplayedEvent(e.adUnitId, ToMaxAdInfo(e.info)); }

void MaxHelper::OnRewardedAdDisplayedEvent(const std::string&, const MaxAdInfo&) {
  engine::Debug::Log("Rewarded ad displayed");
  QEVSdk::AdsLog(qev::analytics::AdActionType::view, "");
}

void MaxHelper::RewardLoad() {
  // Offline, only the status changes and no request is made. This function does not schedule
  // another attempt itself.
  if (!AdsManager::IsConnected()) {
    AdsManager::SetStatus(AdType::VideoReward, AdEvent::NotInternet, "", "");
    return;
  }
  AdsManager::SetStatus(AdType::VideoReward, AdEvent::Load, "", "");
  // An ad that is already loaded is kept and no second request is sent, although the status has
  // been set to Load.
  if (!Sdk().IsRewardedAdReady(RewardUnitId)) Sdk().LoadRewardedAd(RewardUnitId);
}

void MaxHelper::RewardOnReady() {
  // The flag is read back from the SDK and not assumed true from the event. WaitToShowRewarded
  // polls it.
  RewardIsReady = Sdk().IsRewardedAdReady(RewardUnitId);
  RewardCountTry = 0;
  engine::Debug::Log(TAG + "RewardOnReady " + TrueFalse(RewardIsReady));
  engine::GameObject* intro = objIntro.get();
  const GameConfig* config = Config();
  // The skip button appears only while the intro is on screen and the setting allows it. It is
  // tied to this point because a rewarded ad has just loaded.
  if (intro && intro->activeSelf() && config && config->isShowSkipIntro) {
    if (engine::GameObject* skip = objSkip.get()) skip->SetActive(true);
  }
}

// ---- interstitials ----

void MaxHelper::InterInit() {
  // Same order as for rewarded ads: listeners first, then the first load. There is no reward
  // event, since Displayed already counts as success.
  Listen(MediationAdFormat::Interstitial, MediationEvent::Loaded, &MaxHelper::OnInterLoaded);
  Listen(MediationAdFormat::Interstitial, MediationEvent::LoadFailed, &MaxHelper::OnInterLoadFailed);
  Listen(MediationAdFormat::Interstitial, MediationEvent::Displayed, &MaxHelper::OnInterDisplayed);
  Listen(MediationAdFormat::Interstitial, MediationEvent::DisplayFailed, &MaxHelper::OnInterDisplayFailed);
  Listen(MediationAdFormat::Interstitial, MediationEvent::Clicked, &MaxHelper::OnInterClicked);
  Listen(MediationAdFormat::Interstitial, MediationEvent::Hidden, &MaxHelper::OnInterHidden);
  Listen(MediationAdFormat::Interstitial, MediationEvent::RevenuePaid, &MaxHelper::OnRevenuePaid);
  engine::Debug::Log("[MAX]: InterInit");
  InterLoad();
}

void MaxHelper::OnInterLoaded(const platform::MediationEventArgs&) {
  InterOnReady();
  LogLoadStatus<STATUS_ADS_INTER_LOAD>(true);
}

void MaxHelper::OnInterLoadFailed(const platform::MediationEventArgs& e) {
  InterOnLoadFailed(e.adUnitId);
  LogLoadStatus<STATUS_ADS_INTER_LOAD>(false);
}

void MaxHelper::OnInterDisplayed(const platform::MediationEventArgs&) { InterOnShowSuscess(); }
void MaxHelper::OnInterDisplayFailed(const platform::MediationEventArgs& e) {
  // As with rewarded ads, the screen is given up before the failure is passed on.
  LeaveScreen(AdType::Interstitial);
  InterOnLoadFailed(e.adUnitId);
}
void MaxHelper::OnInterClicked(const platform::MediationEventArgs&) { InterOnClick(); }
void MaxHelper::OnInterHidden(const platform::MediationEventArgs&) { InterOnClose(); }

void MaxHelper::InterLoad() {
  if (!AdsManager::IsConnected()) {
    AdsManager::SetStatus(AdType::Interstitial, AdEvent::NotInternet, "", "");
    return;
  }
  AdsManager::SetStatus(AdType::Interstitial, AdEvent::Load, "", "");
  // Ends quietly when an interstitial is already waiting, so a caller may ask for a load without
  // checking first.
  if (Sdk().IsInterstitialReady(InterUnitId)) return;
  engine::Debug::Log("[MAX]: InterLoad cuz not ready");
  Sdk().LoadInterstitial(InterUnitId);
}

void MaxHelper::InterOnReady() {
  // Asks the SDK for the state that WaitToShowInterstitial polls, and resets the try count now
  // that a load has succeeded.
  InterIsReady = Sdk().IsInterstitialReady(InterUnitId);
  InterCountTry = 0;
  engine::Debug::Log(TAG + "InterOnReady " + TrueFalse(InterIsReady));
}

// ---- show ----

void MaxHelper::ShowInterstitial(AdCallback onSuccess, const std::string& placementName, const std::string& itemId, float waitAvaibale) {
  MaxHelper* self = instance.get();
  if (!self) {
    engine::Debug::LogError(TAG + "instance NULL");
    AdsManager::isShowCheckAOA = false;
    return;
  }
  // The callback and both strings are captured by value, because the caller's references end long
  // before the wait does.
  self->StartCoroutine(self->WaitToShowInterstitial(
      [onSuccess = std::move(onSuccess), placementName, itemId] { ShowInterstitialDoNotWait(onSuccess, placementName, itemId); },
      waitAvaibale));
}

void MaxHelper::ShowRewarded(AdCallback onSuccess, const std::string& placementName, const std::string& itemId, float waitAvaibale) {
  MaxHelper* self = instance.get();
  if (!self) {
    engine::Debug::LogError(TAG + "instance NULL");
    AdsManager::isShowCheckAOA = false;
    return;
  }
  self->StartCoroutine(self->WaitToShowRewarded(
      [onSuccess = std::move(onSuccess), placementName, itemId] { ShowRewardedDoNotWait(onSuccess, placementName, itemId); },
      waitAvaibale));
}

engine::Routine MaxHelper::WaitToShowInterstitial(std::function<void()> onAvaiable, float waitAvaibale) {
  float remaining = waitAvaibale;
  // The wait goes in whole steps of 0.25 seconds and can run slightly over: 0.3 leaves 0.05 after
  // the first step and -0.2 after the second, so it lasts about 0.5 seconds. Zero or less skips
  // the wait.
  while (!InterIsReady && remaining > 0) {
    remaining -= 0.25f;
    co_await engine::WaitForSeconds{0.25f};
  }
  // Called after a timeout as well as on a ready ad; ShowInterstitialDoNotWait tells the two
  // apart.
  onAvaiable();
}

engine::Routine MaxHelper::WaitToShowRewarded(std::function<void()> onAvaiable, float waitAvaibale) {
  float remaining = waitAvaibale;
  // Stops as soon as RewardOnReady sets the flag, at the latest one step after the ad became
  // ready.
  while (!RewardIsReady && remaining > 0) {
    remaining -= 0.25f;
    co_await engine::WaitForSeconds{0.25f};
  }
  onAvaiable();
}

void MaxHelper::ShowInterstitialDoNotWait(AdCallback onSuccess, const std::string& placementName, const std::string& itemId) {
  MaxHelper* self = instance.get();
  if (!self) {
    AdsManager::isShowCheckAOA = false;
    if (onSuccess) onSuccess(AdEvent::Fail);
    engine::Debug::LogError(TAG + "instance NULL");
    return;
  }
  // Tested before InterShow, so a refused request does not disturb the bookkeeping of the ad
  // already on screen.
  if (AdsManager::RefuseWhileAnAdIsOnScreen(onSuccess, placementName)) return;
  // The SDK is asked again, because the wait may have timed out and the flag reflects only the
  // last time it was set.
  if (Sdk().IsInterstitialReady(InterUnitId)) {
    engine::Debug::Log(TAG + "ShowInterstitial -> Ready");
    // The callback is handed over before the SDK is told to show, so it is in place when the
    // display events come in. It has been moved from here on, hence the return right after the
    // show.
    self->InterShow(std::move(onSuccess), placementName, itemId);
    Sdk().ShowInterstitial(InterUnitId, placementName);
    return;
  }
  engine::Debug::LogError(TAG + "ShowInterstitial -> Not Ready");
  AdsManager::SetStatus(AdType::Interstitial, AdEvent::NotAvailable, placementName, itemId);
  // Cleared before the callback, so code that runs in it no longer sees a show in progress.
  AdsManager::isShowCheckAOA = false;
  if (onSuccess) onSuccess(AdEvent::NotAvailable);
  // The try count starts afresh and a new load begins, so that a later request can find an ad
  // ready.
  InterCountTry = 0;
  self->InterLoad();
}

void MaxHelper::ShowRewardedDoNotWait(AdCallback onSuccess, const std::string& placementName, const std::string& itemId) {
  MaxHelper* self = instance.get();
  if (!self) {
    AdsManager::isShowCheckAOA = false;
    engine::Debug::LogError(TAG + "instance NULL");
    return;
  }
  if (AdsManager::RefuseWhileAnAdIsOnScreen(onSuccess, placementName)) return;
  // Follows the interstitial path: a fresh readiness check, the callback registered before the
  // show, and a new load when nothing is available.
  if (Sdk().IsRewardedAdReady(RewardUnitId)) {
    engine::Debug::Log(TAG + "ShowRewarded -> Ready");
    self->RewardShow(std::move(onSuccess), placementName, itemId);
    Sdk().ShowRewardedAd(RewardUnitId, placementName);
    QEVSdk::AdsLog(qev::analytics::AdActionType::show, "");
    return;
  }
  engine::Debug::LogError(TAG + "ShowRewarded -> Not Ready");
  AdsManager::SetStatus(AdType::VideoReward, AdEvent::NotAvailable, placementName, itemId);
  AdsManager::isShowCheckAOA = false;
  if (onSuccess) onSuccess(AdEvent::NotAvailable);
  RewardCountTry = 0;
  self->RewardLoad();
}

// ---- revenue ----

void MaxHelper::OnRevenuePaid(const platform::MediationEventArgs& e) { OnAdRevenuePaidEvent(e.adUnitId, ToMaxAdInfo(e.info)); }

void MaxHelper::OnAdRevenuePaidEvent(const std::string&, const MaxAdInfo& info) {
  const GameConfig* config = Config();
  // Either setting is enough, and the ad format plays no part, since rewarded, interstitial and
  // banner payments all arrive here. Without a config the flag keeps its value.
  if (config && (config->showAoaRewardClickDone || config->showAoaClickInterDone)) AdsManager::isClickAds = true;
  FirebaseManager::LogAdsRevenueMax(info);
  AdjustManager::LogAdRevenueMAX(info);
  QEVSdk::AdImpressionLog(qev::analytics::AdPlatform::Applovin, info, "", "", "");
}

// ---- banner ----

void MaxHelper::DestroyBaner() {}

void MaxHelper::OnBannerRevenuePaid(const platform::MediationEventArgs& e) { OnAdRevenuePaidEvent(e.adUnitId, ToMaxAdInfo(e.info)); }

void MaxHelper::InitBanner() {
  // Registered before the banner is created, so that its first payment is not missed.
  Listen(MediationAdFormat::Banner, MediationEvent::RevenuePaid, &MaxHelper::OnBannerRevenuePaid);
  engine::Debug::Log(TAG + "BannerInit");
  LoadBanner();
}

void MaxHelper::LoadBanner() {
  if (!AdsManager::IsConnected()) {
    AdsManager::SetStatus(AdType::Banner, AdEvent::NotInternet, "", "");
    return;
  }
  AdsManager::SetStatus(AdType::Banner, AdEvent::Load, "", "");
  engine::Debug::Log(TAG + "CreateBanner");
  // The banner has to exist under its unit id before the colour and show calls that refer to it.
  Sdk().CreateBanner(BannerUnitId, platform::BannerPosition::BottomCenter);
  Sdk().SetBannerBackgroundColor(BannerUnitId, "#000000FF");
  Sdk().ShowBanner(BannerUnitId);
  // Logged once the show has been requested, not when a banner has actually loaded.
  FirebaseManager::LogEvent(std::string("show_ads_banner"));
}

// ---- state ----

void MaxHelper::ResetState() {
  ResetStatics();
  // The old listener holds a handle to the earlier instance. Clearing the flag lets the next Init
  // register one for the new instance.
  readyListenerAdded_ = false;
}

void MaxHelper::VisitFields(engine::FieldVisitor& v) {
  AdsBase<MaxHelper>::VisitFields(v);
  v("objSkip", objSkip);
  v("objIntro", objIntro);
}
