#pragma once
// The ad facade: the one place through which the game asks for an interstitial or a rewarded video.
// It starts the chosen mediation network, gates interstitials (cooldown, time gap since the last
// one, level threshold, remote switch, removed ads, once after a rewarded video), checks readiness
// and reachability, hands the request to the network's adapter and reports the outcome as an
// AdEvent. It also keeps the shared ad state the adapters, the app-open ad and the screens read.
// Almost everything is static; `instance` is the component created last. Main thread only.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/local_clock.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "game/monetization/ad_types.h"

class UIToggle;

// The mediation network chosen in the scene.
enum class AdMobile { ADMOD = 0, IRONSOURCE = 1, MAX = 2 };

class AdsManager : public engine::Component {
 public:
  using AdsDelegate = std::function<void(AdType, AdEvent, const std::string&, const std::string&)>;

  // Settings of the scene.
  AdMobile adNetWork = AdMobile::ADMOD;
  bool initAtStart = true;
  // Debug button: a click runs TestVideoReward.
  engine::Handle<engine::Button> videoRewarded;
  // Settings toggle through which the user can switch ads off.
  engine::Handle<UIToggle> isRemoveAds;
  // The interstitial cooldown, counting down in game time.
  float timeCountDown = 1.0f;

  static inline engine::Handle<AdsManager> instance;
  // A full-screen interstitial was asked for; the screens' result handlers clear it.
  static inline bool isAdShowing = false;
  // The last rewarded video succeeded: the next interstitial that passes every other gate is skipped.
  static inline bool latestAdsIsReward = false;
  // The cooldown has run out.
  static inline bool canShowInter = false;
  // The mediation network reported ready.
  static inline bool isInit = false;
  // A full-screen mediation ad was requested and has not closed: the app-open ad stays away.
  static inline bool isShowCheckAOA = false;
  // A click on a full-screen ad opens the app-open ad.
  static inline bool isClickAds = false;
  // The kind of the mediation ad on screen, from its show until it closes or fails to display.
  // While one is there, new show requests answer NotAvailable and failures of other loads leave
  // the game stopped.
  static inline std::optional<AdType> fullScreenAdOnScreen;
  // When the last interstitial was displayed or closed (local date-time).
  static engine::LocalDateTime LastTimeShowAd;
  static inline float TotalTimePlay = 0;
  static inline int TotalSuccess = 0;
  // The last recorded status.
  static inline AdType currentType = AdType::Interstitial;
  static inline AdEvent currentEvent = AdEvent::Load;
  static std::string currentPlacement;
  static std::string currentItem;
  // Raised by every recorded status: type, event, placement, item id.
  static engine::Event<AdType, AdEvent, std::string, std::string> OnStateChanged;

  // Starts the mediation network (once per process).
  static void Init();
  // Drops the banners when the user removed ads.
  static void UpdateBannerArea();
  static void DestroyBanner();
  // userWanted skips every gate but readiness.
  static void ShowInterstitial(std::function<void(AdEvent)> onSuccess, const std::string& placementName,
                               const std::string& itemId, bool userWanted = false);
  static void ShowVideoReward(std::function<void(AdEvent)> onSuccess, const std::string& placementName,
                              const std::string& itemId);
  // While a full-screen ad is on screen: reports NotAvailable and answers true; the request
  // changes nothing else.
  static bool RefuseWhileAnAdIsOnScreen(const std::function<void(AdEvent)>& onSuccess, const std::string& placementName);
  // Readiness of the chosen network; a MAX answer of not ready also asks for a load.
  static bool InterstitialIsReady();
  static bool VideoRewaredIsReady();
  static void InterLoad();
  static void RewardLoad();
  static void SetStatus(AdType adType, AdEvent adEvent, const std::string& placementName, const std::string& itemId);
  static bool IsRemoveAds();
  // The time gap since the last interstitial has passed (and ads are not removed).
  static bool IsTimeToShowAds();
  static bool IsConnected();
  static AdMobile AdNetwork();
  static void ShowNoticeOnLoading();
  static void ShowNoticeOnFail(AdEvent adEvent);

  void TestVideoReward();
  // The data is loaded (4 s after the remote configuration is ready).
  void DataManager_OnLoaded();

  // Back to the state of a fresh process (tests).
  static void ResetState();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  engine::Routine initMaxDelay(float delay);
  static void OnRemoveAdsToggleChanged(bool);

  // The start of the network was asked for in this process.
  static inline bool networkStarted_ = false;
  uint64_t dataLoadedToken_ = 0;
};
