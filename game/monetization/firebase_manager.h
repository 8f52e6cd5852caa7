#pragma once
// The game's connection to the analytics and remote-configuration service: at start-up it checks
// the service, fetches the remote configuration, applies it to the settings record, the level-set
// choice and a few scene objects, then calls the readiness callback (once). During play it logs
// the analytics payload records, named events and ad revenue. The service answers on its own
// thread; every answer is handled on the main thread.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "game/monetization/ad_revenue.h"
#include "game/monetization/analytics_payloads.h"

class FirebaseManager : public engine::Component {
 public:
  static constexpr const char* kLogTag = "[FireBase] ";

  bool firebaseIsReady = false;
  int _typeDefault = 2;
  std::vector<std::string> parameterName;
  std::vector<std::string> parameterValue;
  std::string _null = "NONE";
  bool enableLog = true;
  engine::Handle<engine::GameObject> objHint;
  engine::Handle<engine::GameObject> objNative;
  engine::Handle<engine::GameObject> intro;
  engine::Handle<engine::GameObject> objDraw;
  engine::Handle<engine::RectTransform> rectTransform;

  // The first manager created (kept across scene loads), or null.
  static FirebaseManager* Instance() { return instance_.get(); }
  // The readiness callback handed to Init; consumed when it runs.
  static inline std::function<void()> OnDataLoaded;

  // Start-up and remote configuration; complete runs once, on the main thread.
  void Init(std::function<void()> complete);
  // Logs one payload record; dropped while the service has not reported ready.
  static void LogEvent(const AnalyticsPayload& payload);
  // Logs a named event without parameters, at once.
  static void LogEvent(const std::string& eventName);
  static void LogAdsRevenueMax(const MaxAdInfo& info);
  static void LogAdsRevenueAdmod(const AdValue& adValue, const std::string& nameAdUnit, const std::string& nameAdFormat);

  void Awake() override;
  void OnDestroy() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  void OnDependencies(int status, const std::string& statusName);
  void Fetch();
  void FetchComplete();
  void ApplyRemoteValues();
  void CallReady();

  static inline engine::Handle<FirebaseManager> instance_;
};
