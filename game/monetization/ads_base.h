#pragma once
// What every mediation adapter shares: the ad unit ids of the scene copied into per-adapter statics,
// the ready flags and load-retry counters, and the show, reward, click, close and failure steps
// that set the time scale, record statuses through AdsManager::SetStatus and report to the caller's
// pending callback. T is the adapter itself, so each adapter type has its own statics.

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/time.h"
#include "game/core/data_manager.h"
#include "game/framework/event_dispatcher.h"
#include "game/monetization/ad_names.h"
#include "game/monetization/ad_types.h"
#include "game/monetization/ads_manager.h"
#include "game/monetization/app_open_ad_manager.h"
#include "game/monetization/qev_sdk.h"

template <class T>
class AdsBase : public engine::Component {
 public:
  using AdCallback = std::function<void(AdEvent)>;

  std::string sdkKey;
  std::string appIdANDROID, interIdANDROID, rewardIdANDROID, bannerIdANDROID;
  std::string appIdIPHONE, interIdIPHONE, rewardIdIPHONE, bannerIdIPHONE;
  int interCountMax = 3;
  std::string interPlacemenetName = "Default";
  std::string interItemId = "Default";
  AdCallback onInterShowSuccess;
  int rewardCountMax = 3;
  std::string rewardPlacementName = "Default";
  std::string rewardItemId = "Default";
  AdCallback onRewardShowSuccess;
  AdEvent rewardEvent = AdEvent::NotAvailable;
  int bannerCountMax = 3;
  // The mediation SDK reported ready.
  bool isInit = false;

  static inline engine::Handle<AdsBase<T>> Instance;
  static inline std::string TAG = "[ADS] ";
  static inline std::string AppKeyId = "UnSupport";
  static inline std::string InterUnitId;
  static inline std::string RewardUnitId;
  static inline std::string BannerUnitId;
  static inline int InterCountTry = 0;
  static inline bool InterIsReady = false;
  static inline int BannerCountTry = 0;
  static inline int RewardCountTry = 0;
  static inline bool RewardIsReady = false;
  static inline engine::Handle<T> instance;

  // Creation step: the unit ids into the statics, this adapter registered.
  virtual void OnComponentCreate() {
    AppKeyId = appIdANDROID;
    InterUnitId = interIdANDROID;
    RewardUnitId = rewardIdANDROID;
    BannerUnitId = bannerIdANDROID;
    instance = static_cast<T*>(this);
    Instance = this;
  }

  virtual void RewardInit() = 0;
  virtual void RewardLoad() = 0;
  virtual void RewardOnReady() = 0;

  // A rewarded load or display failed.
  virtual void RewardOnLoadFailed(const std::string& error, const std::optional<std::string>& obj) {
    SetStatus(AdType::VideoReward, AdEvent::Fail, rewardPlacementName, rewardItemId);
    RewardIsReady = false;
    EndWithFailure(AdType::VideoReward, onRewardShowSuccess);
    if (RewardCountTry < rewardCountMax) {
      if (obj) {
        engine::Debug::LogError(TAG + "RewardOnLoadFailed " + error + " rewardIsReady: " + "False" + " " + *obj +
                                " re-trying in 3 seconds count " + std::to_string(RewardCountTry) + "/" +
                                std::to_string(rewardCountMax));
      }
      ++RewardCountTry;
      Invoke("RewardLoad", 3.0f, [this] { RewardLoad(); });
    }
  }

  virtual void RewardOnShowFailed(const std::string&, const std::optional<std::string>&) {
    LeaveScreen(AdType::VideoReward);
    SetStatus(AdType::VideoReward, AdEvent::Fail, rewardPlacementName, rewardItemId);
    RewardIsReady = false;
    EndWithFailure(AdType::VideoReward, onRewardShowSuccess);
  }

  // The reward is earned; the caller hears of it on the main thread, after the status is recorded.
  virtual void RewardOnShowSuscess(const std::optional<std::string>& obj) {
    if (obj) engine::Debug::Log("ADS RewardOnShowSuscess: " + *obj);
    rewardEvent = AdEvent::Success;
    SetStatus(AdType::VideoReward, AdEvent::Success, rewardPlacementName, rewardItemId);
    engine::Handle<AdsBase<T>> self(this);
    engine::MainThread::Post([self] {
      if (AdsBase<T>* live = self.get()) live->DeliverRewardSuccess();
    });
  }

  virtual void RewardOnClick(const std::optional<std::string>&) {
    const GameConfig* config = Config();
    if ((config && config->showAoaRewardClick) || AdsManager::isClickAds) OpenAppOpenAd();
    SetStatus(AdType::VideoReward, AdEvent::Click, rewardPlacementName, rewardItemId);
    QEVSdk::AdsLog(qev::analytics::AdActionType::click, "");
  }

  // The rewarded video closed. Closed before its reward, the caller hears Cancel and the callback
  // is dropped, so no later failure reaches it.
  virtual void RewardOnClose() {
    LeaveScreen(AdType::VideoReward);
    Invoke("OnAOA", 1.0f, [this] { OnAOA(); });
    engine::Time::SetTimeScale(1);
    if (rewardEvent != AdEvent::Success) {
      if (AdCallback pending = std::exchange(onRewardShowSuccess, nullptr)) pending(AdEvent::Cancel);
    }
    rewardEvent = AdEvent::Load;
    RewardLoad();
  }

  virtual void InterInit() = 0;
  virtual void InterLoad() = 0;
  virtual void InterOnReady() = 0;

  // An interstitial load or display failed.
  virtual void InterOnLoadFailed(const std::optional<std::string>& obj) {
    SetStatus(AdType::Interstitial, AdEvent::Fail, interPlacemenetName, interItemId);
    InterIsReady = false;
    EndWithFailure(AdType::Interstitial, onInterShowSuccess);
    if (InterCountTry < interCountMax) {
      if (obj) {
        engine::Debug::LogError(TAG + "InterOnLoadFailed " + *obj + " re-trying in 3 seconds " + std::to_string(InterCountTry) +
                                "/" + std::to_string(interCountMax));
      }
      ++InterCountTry;
      Invoke("InterLoad", 3.0f, [this] { InterLoad(); });
    }
  }

  virtual void InterOnShowFailed(const std::optional<std::string>&) {
    LeaveScreen(AdType::Interstitial);
    SetStatus(AdType::Interstitial, AdEvent::Fail, interPlacemenetName, interItemId);
    InterIsReady = false;
    EndWithFailure(AdType::Interstitial, onInterShowSuccess);
    InterLoad();
  }

  // The interstitial is on screen.
  virtual void InterOnShowSuscess() {
    SetStatus(AdType::Interstitial, AdEvent::Success, interPlacemenetName, interItemId);
    if (AdCallback pending = std::exchange(onInterShowSuccess, nullptr)) pending(AdEvent::Success);
  }

  virtual void InterOnClick() {
    const GameConfig* config = Config();
    if ((config && config->showAoaClickInter) || AdsManager::isClickAds) OpenAppOpenAd();
    SetStatus(AdType::Interstitial, AdEvent::Click, interPlacemenetName, interItemId);
  }

  virtual void InterOnClose() {
    LeaveScreen(AdType::Interstitial);
    Invoke("OnAOA", 1.0f, [this] { OnAOA(); });
    SetStatus(AdType::Interstitial, AdEvent::Close, interPlacemenetName, interItemId);
    InterLoad();
    engine::Time::SetTimeScale(1);
    EventDispatcherExtension::PostEvent(this, EventID::OnCloseInter);
  }

  virtual void InitBanner() = 0;
  virtual void LoadBanner() = 0;

  void RewardShow(AdCallback status, const std::string& placementName, const std::string& itemId) {
    rewardEvent = AdEvent::Show;
    onRewardShowSuccess = std::move(status);
    rewardItemId = itemId;
    rewardPlacementName = placementName;
    // The retries of the rewarded kind start over when one is shown.
    RewardCountTry = 0;
    SetStatus(AdType::VideoReward, AdEvent::Show, placementName, itemId);
    AdsManager::fullScreenAdOnScreen = AdType::VideoReward;
    engine::Time::SetTimeScale(0);
  }

  void InterShow(AdCallback status, const std::string& placementName, const std::string& itemId) {
    onInterShowSuccess = std::move(status);
    interPlacemenetName = placementName;
    interItemId = itemId;
    SetStatus(AdType::Interstitial, AdEvent::Show, placementName, itemId);
    AdsManager::fullScreenAdOnScreen = AdType::Interstitial;
    engine::Time::SetTimeScale(0);
  }

  // The full-screen ad is over: the app-open ad may come back.
  void OnAOA() {
    AdsManager::isShowCheckAOA = false;
    AdsManager::isClickAds = false;
  }

  void PauseApp(bool pause) { engine::Time::SetTimeScale(pause ? 0.0f : 1.0f); }

  // Runs on the main thread: the earned reward reaches the pending callback.
  void DeliverRewardSuccess() {
    AdCallback pending = std::exchange(onRewardShowSuccess, nullptr);
    if (!pending) {
      engine::Debug::LogWarning("onRewardShowSuccess is null, cannot invoke.");
      return;
    }
    engine::Debug::Log("ADS RewardOnShowSuscess: onRewardShowSuccess");
    pending(AdEvent::Success);
  }

  // The statics back to their start values (tests).
  static void ResetStatics() {
    Instance = nullptr;
    TAG = "[ADS] ";
    AppKeyId = "UnSupport";
    InterUnitId.clear();
    RewardUnitId.clear();
    BannerUnitId.clear();
    InterCountTry = BannerCountTry = RewardCountTry = 0;
    InterIsReady = RewardIsReady = false;
    instance = nullptr;
  }

  void Awake() override { OnComponentCreate(); }

  void VisitFields(engine::FieldVisitor& v) override {
    v("sdkKey", sdkKey);
    v("appIdANDROID", appIdANDROID);
    v("interIdANDROID", interIdANDROID);
    v("rewardIdANDROID", rewardIdANDROID);
    v("bannerIdANDROID", bannerIdANDROID);
    v("appIdIPHONE", appIdIPHONE);
    v("interIdIPHONE", interIdIPHONE);
    v("rewardIdIPHONE", rewardIdIPHONE);
    v("bannerIdIPHONE", bannerIdIPHONE);
    v("interCountMax", interCountMax);
    v("rewardCountMax", rewardCountMax);
    v("bannerCountMax", bannerCountMax);
  }

 protected:
  static const GameConfig* Config() {
    DataManager* data = DataManager::Existing();
    return data ? &data->gameConfig : nullptr;
  }
  static void SetStatus(AdType type, AdEvent event, const std::string& placementName, const std::string& itemId) {
    AdsManager::SetStatus(type, event, placementName, itemId);
  }
  // The ad of that kind is no longer on screen (closed, or its display failed).
  static void LeaveScreen(AdType kind) {
    if (AdsManager::fullScreenAdOnScreen == kind) AdsManager::fullScreenAdOnScreen.reset();
  }
  // A load or display failure of `kind`. With no ad on screen the game runs again and the pending
  // caller hears Fail (and the app-open ad may come back). An ad still on screen keeps the game
  // stopped until it closes, and keeps its own caller's callback.
  static void EndWithFailure(AdType kind, AdCallback& pending) {
    const std::optional<AdType> onScreen = AdsManager::fullScreenAdOnScreen;
    if (!onScreen) engine::Time::SetTimeScale(1);
    if (onScreen == kind) return;
    if (AdCallback callback = std::exchange(pending, nullptr)) {
      if (!onScreen) AdsManager::isShowCheckAOA = false;
      callback(AdEvent::Fail);
    }
  }
  static void OpenAppOpenAd() {
    AdsManager::isShowCheckAOA = false;
    if (AppOpenAdManager* appOpen = AppOpenAdManager::Instance()) appOpen->ShowAdIfAvailable(nullptr);
  }
};
