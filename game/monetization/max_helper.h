#pragma once
// The adapter for the MAX mediation network: starts the SDK, runs the delayed set-up once it is
// ready (rewarded videos, attribution, the collapsible banner, interstitials), loads and shows
// interstitials and rewarded videos with a short readiness wait, reports load status to analytics
// and ad revenue to analytics, attribution and the backend SDK. SDK events may arrive on any
// thread; they are handled on the main thread.

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "game/monetization/ad_revenue.h"
#include "game/monetization/ads_base.h"
#include "platform/mediation/mediation_sdk.h"

class MaxHelper : public AdsBase<MaxHelper> {
 public:
  // The intro's skip button, shown once a rewarded video is ready while the intro is on.
  engine::Handle<engine::GameObject> objSkip;
  engine::Handle<engine::GameObject> objIntro;
  bool bannerIsLoaded = false;

  // Starts the SDK; false when there is no adapter or the SDK could not be asked to start.
  static bool Init(bool isDebug);
  static void ShowInterstitial(AdCallback onSuccess, const std::string& placementName, const std::string& itemId, float waitAvaibale);
  static void ShowRewarded(AdCallback onSuccess, const std::string& placementName, const std::string& itemId, float waitAvaibale);
  static void ShowInterstitialDoNotWait(AdCallback onSuccess, const std::string& placementName, const std::string& itemId);
  static void ShowRewardedDoNotWait(AdCallback onSuccess, const std::string& placementName, const std::string& itemId);
  static void DestroyBaner();

  // Polls the kind's ready flag every 0.25 s of game time for up to waitAvaibale s, then runs onAvaiable.
  engine::Routine WaitToShowInterstitial(std::function<void()> onAvaiable, float waitAvaibale);
  engine::Routine WaitToShowRewarded(std::function<void()> onAvaiable, float waitAvaibale);
  // Waits delay s of game time, then runs the action.
  engine::Routine RunWithDelay(std::function<void()> action, float delay);

  void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const MaxAdInfo& info);
  void OnAdRevenuePaidEvent(const std::string& adUnitId, const MaxAdInfo& info);

  void RewardInit() override;
  void RewardLoad() override;
  void RewardOnReady() override;
  void InterInit() override;
  void InterLoad() override;
  void InterOnReady() override;
  void InitBanner() override;
  void LoadBanner() override;

  // Back to the state of a fresh process (tests).
  static void ResetState();

  void VisitFields(engine::FieldVisitor& v) override;

 private:
  using EventHandler = void (MaxHelper::*)(const platform::MediationEventArgs&);
  // Subscribes a handler that runs on the main thread while this adapter lives.
  void Listen(platform::MediationAdFormat format, platform::MediationEvent event, EventHandler handler);
  void OnSdkReady();

  void OnRewardLoaded(const platform::MediationEventArgs& e);
  void OnRewardLoadFailed(const platform::MediationEventArgs& e);
  void OnRewardDisplayFailed(const platform::MediationEventArgs& e);
  void OnRewardReceived(const platform::MediationEventArgs& e);
  void OnRewardHidden(const platform::MediationEventArgs& e);
  void OnRewardClicked(const platform::MediationEventArgs& e);
  void OnRewardDisplayed(const platform::MediationEventArgs& e);
  void OnInterLoaded(const platform::MediationEventArgs& e);
  void OnInterLoadFailed(const platform::MediationEventArgs& e);
  void OnInterDisplayed(const platform::MediationEventArgs& e);
  void OnInterDisplayFailed(const platform::MediationEventArgs& e);
  void OnInterClicked(const platform::MediationEventArgs& e);
  void OnInterHidden(const platform::MediationEventArgs& e);
  void OnRevenuePaid(const platform::MediationEventArgs& e);
  void OnBannerRevenuePaid(const platform::MediationEventArgs& e);

  static inline bool readyListenerAdded_ = false;
};
