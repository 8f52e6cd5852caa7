/*
 * Loads an app-open ad, shows it when the app comes back from a pause, and fetches the next one
 * after it closes or fails. LoadAd stores the ad and attaches handlers through Listen, and those
 * handlers then drive the reload, the analytics and the caller's callback. Network answers are
 * moved to the main thread before they touch the manager, so its fields need no lock.
 * AdsManager::isShowCheckAOA is the shared flag that keeps this ad away while a mediation ad is
 * under way.
 */
#include "game/monetization/app_open_ad_manager.h"

#include <chrono>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/registry.h"
#include "engine/device/local_notifications.h"
#include "game/core/data_manager.h"
#include "game/core/number_text.h"
#include "game/monetization/adjust_manager.h"
#include "game/monetization/ads_manager.h"
#include "game/monetization/firebase_manager.h"
#include "platform/adview/app_open_ad.h"

ENGINE_COMPONENT(AppOpenAdManager);

namespace {

using platform::adview::AdError;
using platform::adview::AppOpenAd;

std::string LocalNowText() { return engine::FormatDateTime(engine::LocalClock::Now()); }

// Without a data manager the built-in default of GameConfig decides.
bool ShowAOAEnabled() {
  DataManager* data = DataManager::Existing();
  return data ? data->GameConfig().isShowAOA : GameConfig{}.isShowAOA;
}

// Runs `step` on the main thread while the manager lives (the network answers on its own thread).
template <class F>
void OnMain(engine::Handle<AppOpenAdManager> self, F step) {
  // The handle is read when the step runs, not when it is posted, so a manager destroyed in
  // between means the step is dropped.
  engine::MainThread::Post([self, step = std::move(step)]() mutable {
    if (AppOpenAdManager* manager = self.get()) step(manager);
  });
}

}  // namespace

AppOpenAdManager* AppOpenAdManager::Instance() {
  // A manager already being destroyed is passed over, so callers do not get one that is about to
  // vanish.
  if (AppOpenAdManager* live = instance_.get(); live && !live->isDestroying()) return live;
  return engine::GameObject::Create("AppOpenAdManager")->AddComponent<AppOpenAdManager>();
}

void AppOpenAdManager::Awake() {
  instance_ = this;
  // Load requests use AD_UNIT_ID, and this overwrites whatever it held with the Android id.
  AD_UNIT_ID = AD_UNIT_ID_ANDROID;
  auto& service = platform::adview::AdViewService::Instance();
  service.Record({"MobileAds.Initialize", 0, "", {}});
  service.Raise([] { engine::MainThread::Post([] { engine::Debug::Log("[MobileAds]: Init done"); }); });
}

void AppOpenAdManager::OnDestroy() {
  // If a newer manager has registered itself since, its registration must survive the end of this
  // one.
  if (instance_.get() == this) instance_.reset();
}

void AppOpenAdManager::OnApplicationPause(bool paused) {
  if (paused) pauseTime = engine::LocalClock::Now();
  else CheckThenShow();
}

void AppOpenAdManager::CheckThenShow() {
  adsPosition = "application_pause";
  ShowAdIfAvailable(nullptr);
}

// The order matters: the remote switch comes first and runs the callback at once when ads are off,
// then a mediation ad under way ends the call, and only then is the loaded ad looked at.
void AppOpenAdManager::ShowAdIfAvailable(std::function<void()> callback) {
  if (!ShowAOAEnabled()) {
    if (callback) callback();
    return;
  }
  if (AdsManager::isShowCheckAOA) return;
  if (!ad_) {
    // The ad requested here is not shown on arrival; it waits for a later call.
    LoadAd(nullptr);
    return;
  }
  // Set by the opened event, so a second request cannot show the same ad again while it is on
  // screen.
  if (isShowingAd) return;
  callbackShowAds = std::move(callback);
  engine::Debug::Log("[AOA] is show: " + LocalNowText());
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(engine::LocalClock::Now() - startLoad);
  // Time since the load was requested, in seconds: 2500 ms is logged as 2.5.
  engine::Debug::Log("[AOA] time to show: " + NumberText(static_cast<double>(waited.count()) * 0.001));
  ad_->Show();
}

void AppOpenAdManager::LoadAd(std::function<void()> callback) {
  engine::Debug::Log("[AOA] start load: " + LocalNowText());
  // Stamped at the request, so the time logged at the show includes the loading itself.
  startLoad = engine::LocalClock::Now();
  engine::Handle<AppOpenAdManager> self(this);
  AppOpenAd::Load(AD_UNIT_ID, {}, [self, callback = std::move(callback)](std::shared_ptr<AppOpenAd> ad, const AdError& error) {
    OnMain(self, [ad = std::move(ad), error, callback](AppOpenAdManager* manager) {
      // A null ad means the load failed. No retry starts here; the next ShowAdIfAvailable that
      // finds no ad asks again.
      if (!ad) {
        engine::Debug::Log("Failed to load the ad AOA. (reason: " + error.message + ")");
        return;
      }
      coutAOAInit += 1;
      // Ownership is shared, and the manager's reference keeps the ad alive between load and show.
      manager->ad_ = ad;
      manager->Listen(ad);
      if (callback) callback();
    });
  });
}

void AppOpenAdManager::RunShowCallback() {
  // Empty after a resume, because CheckThenShow passes no callback.
  if (callbackShowAds) callbackShowAds();
}

// The handlers capture a handle, not `this`, since the ad can report after the manager is gone.
// Each one goes through OnMain.
void AppOpenAdManager::Listen(const std::shared_ptr<AppOpenAd>& ad) {
  engine::Handle<AppOpenAdManager> self(this);
  AppOpenAd::Events on;
  on.paid = [self](const platform::adview::AdValue& value) {
    OnMain(self, [value](AppOpenAdManager* manager) {
      engine::Debug::Log("App open ad paid " + std::to_string(value.valueMicros) + " " + value.currencyCode + ".");
      // The amount stays in micros, so 1500000 stands for 1.5 units of the currency.
      const AdValue revenue{value.valueMicros, value.currencyCode};
      FirebaseManager::LogAdsRevenueAdmod(revenue, manager->AD_UNIT_ID_ANDROID, "AOA");
      AdjustManager::LogAdRevenueAdmob(revenue, manager->AD_UNIT_ID_ANDROID, "AOA");
    });
  };
  on.impression = [self] {
    OnMain(self, [](AppOpenAdManager* manager) {
      engine::Debug::Log("App open ad recorded an impression.");
      Feature_ADS_OPEN_APP event;
      event.AdsStatus = STATUS_RESULT::_success;
      event.AdsPosition = manager->adsPosition;
      FirebaseManager::LogEvent(event);
      manager->RunShowCallback();
    });
  };
  on.clicked = [self] { OnMain(self, [](AppOpenAdManager*) { engine::Debug::Log("App open ad was clicked."); }); };
  on.opened = [self] {
    OnMain(self, [](AppOpenAdManager* manager) {
      engine::Debug::Log("App open ad full screen content opened.");
      coutAOAShow += 1;
      manager->isShowingAd = true;
    });
  };
  on.closed = [self] {
    OnMain(self, [](AppOpenAdManager* manager) {
      engine::Debug::Log("App open ad full screen content closed.");
      // The ad is released before LoadAd, so until the new one arrives IsAdAvailable answers false
      // and the used ad cannot be shown again.
      manager->ad_.reset();
      manager->isShowingAd = false;
      manager->LoadAd(nullptr);
      manager->RunShowCallback();
    });
  };
  on.failed = [self](const AdError& error) {
    OnMain(self, [error](AppOpenAdManager* manager) {
      engine::Debug::LogError("App open ad failed to open full screen content with error : " + error.ToString());
      // As after a close, the ad is given up and a new one requested; the failure is then reported
      // with the current position.
      manager->ad_.reset();
      manager->LoadAd(nullptr);
      Feature_ADS_OPEN_APP event;
      event.AdsStatus = STATUS_RESULT::_fail;
      event.AdsPosition = manager->adsPosition;
      FirebaseManager::LogEvent(event);
      manager->RunShowCallback();
    });
  };
  ad->Listen(std::move(on));
}

std::string AppOpenAdManager::Percent() {
  // The check avoids dividing by zero before the first load. The counters are floats, so the
  // division keeps its fraction: 3 shows out of 4 loads give 75.
  const double percent = coutAOAInit > 0 ? static_cast<double>(coutAOAShow / coutAOAInit * 100.0f) : 0.0;
  return "AOA : " + NumberText(percent) + "%. Init : " + NumberText(coutAOAInit) + ", Show " + NumberText(coutAOAShow) + "\n";
}

// Takes the same steps as the closed handler, but directly, so it has to be called on the main
// thread.
void AppOpenAdManager::HandleAdDidDismissFullScreenContent() {
  engine::Debug::Log("Closed app open ad");
  isShowingAd = false;
  ad_.reset();
  LoadAd(nullptr);
  RunShowCallback();
}

void AppOpenAdManager::VisitFields(engine::FieldVisitor& v) {
  v("AD_UNIT_ID_ANDROID", AD_UNIT_ID_ANDROID);
  v("AD_UNIT_ID_IOS", AD_UNIT_ID_IOS);
  v("AD_UNIT_ID", AD_UNIT_ID);
}
