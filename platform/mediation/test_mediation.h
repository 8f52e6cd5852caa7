#pragma once
// The mediation SDK of this build, in test mode. Its clock is the engine's unscaled frame time
// (a frame hook advances it), so latencies and viewer timings are exact on the manual clock.
//
// Scripted (tests, headless runs): start-up delay or failure; per ad unit a queue of load outcomes
// (fill after a latency, or a failure with a code); per show what the viewer does (display failure,
// close after N s, click, watch to the reward or close early) and the impression's revenue; which
// thread the events arrive on. Headless runs read "mediation_script.json" from the data folder when
// present; without one every load fills at once and the viewer closes after 2 s, rewarded videos
// watched to the reward.
// On the desktop (UsePanel) a person is the viewer: a full-screen test panel with the placement, a
// countdown to the reward and a close button; a click on the ad area is a click on the ad.
// Every call and event is recorded, and appended as a JSON line to "mediation.jsonl" in the data
// folder when one is in use.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/object.h"
#include "platform/mediation/mediation_sdk.h"

namespace platform {

class ServiceThread;

class TestMediation : public MediationSdk {
 public:
  enum class Delivery { MainThread = 0, Background = 1 };

  struct InitScript {
    double delay = 0;  // seconds until the SDK reports it is initialised
    bool fails = false;  // InitializeSdk throws `failure`
    std::string failure = "the mediation SDK could not start";
  };
  struct LoadOutcome {
    bool fill = true;
    double latency = 0;  // seconds until the loaded or failed event
    int errorCode = 204;
    std::string message = "No Fill";
    std::string network = "TestNetwork";
    double revenue = 0.0015;  // USD, paid when the ad is displayed
  };
  struct Viewer {
    bool displayFails = false;
    int displayErrorCode = -23;
    std::string displayMessage = "The ad could not be displayed";
    double closeAfter = 2;     // seconds after display
    bool watchToReward = true;  // rewarded: watched long enough for the reward
    double rewardAfter = 1;     // seconds after display, at most closeAfter
    double clickAfter = -1;     // seconds after display; below 0 no click
  };
  struct Script {
    InitScript init;
    Delivery delivery = Delivery::MainThread;
    LoadOutcome load;                                       // when a unit has no queued outcome
    std::map<std::string, std::deque<LoadOutcome>> loads;  // per ad unit, one per load
    Viewer viewer;                                          // when no viewer is queued
    std::deque<Viewer> viewers;                             // one per show
  };

  static TestMediation& Instance();

  // The script file's text as a script; nothing (with `error` set) when it is malformed.
  static std::optional<Script> ParseScript(const std::string& text, std::string& error);

  void SetScript(Script script);
  // Records to "mediation.jsonl" in the folder; reads "mediation_script.json" there when present.
  void UseDataFolder(const std::filesystem::path& folder);
  // A person watches the ads on the test panel instead of the scripted viewer.
  void UsePanel(bool on);

  // SDK side.
  void SetSdkKey(const std::string& sdkKey) override;
  void InitializeSdk() override;
  void AddSdkInitializedListener(std::function<void()> listener) override;
  bool IsSdkInitialized() const override;
  bool IsInterstitialReady(const std::string& adUnitId) override;
  void LoadInterstitial(const std::string& adUnitId) override;
  void ShowInterstitial(const std::string& adUnitId, const std::string& placement) override;
  bool IsRewardedAdReady(const std::string& adUnitId) override;
  void LoadRewardedAd(const std::string& adUnitId) override;
  void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) override;
  void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
  void SetBannerBackgroundColor(const std::string& adUnitId, const std::string& color) override;
  void ShowBanner(const std::string& adUnitId) override;
  void AddListener(MediationAdFormat format, MediationEvent event, Handler handler) override;

  // The panel's buttons.
  void PanelClick();
  void PanelClose();
  bool panelShowing() const;
  // Seconds left to the reward of the rewarded video on the panel (0 once earned).
  double panelRewardLeft() const;

  // Every call and event so far, in order ({"time", "call" or "event", ...}).
  std::vector<nlohmann::ordered_json> records() const;
  // How many records have that call or event name.
  size_t Count(const std::string& name) const;
  // The SDK's clock: seconds since the last Reset.
  double now() const;
  // Moves the clock and runs what became due (the frame hook calls it every frame).
  void Tick(double seconds);
  // Waits until every event handed to the background thread has been delivered.
  void WaitIdle();
  // Forgets everything: script, listeners, ads, records, folder (also at Engine::Reset).
  void Reset();

  ~TestMediation() override;

 private:
  TestMediation();
  struct Ad {
    LoadOutcome outcome;
    std::string adUnitId;
  };
  struct Unit {
    bool loading = false;
    std::optional<Ad> ready;
  };
  struct Due {
    double at;
    uint64_t order;
    std::function<void()> action;
  };

  bool IsReady(MediationAdFormat format, const std::string& adUnitId);
  void Load(MediationAdFormat format, const std::string& adUnitId);
  void Show(MediationAdFormat format, const std::string& adUnitId, const std::string& placement);
  void At(double at, std::function<void()> action);  // lock held
  void Fire(MediationAdFormat format, MediationEvent event, MediationEventArgs args);
  void Record(nlohmann::ordered_json line);  // lock held
  void OpenPanel(MediationAdFormat format, const MediationEventArgs& shown);
  void ClosePanel();

  mutable std::mutex mutex_;
  Script script_;
  std::filesystem::path folder_;
  bool panel_ = false;
  double now_ = 0;
  uint64_t order_ = 0;
  std::vector<Due> due_;
  std::map<std::string, Unit> units_;
  bool initializing_ = false;
  bool initialized_ = false;
  bool showing_ = false;
  std::vector<std::function<void()>> initListeners_;
  std::map<std::pair<MediationAdFormat, MediationEvent>, std::vector<Handler>> listeners_;
  std::vector<nlohmann::ordered_json> records_;
  // The ad on the panel.
  struct PanelAd {
    MediationAdFormat format;
    MediationEventArgs shown;
    double rewardAt = 0;
    bool rewarded = false;
    engine::ObjectId root;
  };
  std::optional<PanelAd> panelAd_;
  std::unique_ptr<ServiceThread> worker_;
};

}  // namespace platform
