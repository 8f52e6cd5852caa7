/*
 * Runs the ad samples on top of qev::QEVAdManager. A button press goes through BeginAdShow, which
 * finds the manager held in instance_ and marks the ad pause, then into that manager's show call,
 * whose close callback ends the pause. In-house ad events take a separate path: static handlers,
 * subscribed in Start and removed in OnDestroy, write them to the console. A manager has to be
 * started before the first press, or the press logs a warning and nothing more.
 */
#include "samples/adinhouse/custom_ads_controller.h"

#include <utility>

#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/json/json.h"
#include "samples/console/sample_console.h"
#include "samples/main/bind_click.h"
#include "sdk/ads/ad_inhouse_controller.h"
#include "sdk/core/qev_core.h"

namespace samples {

engine::Handle<CustomAdsController> CustomAdsController::instance_;

// The base class starts first, for a duplicate manager too. After that the earlier manager wins: a
// later one destroys its own game object and returns before touching instance_, so callers keep
// the manager they already use.
void CustomAdsController::OnComponentStart() {
  qev::QEVAdManager::OnComponentStart();
  if (CustomAdsController* live = Instance(); live && live != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  instance_ = engine::Handle<CustomAdsController>(this);
  engine::Object::DontDestroyOnLoad(gameObject());
}

// These overrides forward with the qualified base name, because an unqualified call would land in
// the override again and recurse without end.
bool CustomAdsController::IsRewardVideoAdsReady() { return qev::QEVAdManager::IsRewardVideoAdsReady(); }
bool CustomAdsController::IsInterstitialReady() { return qev::QEVAdManager::IsInterstitialReady(); }
bool CustomAdsController::CanShowAds(const std::string&) { return true; }

void CustomAdsController::ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) {
  qev::QEVAdManager::ShowVideoAds(std::move(onUserEarnedReward), std::move(onAdClosed));
}

void CustomAdsController::ShowInterstitial(std::function<void()> OnShowCompleted, std::function<void()> onAdClosed) {
  qev::QEVAdManager::ShowInterstitial(std::move(OnShowCompleted), std::move(onAdClosed));
}

// The handlers are static, so the events hold no pointer to a component.
void QEVAdsEventController::ClickAd(const qev::QEVAdsData& data) { SampleConsole::Log("Click Ad: " + engine::json::ToJson(data)); }
void QEVAdsEventController::OpenAd(const qev::QEVAdsData& data) { SampleConsole::Log("Opened Ad: " + engine::json::ToJson(data)); }
void QEVAdsEventController::CloseAd(const qev::QEVAdsData& data) { SampleConsole::Log("Close Ad: " + engine::json::ToJson(data)); }
void QEVAdsEventController::LoadAdFail(const std::exception& error) { SampleConsole::LogException(error); }
void QEVAdsEventController::OpenAdFail(const qev::QEVAdsData& data, const std::exception& error) {
  SampleConsole::LogError("Open Ad " + data.fileName + " fail: " + error.what());
}

void QEVAdsEventController::Start() {
  using qev::AdInhouseController;
  // Each Add returns the id that Remove needs later, so every subscription keeps its own.
  click_ = AdInhouseController::OnAdClickEvent.Add(&ClickAd);
  open_ = AdInhouseController::OnAdOpenedEvent.Add(&OpenAd);
  close_ = AdInhouseController::OnAdCloseEvent.Add(&CloseAd);
  loadFail_ = AdInhouseController::OnAdLoadFailEvent.Add(&LoadAdFail);
  openFail_ = AdInhouseController::OnAdOpenFailEvent.Add(&OpenAdFail);
  subscribed_ = true;
}

void QEVAdsEventController::OnDestroy() {
  // The component can be destroyed before Start ran; the ids are then still their initial 0 and
  // belong to no subscription made here.
  if (!subscribed_) return;
  using qev::AdInhouseController;
  AdInhouseController::OnAdClickEvent.Remove(click_);
  AdInhouseController::OnAdOpenedEvent.Remove(open_);
  AdInhouseController::OnAdCloseEvent.Remove(close_);
  AdInhouseController::OnAdLoadFailEvent.Remove(loadFail_);
  AdInhouseController::OnAdOpenFailEvent.Remove(openFail_);
  subscribed_ = false;
}

namespace {

// The manager a button shows through, with the app pause it may cause counted as play time; null
// (nothing shown, no pause mark left behind) when no manager was started.
CustomAdsController* BeginAdShow() {
  CustomAdsController* ads = CustomAdsController::Instance();
  if (!ads) {
    SampleConsole::LogWarning("No ad manager: nothing to show");
    return nullptr;
  }
  // Marked after the null check, since the matching EndAdPause sits in the close callback of a
  // show. Every caller that gets a manager back must pass such a callback.
  qev::QEVCore::Instance()->BeginAdPause();
  return ads;
}

}  // namespace

void TestAdsController::ShowInterstitial() {
  CustomAdsController* ads = BeginAdShow();
  if (!ads) return;
  ads->ShowInterstitial([] { SampleConsole::Log("Ad Interstitial completed"); },
                        [] {
                          SampleConsole::Log("Ad Interstitial closed");
                          qev::QEVCore* client = qev::QEVCore::Instance();
                          // The pause ends on close, not on completion, and before the total is
                          // read, so the logged time is the one after the pause.
                          client->EndAdPause();
                          SampleConsole::Log("CurrentTime: " + std::to_string(client->GetTotalTimePlay()));
                        });
}

void TestAdsController::ShowVideoAds() {
  CustomAdsController* ads = BeginAdShow();
  if (!ads) return;
  // The reward callback just logs; ending the pause there would tie it to the reward being earned.
  ads->ShowVideoAds([] { SampleConsole::Log("User nhan thuong"); },
                    [] {
                      SampleConsole::Log("Video Ad closed");
                      qev::QEVCore::Instance()->EndAdPause();
                    });
}

void TestAdsController::Start() {
  BindClick(btnShowInterstitial, this, &TestAdsController::ShowInterstitial);
  BindClick(btnShowVideoAds, this, &TestAdsController::ShowVideoAds);
  StartCoroutine(ShowTotalTimePlay());
}

engine::Routine TestAdsController::ShowTotalTimePlay() {
  while (true) {
    // The handle is resolved on each pass, so a label that has gone is skipped while the loop runs
    // on.
    if (engine::Text* text = textTime.get()) text->SetText(std::to_string(qev::QEVCore::Instance()->GetTotalTimePlay()));
    // Waits in real time, so the label keeps refreshing when game time is scaled or stopped.
    co_await engine::WaitForSecondsRealtime{1};
  }
}

void TestAdsController::VisitFields(engine::FieldVisitor& v) {
  v("textTime", textTime);
  v("btnShowInterstitial", btnShowInterstitial);
  v("btnShowVideoAds", btnShowVideoAds);
}

ENGINE_COMPONENT(CustomAdsController);
ENGINE_COMPONENT(SampleIronSourceAdsController);
ENGINE_COMPONENT(SampleMAXAdsController);
ENGINE_COMPONENT(QEVAdsEventController);
ENGINE_COMPONENT(TestAdsController);

}  // namespace samples
