#pragma once
// The ad-mediation SDK as the game's adapter uses it: start-up with an SDK key, an interstitial and a
// rewarded unit (ready, load, show with a placement), a bottom banner, and the ad events with the
// ad's information record. Events may arrive on any thread; handlers hop to the main thread.

#include <functional>
#include <string>

namespace platform {

enum class MediationAdFormat { Interstitial = 0, Rewarded = 1, Banner = 2 };
const char* ToString(MediationAdFormat format);

enum class MediationEvent {
  Loaded = 0,
  LoadFailed,
  Displayed,
  DisplayFailed,
  Clicked,
  Hidden,
  RevenuePaid,
  ReceivedReward,
};
const char* ToString(MediationEvent event);

// What the network tells about one ad: the unit, the serving network, the placement, the format
// and the revenue of its impression in US dollars.
struct MediationAdInfo {
  std::string adUnitIdentifier;
  std::string networkName;
  std::string placement;
  std::string adFormat;
  double revenue = 0;
};

struct MediationErrorInfo {
  int code = 0;
  std::string message;
};

struct MediationReward {
  std::string label;
  int amount = 0;
};

// One event: the unit it concerns, the ad (when there is one), the failure or the reward.
struct MediationEventArgs {
  std::string adUnitId;
  MediationAdInfo info;
  MediationErrorInfo error;
  MediationReward reward;
};

enum class BannerPosition { BottomCenter = 0 };

class MediationSdk {
 public:
  using Handler = std::function<void(const MediationEventArgs&)>;
  virtual ~MediationSdk() = default;

  virtual void SetSdkKey(const std::string& sdkKey) = 0;
  // Asks the SDK to start; the initialised listeners run once it has. Throws when it cannot start.
  virtual void InitializeSdk() = 0;
  virtual void AddSdkInitializedListener(std::function<void()> listener) = 0;
  virtual bool IsSdkInitialized() const = 0;

  virtual bool IsInterstitialReady(const std::string& adUnitId) = 0;
  virtual void LoadInterstitial(const std::string& adUnitId) = 0;
  virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement) = 0;

  virtual bool IsRewardedAdReady(const std::string& adUnitId) = 0;
  virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
  virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) = 0;

  virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
  // Colour as "#RRGGBBAA".
  virtual void SetBannerBackgroundColor(const std::string& adUnitId, const std::string& color) = 0;
  virtual void ShowBanner(const std::string& adUnitId) = 0;

  // Handlers run in the order they were added.
  virtual void AddListener(MediationAdFormat format, MediationEvent event, Handler handler) = 0;
};

// The SDK of this build (the test-mode stand-in).
MediationSdk& Mediation();

}  // namespace platform
