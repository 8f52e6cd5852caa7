/*
 * Runs the SDK start-up as a chain of callbacks, each step beginning in the answer to the one
 * before: config, environment, update check, Init. A forced update is the one answer to the check
 * that ends the chain before Init. The device id follows a separate timed path that repeats until
 * an id arrives. The static logging methods turn game events into SDK analytics calls, and the two
 * for ads first make sure that a bridge exists.
 */
#include "game/monetization/qev_sdk.h"

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/prefs.h"
#include "engine/core/registry.h"
#include "game/core/data_manager.h"
#include "game/core/number_text.h"
#include "game/framework/event_dispatcher.h"
#include "game/screens/data_update_game.h"
#include "platform/attribution/attribution_service.h"
#include "sdk/analytics/qev_analytics.h"
#include "sdk/apps/qev_app.h"
#include "sdk/core/qev_core.h"
#include "sdk/models/config_response.h"
#include "sdk/models/update_info.h"
#include "sdk/users/qev_user.h"

ENGINE_COMPONENT(QEVSdk);

namespace {

constexpr float kDeviceIdDelay = 6.0f;
constexpr float kDeviceIdRetry = 5.0f;

// The current stage's level number, 0 while none is current.
int CurrentLevel() {
  DataManager* data = DataManager::Existing();
  if (!data) return 0;
  const auto& stage = data->CurrentStage();
  return stage ? stage->level : 0;
}

// Fields missing from the answer become empty strings, so listeners need not handle absent values.
// `canUpdate` carries the forced flag: true for forceUpdate 1, false for 0.
void PostUpdate(const qev::UpdateInfo& data, bool forced) {
  DataUpdateGame update;
  update.canUpdate = forced;
  update.message = data.message.value_or("");
  update.link = data.link.value_or("");
  update.version = data.version.value_or("");
  EventDispatcher::Instance()->PostEvent(EventID::UpdateVersionGame, update);
}

}  // namespace

void QEVSdk::Start() {
  GetQVEConfig();
  Invoke("SetUserProperties", kDeviceIdDelay, [this] { SetUserProperties(); });
}

void QEVSdk::GetQVEConfig() {
  // The callback holds a handle rather than `this`, since the answer may come after the bridge is
  // destroyed; it is then ignored. The other requests below do the same.
  engine::Handle<QEVSdk> self(this);
  qev::QEVCore::Instance()->GetConfig([self](const qev::ConfigResponse& response) {
    if (QEVSdk* bridge = self.get()) bridge->OnConfigReceived(response);
  });
}

void QEVSdk::OnConfigReceived(const qev::ConfigResponse& response) {
  // The environment is set before the update check goes out, and so before any path to Init.
  qev::QEVCore::Instance()->SetEnvironment(response.environment);
  CheckUpdateApp();
}

void QEVSdk::CheckUpdateApp() {
  engine::Handle<QEVSdk> self(this);
  qev::QEVApp::GetUpdate(
      "en",
      [self](const qev::UpdateInfo& data) {
        if (QEVSdk* bridge = self.get()) bridge->OnUpdateInfoReceived(data);
      },
      [self] {
        if (QEVSdk* bridge = self.get()) bridge->OnNoUpdate();
      },
      [self](std::int64_t statusCode, const std::string& error) {
        if (QEVSdk* bridge = self.get()) bridge->OnUpdateCheckError(statusCode, error);
      });
}

void QEVSdk::OnUpdateInfoReceived(const qev::UpdateInfo& data) {
  if (data.forceUpdate == 1) {
    // A forced update: the player must update first; this run does not start the SDK.
    PostUpdate(data, true);
    return;
  }
  // An optional update is offered; any answer but "forced" lets the session start, so an unknown
  // value never leaves the SDK without a login for the run.
  if (data.forceUpdate == 0) PostUpdate(data, false);
  qev::QEVCore::Instance()->Init();
}

void QEVSdk::OnNoUpdate() { qev::QEVCore::Instance()->Init(); }

// A failed check must not cost the player the session, so the error is logged and Init runs as if
// there were no update.
void QEVSdk::OnUpdateCheckError(long long, const std::string& error) {
  engine::Debug::LogError(error);
  qev::QEVCore::Instance()->Init();
}

void QEVSdk::SetUserProperties() {
  engine::Handle<QEVSdk> self(this);
  // The attribution service answers on a thread of its own; the answer is handled on the main thread.
  platform::AttributionService::Instance().GetAdid([self](std::string id) {
    // The handle is only passed along on the service's thread and resolved on the main thread,
    // where the bridge can be used.
    engine::MainThread::Post([self, id = std::move(id)] {
      if (QEVSdk* bridge = self.get()) bridge->OnDeviceId(id);
    });
  });
}

void QEVSdk::OnDeviceId(const std::string& id) {
  if (id.empty()) {
    // There is no limit on the attempts. If each answer comes at once and is empty, the requests
    // go out about 6, 11 and 16 s after Start.
    Invoke("SetUserProperties", kDeviceIdRetry, [this] { SetUserProperties(); });
    return;
  }
  qev::QEVUser::SetUserProperties({qev::Property(qev::PropertyPreset::qevid, id)});
  engine::Debug::Log("[QEVSdk] device id obtained; qevid set");
}

// The second parameter is not used: each call is reported as a rewarded video at "hint_button".
// The level is "0" while no stage is current.
void QEVSdk::AdsLog(qev::analytics::AdActionType actionType, const std::string&) {
  Instance();  // a bare bridge starts the session on its first frame when none was placed
  const std::string level = std::to_string(CurrentLevel());
  qev::QEVAnalytics::AdsLog(level, qev::analytics::AdType::videoReward, "hint_button", "", "", actionType, "");
  engine::Debug::Log("QEVAnalytics.AdsLog " + level + " : videoReward");
}

void QEVSdk::AdImpressionLog(qev::analytics::AdPlatform, const MaxAdInfo& info, const std::string&, const std::string&,
                             const std::string&) {
  Instance();
  const int level = CurrentLevel();
  // The SDK gets the level plus one, while the debug line shows it unchanged: at level 7 it
  // receives "8" and the log says 7. The platform is fixed to Applovin whatever the caller passes.
  qev::QEVAnalytics::AdImpressionLog(std::to_string(level + 1), qev::analytics::AdPlatform::Applovin, info.NetworkName,
                                     info.AdFormat, info.Revenue, "A", "2", "");
  engine::Debug::Log("QEVAnalytics.AdImpressionLog " + std::to_string(level) + " : " + NumberText(info.Revenue));
}

void QEVSdk::LevelLog(int currentLevel, qev::analytics::LevelTrackingStatus levelStatus, const std::string&,
                      const std::string& userType, const std::string&) {
  using qev::analytics::LevelTrackingStatus;
  const std::string level = std::to_string(currentLevel);
  if (levelStatus == LevelTrackingStatus::win || levelStatus == LevelTrackingStatus::start) {
    // Wins and starts are each reported once per level, remembered in the preferences under
    // separate keys: winning level 5 sets start_level_5, starting it sets play_level_5. Renaming a
    // key would make levels already reported count again.
    const std::string key = (levelStatus == LevelTrackingStatus::win ? "start_level_" : "play_level_") + level;
    if (engine::Prefs::GetInt(key, 0) == 0) {
      qev::QEVAnalytics::LevelLog(level, levelStatus, userType, "", "");
      engine::Prefs::SetInt(key, 1);
    }
  }
  // Written on each call, also when the level was reported before or the status is neither win nor
  // start.
  engine::Debug::Log("QEVAnalytics.LevelLog " + level + " : " + qev::QEVAnalytics::ToText(levelStatus));
}

void QEVSdk::ClickIAPButton(const std::string& id, const std::string& productName) {
  // The three purchase methods share one event name and are told apart by "status", sent as text:
  // "-1" here, "8" for a completed purchase, the caller's number for a failed one.
  qev::QEVAnalytics::LogEvent("iap_progress", {qev::Parameter("orderId", id), qev::Parameter("productName", productName),
                                               qev::Parameter("status", std::string("-1"))});
}

void QEVSdk::BuyIAPSucces(const std::string& id, const std::string& storeID, const std::string& productName) {
  // Only this report has a store order id; "orderId" is the field common to all three.
  qev::QEVAnalytics::LogEvent("iap_progress", {qev::Parameter("orderId", id), qev::Parameter("storeOrderId", storeID),
                                               qev::Parameter("productName", productName),
                                               qev::Parameter("status", std::string("8"))});
}

void QEVSdk::BuyIAPFalse(const std::string& id, const std::string& productName, int status) {
  qev::QEVAnalytics::LogEvent("iap_progress", {qev::Parameter("orderId", id), qev::Parameter("productName", productName),
                                               qev::Parameter("status", std::to_string(status))});
}
