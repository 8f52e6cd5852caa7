#pragma once
// The app-open ad: a full-screen ad shown when the player returns to the app, first asked for 3 s
// after the remote configuration is ready (which only loads one). At most one loaded ad; a reload
// after every show or failure; never while a mediation full-screen ad is under way.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/local_clock.h"

namespace platform::adview {
class AppOpenAd;
}

class AppOpenAdManager : public engine::Component {
 public:
  std::string AD_UNIT_ID_ANDROID;
  std::string AD_UNIT_ID_IOS;
  std::string AD_UNIT_ID;
  bool isShowingAd = false;
  // Sent as AdsPosition of "ads_open_app"; "application_pause" from the first resume on.
  std::optional<std::string> adsPosition;
  engine::LocalDateTime pauseTime{};
  engine::LocalDateTime startLoad{};
  std::function<void()> callbackShowAds;
  static inline float coutAOAInit = 0;
  static inline float coutAOAShow = 0;

  // The registered manager; when none is, a fresh one with default settings (no unit id).
  static AppOpenAdManager* Instance();
  // Shows the loaded ad when allowed, else loads one; callback may be empty.
  void ShowAdIfAvailable(std::function<void()> callback);
  void LoadAd(std::function<void()> callback);
  void CheckThenShow();
  bool IsAdAvailable() const { return ad_ != nullptr; }
  static std::string Percent();
  void HandleAdDidDismissFullScreenContent();

  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  void Listen(const std::shared_ptr<platform::adview::AppOpenAd>& ad);
  void RunShowCallback();

  std::shared_ptr<platform::adview::AppOpenAd> ad_;
  static inline engine::Handle<AppOpenAdManager> instance_;
};
