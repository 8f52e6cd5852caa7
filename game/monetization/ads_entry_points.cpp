// The ad facade.
#include <chrono>
#include <exception>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "game/core/data_manager.h"
#include "game/framework/ui_toggle.h"
#include "game/framework/util.h"
#include "game/monetization/ad_names.h"
#include "game/monetization/ads_manager.h"
#include "game/monetization/firebase_manager.h"
#include "game/monetization/iron_helper.h"
#include "game/monetization/max_helper.h"

ENGINE_COMPONENT(AdsManager);

// Starts at the minimum so that IsTimeToShowAds finds the gap already passed before the first
// interstitial of the process.
engine::LocalDateTime AdsManager::LastTimeShowAd = engine::LocalClock::MinValue();
std::string AdsManager::currentPlacement;
std::string AdsManager::currentItem;
engine::Event<AdType, AdEvent, std::string, std::string> AdsManager::OnStateChanged;

namespace {

// Seconds of game time, since Update subtracts deltaTime from the countdown that starts here.
constexpr float kCooldownSeconds = 30.0f;

DataManager* Data() { return DataManager::Existing(); }

// Null without a data manager. The pointer refers to a member of the manager, so use it at once
// and do not store it.
const GameConfig* Config() {
  DataManager* data = Data();
  return data ? &data->gameConfig : nullptr;
}

// Callers may pass an empty callback. Calling an empty std::function would throw, so direct
// reports in this file go through this check.
void Report(const std::function<void(AdEvent)>& onSuccess, AdEvent adEvent) {
  if (onSuccess) onSuccess(adEvent);
}

// The ad state lives for the process; an engine reset (a test's fresh process) starts it over.
const bool kResetWithTheEngine = [] {
  // The initializer of a namespace-scope constant registers the hook once while the program loads,
  // so no component has to exist first. The bool only gives the lambda something to initialize.
  engine::Engine::AddResetHook([] {
    AdsManager::ResetState();
    MaxHelper::ResetState();
    IronHelper::ResetStatics();
  });
  return true;
}();

}  // namespace

// ---- life cycle ----

void AdsManager::Awake() {
  // A later AdsManager replaces an earlier one here, and the static methods then use the settings
  // of the newer one.
  instance = this;
  if (UIToggle* toggle = isRemoveAds.get()) toggle->OnChangedAction(&AdsManager::OnRemoveAdsToggleChanged);
  // The callback holds a handle instead of `this`, so a call that arrives after the component is
  // gone finds null and does nothing.
  engine::Handle<AdsManager> self(this);
  dataLoadedToken_ = DataManager::OnDataLoaded.Add([self] {
    if (AdsManager* live = self.get()) live->DataManager_OnLoaded();
  });
}

// The token from Awake removes just this component's listener and leaves the others on
// OnDataLoaded.
void AdsManager::OnDestroy() { DataManager::OnDataLoaded.Remove(dataLoadedToken_); }

void AdsManager::Start() {
  if (engine::Button* button = videoRewarded.get()) {
    engine::Handle<AdsManager> self(this);
    button->onClick().AddListener([self] {
      if (AdsManager* live = self.get()) live->TestVideoReward();
    });
  }
  if (initAtStart && Util::InternetConnection() && !isInit) Init();
}

// Runs only while interstitials are blocked. The countdown is refilled at the moment it expires,
// so the next block starts with a full one. With the default timeCountDown of 1, the first
// interstitial is allowed after about 1 s; after a MAX show clears canShowInter, the wait is 30 s.
void AdsManager::Update() {
  if (canShowInter) return;
  timeCountDown -= engine::Time::deltaTime();
  if (timeCountDown <= 0) {
    timeCountDown = kCooldownSeconds;
    canShowInter = true;
  }
}

// With initAtStart off, this is where the network gets started, once the data is there. The banner
// check at the end runs with either setting, because the removed-ads flag can only be read from
// loaded user data.
void AdsManager::DataManager_OnLoaded() {
  if (!initAtStart) {
    if (!Util::InternetConnection()) {
      FirebaseManager::LogEvent(std::string("no_internet"));
    } else if (!isInit) {
      Init();
    }
  }
  if (IsRemoveAds()) DestroyBanner();
}

// The new toggle value is ignored because IsRemoveAds reads the toggle itself and stores its state
// in the user data.
void AdsManager::OnRemoveAdsToggleChanged(bool) {
  if (IsRemoveAds()) DestroyBanner();
}

// ---- start-up ----

void AdsManager::Init() {
  AdsManager* self = instance.get();
  if (!self) {
    engine::Debug::LogError("[AdsManager] NULL");
    return;
  }
  // isInit turns true only when the network reports ready, so it cannot stop a second request made
  // in between. This flag can, because it is set as soon as a start is asked for.
  if (networkStarted_) {
    engine::Debug::Log("[AdsManager] the mediation network is already started");
    return;
  }
  switch (self->adNetWork) {
    case AdMobile::ADMOD:
      engine::Debug::LogError("Admob.Init(); Not implement!!");
      break;
    case AdMobile::IRONSOURCE:
      networkStarted_ = true;
      IronHelper::Init(false);
      break;
    case AdMobile::MAX:
      // Set before the coroutine starts, so another Init during the one-second delay is turned
      // away.
      networkStarted_ = true;
      self->StartCoroutine(self->initMaxDelay(1.0f));
      break;
  }
}

engine::Routine AdsManager::initMaxDelay(float delay) {
  co_await engine::WaitForSeconds{delay};
  // A start that could not even be asked for may be tried again by the next Init.
  if (!MaxHelper::Init(false)) networkStarted_ = false;
}

// ---- gates and shows ----

bool AdsManager::IsRemoveAds() {
  AdsManager* self = instance.get();
  DataManager* data = Data();
  UserData* user = data ? data->UserData() : nullptr;
  if (!self || !user) return false;
  // The toggle is copied into the user data only while the stored flag is false. Once the flag is
  // true the toggle is no longer read here, so switching it back does not clear the flag. The
  // question can therefore write to the user data.
  if (UIToggle* toggle = self->isRemoveAds.get(); toggle && !user->isRemovedAds()) user->SetIsRemovedAds(toggle->isOn());
  return user->isRemovedAds();
}

bool AdsManager::IsTimeToShowAds() {
  DataManager* data = Data();
  if (!data || !data->UserData()) return false;
  if (IsRemoveAds()) {
    engine::Debug::Log(std::string(" isRemovedAds: ") + TrueFalse(true));
    return false;
  }
  const auto gap = std::chrono::seconds(data->gameConfig.timePlayToShowAds);
  // The comparison is strict. With a gap of 60 s and a last ad at 12:00:00, the answer at exactly
  // 12:01:00 is still false and turns true just after it.
  if (LastTimeShowAd + gap < engine::LocalClock::Now()) {
    engine::Debug::Log("Time to show Ads!");
    return true;
  }
  engine::Debug::Log("Not time to show Ads!");
  return false;
}

bool AdsManager::IsConnected() {
  const engine::NetworkReachability reachability = engine::Application::internetReachability();
  return reachability == engine::NetworkReachability::ReachableViaCarrierDataNetwork ||
         reachability == engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

// Falls back to ADMOD without a component. For that value the readiness methods answer false and
// the load methods do nothing.
AdMobile AdsManager::AdNetwork() {
  AdsManager* self = instance.get();
  return self ? self->adNetWork : AdMobile::ADMOD;
}

// The checks run from general to specific: an ad already on screen, a missing component, then the
// gates for ads the user did not ask for, and last readiness. onSuccess also receives refusals
// such as NotTimeToShow, so a caller has to look at the AdEvent.
void AdsManager::ShowInterstitial(std::function<void(AdEvent)> onSuccess, const std::string& placementName, const std::string& itemId,
                                  bool userWanted) {
  // Has to stay ahead of the assignment to isAdShowing, so that a refused request leaves the state
  // of the running ad alone.
  if (RefuseWhileAnAdIsOnScreen(onSuccess, placementName)) return;
  isAdShowing = true;
  AdsManager* self = instance.get();
  if (!self) {
    engine::Debug::LogError("[AdsManager] NULL");
    Report(onSuccess, AdEvent::NotAvailable);
    return;
  }
  if (!userWanted) {
    if (!canShowInter) {
      engine::Debug::LogError("Đang trong thời gian countdown");
      return;
    }
    const GameConfig* config = Config();
    if (config && !config->isShowInter) return;
    if (!IsTimeToShowAds()) {
      Report(onSuccess, AdEvent::NotTimeToShow);
      return;
    }
    // IsTimeToShowAds has just answered true, which it does only with a data manager present. That
    // is why Data() and config are used here without a null check.
    const StagesAsset::Item& stage = Data()->CurrentStage();
    // A missing stage counts as level 0. With levelPlayToShowAds at 3, level 3 gives 2 and is
    // refused, while level 4 gives 3 and passes.
    if ((stage ? stage->level : 0) - 1 < config->levelPlayToShowAds) {
      Report(onSuccess, AdEvent::NotTimeToShow);
      return;
    }
    // Must remain the last of these gates. The flag is used up here, so a request refused earlier
    // does not spend the one skip that follows a rewarded video.
    if (latestAdsIsReward) {
      latestAdsIsReward = false;
      Report(onSuccess, AdEvent::NotTimeToShow);
      return;
    }
  }
  // For MAX this question also asks for a load when nothing is ready, so a refused request
  // prepares a later one.
  if (!InterstitialIsReady()) {
    Report(onSuccess, AdEvent::NotAvailable);
    SetStatus(AdType::Interstitial, AdEvent::NotAvailable, placementName, itemId);
    return;
  }
  ShowNoticeOnLoading();
  switch (self->adNetWork) {
    case AdMobile::ADMOD:
      engine::Debug::LogError("AdmobInterstitial.Show(onSuccess, placementName); Not implement!!");
      break;
    case AdMobile::IRONSOURCE:
      // While this is true, AppOpenAdManager::ShowAdIfAvailable returns without showing or
      // loading. It is set before the adapter is called so that the app-open ad is held back from
      // the request on.
      isShowCheckAOA = true;
      IronHelper::ShowInterstitial(std::move(onSuccess), placementName, itemId, 1.0f);
      break;
    case AdMobile::MAX:
      isShowCheckAOA = true;
      MaxHelper::ShowInterstitial(std::move(onSuccess), placementName, itemId, 1.0f);
      // Starts the cooldown that Update counts down.
      canShowInter = false;
      break;
    default:
      Report(onSuccess, AdEvent::NotAvailable);
  }
}

// Uses none of the interstitial gates for cooldown, time gap, level or removed ads. Readiness is
// not asked here either; the request goes on to the adapter once the remote switch and the
// connection allow it.
void AdsManager::ShowVideoReward(std::function<void(AdEvent)> onSuccess, const std::string& placementName, const std::string& itemId) {
  if (RefuseWhileAnAdIsOnScreen(onSuccess, placementName)) return;
  AdsManager* self = instance.get();
  if (!self) {
    engine::Debug::LogError("[AdsManager] NULL");
    Report(onSuccess, AdEvent::NotAvailable);
    return;
  }
  // Without a data manager there is no switch to read, and the request goes on.
  if (const GameConfig* config = Config(); config && !config->isShowReward) {
    // Switched off remotely: callers that hid a button for the video give it back.
    Report(onSuccess, AdEvent::NotAvailable);
    return;
  }
  if (!IsConnected()) {
    engine::Debug::Log("Connection Error - Failed to connect to server. Please check your internet connection and try again!");
    // The status is recorded before the callback runs, so a callback that reads currentEvent finds
    // NotInternet.
    SetStatus(AdType::VideoReward, AdEvent::NotInternet, placementName, itemId);
    Report(onSuccess, AdEvent::NotInternet);
    return;
  }
  ShowNoticeOnLoading();
  switch (self->adNetWork) {
    case AdMobile::ADMOD:
      engine::Debug::LogError("AdmobVideoReward.Show(onSuccess, placement);  Not implement!!");
      break;
    case AdMobile::IRONSOURCE:
      isShowCheckAOA = true;
      IronHelper::ShowRewarded(std::move(onSuccess), placementName, itemId, 3.0f);
      break;
    case AdMobile::MAX:
      isShowCheckAOA = true;
      MaxHelper::ShowRewarded(std::move(onSuccess), placementName, itemId, 3.0f);
      break;
    default:
      Report(onSuccess, AdEvent::NotAvailable);
  }
}

bool AdsManager::RefuseWhileAnAdIsOnScreen(const std::function<void(AdEvent)>& onSuccess, const std::string& placementName) {
  // Tests whether a kind is stored, not which one: a rewarded video on screen blocks an
  // interstitial and the other way round.
  if (!fullScreenAdOnScreen) return false;
  engine::Debug::LogWarning("[AdsManager] a full-screen ad is on screen; not showing " + placementName);
  Report(onSuccess, AdEvent::NotAvailable);
  return true;
}

bool AdsManager::InterstitialIsReady() {
  switch (AdNetwork()) {
    case AdMobile::IRONSOURCE:
      return IronHelper::InterIsReady;
    case AdMobile::MAX:
      if (MaxHelper::InterIsReady) return true;
      // Asking has a side effect: each negative answer passes a load request on, which InterLoad
      // drops until the network is ready.
      InterLoad();
      return false;
    default:
      return false;
  }
}

bool AdsManager::VideoRewaredIsReady() {
  switch (AdNetwork()) {
    case AdMobile::IRONSOURCE:
      return IronHelper::RewardIsReady;
    case AdMobile::MAX:
      if (MaxHelper::RewardIsReady) return true;
      // Works as in InterstitialIsReady, with the rewarded load.
      RewardLoad();
      return false;
    default:
      return false;
  }
}

void AdsManager::InterLoad() {
  // Only MAX is loaded from here, and only after it reported ready. For other networks the call
  // does nothing.
  if (AdNetwork() != AdMobile::MAX || !isInit) return;
  if (MaxHelper* max = MaxHelper::instance.get()) max->InterLoad();
}

void AdsManager::RewardLoad() {
  if (AdNetwork() != AdMobile::MAX || !isInit) return;
  if (MaxHelper* max = MaxHelper::instance.get()) max->RewardLoad();
}

// ---- status ----

void AdsManager::SetStatus(AdType adType, AdEvent adEvent, const std::string& placementName, const std::string& itemId) {
  if (!instance.get()) return;
  currentType = adType;
  currentEvent = adEvent;
  currentPlacement = placementName;
  currentItem = itemId;
  // Success stamps the time as well, so a later Close moves it forward and the gap then counts
  // from the end of the ad.
  if (adEvent == AdEvent::Close && adType == AdType::Interstitial) LastTimeShowAd = engine::LocalClock::Now();
  if (adEvent == AdEvent::Success) {
    if (adType == AdType::Interstitial) LastTimeShowAd = engine::LocalClock::Now();
    // Reset by a success of either kind, interstitial or rewarded.
    TotalTimePlay = 0;
    ++TotalSuccess;
  }
  if (!OnStateChanged.empty()) OnStateChanged.Invoke(currentType, currentEvent, currentPlacement, currentItem);
  engine::Debug::Log(std::string(ToString(currentType)) + " " + ToString(currentEvent) + " " + currentPlacement + " " + currentItem);
}

// ---- banners and notices ----

void AdsManager::UpdateBannerArea() {
  if (IsRemoveAds()) DestroyBanner();
}

// Only MAX has banners to drop here; for IRONSOURCE the call is accepted and does nothing.
void AdsManager::DestroyBanner() {
  switch (AdNetwork()) {
    case AdMobile::ADMOD:
      engine::Debug::LogError("Admob DestroyBanner  Not implement!!");
      break;
    case AdMobile::IRONSOURCE:
      break;
    case AdMobile::MAX:
      MaxHelper::DestroyBaner();
      break;
  }
}

void AdsManager::ShowNoticeOnLoading() {
  try {
    engine::Debug::Log("Time to show ads... please wait!");
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("[AdsManager] ") + e.what());
  }
}

// Only these three outcomes produce a message; other events pass silently.
void AdsManager::ShowNoticeOnFail(AdEvent adEvent) {
  try {
    switch (adEvent) {
      case AdEvent::Fail: engine::Debug::LogError("Something wrong, please try again...!"); break;
      case AdEvent::NotAvailable: engine::Debug::LogError("Video not ready, please try again...!"); break;
      case AdEvent::NotInternet: engine::Debug::LogError("Please check your internet connection...!"); break;
      default: break;
    }
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("[AdsManager] ") + e.what());
  }
}

void AdsManager::TestVideoReward() {
  // Backdating also makes the time gap count as passed for the next interstitial. The rewarded
  // path itself does not read this value.
  LastTimeShowAd = engine::LocalClock::FromDate(1999, 1, 1);
  TotalTimePlay = 9999;
  ShowVideoReward([](AdEvent adEvent) { engine::Debug::Log(std::string("Test VideoReward: ") + ToString(adEvent)); },
                  "TestVideoRewardName", "TestVideoRewardId");
}

// Clears the static state only; scene settings belong to the component. With instance null, the
// static methods act as if no component existed until the next Awake. Listeners on OnStateChanged
// are dropped and have to subscribe again.
void AdsManager::ResetState() {
  instance = nullptr;
  isAdShowing = latestAdsIsReward = canShowInter = isInit = isShowCheckAOA = isClickAds = false;
  fullScreenAdOnScreen.reset();
  LastTimeShowAd = engine::LocalClock::MinValue();
  TotalTimePlay = 0;
  TotalSuccess = 0;
  currentType = AdType::Interstitial;
  currentEvent = AdEvent::Load;
  currentPlacement.clear();
  currentItem.clear();
  OnStateChanged.Clear();
  networkStarted_ = false;
}

// Passes on the per-component settings under their names. The static state is not visited and is
// restored by ResetState instead.
void AdsManager::VisitFields(engine::FieldVisitor& v) {
  v("adNetWork", adNetWork);
  v("initAtStart", initAtStart);
  v("videoRewarded", videoRewarded);
  v("isRemoveAds", isRemoveAds);
  v("timeCountDown", timeCountDown);
}
