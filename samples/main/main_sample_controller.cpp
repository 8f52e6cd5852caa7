/*
 * Brings the hub up as a chain of asynchronous steps. Awake clears preferences and subscribes to
 * the SDK's events; Start wires the buttons and requests the config, whose answer sets the
 * environment, fills the labels and asks for an update. All three update outcomes lead to InitQEV,
 * and login results then come back through the subscribed events. Callbacks that use the hub hold
 * a Handle and resolve it again when they run, so an answer that arrives after the hub is gone
 * does nothing.
 */
#include "samples/main/main_sample_controller.h"

#include <exception>
#include <utility>

#include "engine/core/fields.h"
#include "engine/core/prefs.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/json/json.h"
#include "samples/console/sample_console.h"
#include "samples/main/login_status.h"
#include "sdk/apps/qev_app.h"
#include "sdk/core/qev_core.h"
#include "sdk/models/app_info.h"
#include "sdk/models/mediations/admob_info.h"
#include "sdk/models/mediations/iron_source_info.h"
#include "sdk/models/mediations/max_info.h"
#include "sdk/notification/notification_manager.h"
#include "sdk/users/qev_user.h"

namespace samples {

void MainGameUI::VisitFields(engine::FieldVisitor& v) {
  v("txtLoginStatus", txtLoginStatus);
  v("txtUpdateMessage", txtUpdateMessage);
  v("txtDeviceId", txtDeviceId);
  v("txtOS", txtOS);
  v("txtVersion", txtVersion);
  v("txtPackageName", txtPackageName);
  v("txtSdkVersion", txtSdkVersion);
  v("txtIAPRevenue", txtIAPRevenue);
  v("btnAdsInhouse", btnAdsInhouse);
  v("btnLeaderboard", btnLeaderboard);
  v("btnNotification", btnNotification);
  v("txtLog", txtLog);
}

// Callers need to check only the MainGameUI itself, since a single missing label is skipped here.
// The string is taken by value and moved on, so temporaries are not copied again.
void Show(const engine::Handle<engine::Text>& text, std::string value) {
  if (engine::Text* label = text.get()) label->SetText(std::move(value));
}

// Subscribing here puts the handlers in place before Start sends the config request.
void MainSampleController::Awake() {
  // Every hub start is a fresh first session of the SDK's play-time trackers.
  engine::Prefs::DeleteKey("QEVTotalTimePlay");
  engine::Prefs::DeleteKey("is_first_session_time");
  engine::Prefs::DeleteKey("QEVSessionTime");
  SetQEVEventHandler();
}

void MainSampleController::Start() {
  SetButtonClickEvent();
  GetQEVConfig();
  // The function captures nothing and returns a fixed id, so it stays callable after the hub is
  // gone.
  qev::QEVCore::Instance()->SetFunctionGetAdjustId([] { return std::string("qeviduser"); });
}

// The SDK's events are process-wide and outlive this hub: its handlers go with it, so a hub loaded
// again never hears through a destroyed one.
void MainSampleController::OnDestroy() {
  // Each token must go back to the event whose Add returned it; the four are not interchangeable.
  qev::QEVClient::OnLoginSuccess.Remove(loginToken_);
  qev::QEVClient::OnApiError.Remove(apiErrorToken_);
  qev::NotificationManager::OnLog.Remove(notifyLogToken_);
  qev::NotificationManager::OnException.Remove(notifyExceptionToken_);
}

// Call it once per hub: a second call would overwrite the four tokens, and OnDestroy could no
// longer remove the first handlers.
void MainSampleController::SetQEVEventHandler() {
  const engine::Handle<MainSampleController> self(this);
  loginToken_ = qev::QEVClient::OnLoginSuccess.Add([self] {
    if (MainSampleController* hub = self.get()) hub->OnLoginSuccess();
  });
  apiErrorToken_ = qev::QEVClient::OnApiError.Add([self](const std::string& url, std::int64_t code, const std::string& error) {
    if (MainSampleController* hub = self.get()) hub->Instance_OnApiError(url, code, error);
  });
  notifyLogToken_ = qev::NotificationManager::OnLog.Add([self](const std::string& text) {
    if (MainSampleController* hub = self.get()) hub->ShowLog(text);
  });
  notifyExceptionToken_ = qev::NotificationManager::OnException.Add([self](const std::exception& e) {
    if (MainSampleController* hub = self.get()) hub->ShowLog(e.what());
  });
}

void MainSampleController::SetButtonClickEvent() {
  MainGameUI* ui = UI();
  if (!ui) return;
  const std::pair<engine::Button*, const char*> buttons[] = {
      {ui->btnAdsInhouse.get(), kAdsScene}, {ui->btnLeaderboard.get(), kLeaderboardScene}, {ui->btnNotification.get(), kNotificationScene}};
  for (const auto& [button, scene] : buttons) {
    // The listener copies a pointer to a constant string that lives as long as the program, and
    // nothing of the hub, so it needs no Handle. Buttons missing from the scene are skipped.
    if (button) button->onClick().AddListener([scene = scene] { engine::SceneManager::LoadScene(scene); });
  }
}

void MainSampleController::GetQEVConfig() {
  const engine::Handle<MainSampleController> self(this);
  qev::QEVCore::Instance()->GetConfig([self](const qev::ConfigResponse& response) {
    if (MainSampleController* hub = self.get()) hub->OnConfig(response);
  });
}

// The environment is set before the update request and before InitQEV, which both come later in
// the chain.
void MainSampleController::OnConfig(const qev::ConfigResponse& response) {
  qev::QEVCore* client = qev::QEVCore::Instance();
  client->SetEnvironment(response.environment);
  const qev::LoginInfo& info = client->GetLoginInfo();
  // Without a UI only the labels are skipped; the update check below still runs, so startup does
  // not depend on the screen.
  if (MainGameUI* ui = UI()) {
    Show(ui->txtDeviceId, "DeviceId: " + info.deviceId);
    Show(ui->txtOS, "OS: " + std::to_string(info.os));
    Show(ui->txtVersion, "Version: " + info.version);
    Show(ui->txtPackageName, "PackageName: " + info.pkName);
    Show(ui->txtSdkVersion, "SdkVersion: " + info.sdkVersion);
  }
  CheckUpdate();
}

// Exactly one way on matters here: an update, no update and an error each end in InitQEV, so a
// failed check does not block the login.
void MainSampleController::CheckUpdate() {
  const engine::Handle<MainSampleController> self(this);
  qev::QEVApp::GetUpdate(
      "en",
      [self](const qev::UpdateInfo& info) {
        if (MainSampleController* hub = self.get()) hub->OnUpdate(info);
      },
      [self] {
        MainSampleController* hub = self.get();
        if (!hub) return;
        if (MainGameUI* ui = hub->UI()) Show(ui->txtUpdateMessage, "Nothing Update");
        hub->InitQEV();
      },
      [self](std::int64_t, const std::string& error) {
        MainSampleController* hub = self.get();
        if (!hub) return;
        SampleConsole::LogError(error);
        if (MainGameUI* ui = hub->UI()) Show(ui->txtUpdateMessage, "Get Update Error: " + error);
        hub->InitQEV();
      });
}

// With message "v2", forceUpdate 0 shows "Not Force: v2" and 1 shows "Force: v2"; another value
// leaves the label as it was. A missing message counts as empty. InitQEV follows in every case, a
// forced update included.
void MainSampleController::OnUpdate(const qev::UpdateInfo& info) {
  if (MainGameUI* ui = UI()) {
    const std::string message = info.message.value_or("");
    if (info.forceUpdate == 0) Show(ui->txtUpdateMessage, "Not Force: " + message);
    else if (info.forceUpdate == 1) Show(ui->txtUpdateMessage, "Force: " + message);
  }
  InitQEV();
}

// The settings are handed over first and Init comes last, so that it starts with them in place.
void MainSampleController::InitQEV() {
  using qev::AdmobInfo;
  using qev::MAXInfo;
  qev::QEVCore* client = qev::QEVCore::Instance();
  // Placeholders: a game hands over its own attribution and mediation settings here.
  client->SetAdjustInfo(qev::AdjustInfo("YOUR_ADJUST_APP_TOKEN_KEY", "YOUR_ADJUST_ENVIRONMENT", "YOUR_ADJUST_SDK_VERSION"));
  client->SetIronSourceInfo(qev::IronSourceInfo("YOUR_IRONSOURCE_APP_KEY", "YOUR_IRONSOURCE_SDK_VERSION"));
  client->SetAdmobInfo(AdmobInfo("YOUR_ADMOB_APPID",
                                 {AdmobInfo::AdmobAdUnit("Admob_AppOpen_AdUnitId", AdmobInfo::AdmobAdFormat::AppOpen),
                                  AdmobInfo::AdmobAdUnit("Admob_Banner_AdUnitId", AdmobInfo::AdmobAdFormat::Banner),
                                  AdmobInfo::AdmobAdUnit("Admob_Interstitial_AdUnitId", AdmobInfo::AdmobAdFormat::Interstitial),
                                  AdmobInfo::AdmobAdUnit("Admob_RewardedIntersitial_AdUnitId",
                                                         AdmobInfo::AdmobAdFormat::RewardedIntersitial),
                                  AdmobInfo::AdmobAdUnit("Admob_Rewarded_AdUnitId", AdmobInfo::AdmobAdFormat::Rewarded),
                                  AdmobInfo::AdmobAdUnit("Admob_Native_AdUnitId", AdmobInfo::AdmobAdFormat::Native)}));
  client->SetMAXInfo(MAXInfo("YOUR_MAX_SDK_KEY", "MAX_SDK_VERSION",
                             {MAXInfo::MAXAdUnit("MAX_Banner_AdUnitId", MAXInfo::MAXAdFormat::Banner),
                              MAXInfo::MAXAdUnit("MAX_Interstitial_AdUnitId", MAXInfo::MAXAdFormat::Interstitial),
                              MAXInfo::MAXAdUnit("MAX_Native_AdUnitId", MAXInfo::MAXAdFormat::Native),
                              MAXInfo::MAXAdUnit("MAX_MREC_AdUnitId", MAXInfo::MAXAdFormat::MREC),
                              MAXInfo::MAXAdUnit("MAX_Rewarded_AdUnitId", MAXInfo::MAXAdFormat::Rewarded)}));
  client->SetFacebookInfo(qev::FacebookInfo("FACEBOOK_APP_ID", "FACEBOOK_CLIENT_TOKEN"));
  client->Init();
}

void MainSampleController::OnLoginSuccess() {
  if (MainGameUI* ui = UI()) Show(ui->txtLoginStatus, "QEV Logged");
  const engine::Handle<MainSampleController> self(this);
  qev::QEVUser::GetProperties(
      [self](const qev::UserProperties& properties) {
        MainSampleController* hub = self.get();
        // An answer without data leaves the label unchanged, while an empty set of properties
        // still writes it, with " (none set)" after the JSON.
        if (!hub || !properties.data) return;
        const std::string data = engine::json::SerializeObject(*properties.data);
        if (MainGameUI* ui = hub->UI()) Show(ui->txtIAPRevenue, "User properties: " + data + (properties.data->empty() ? " (none set)" : ""));
      },
      [](std::int64_t, const std::string& error) { SampleConsole::LogError("QEVUser.GetProperties error: " + error); });
}

void MainSampleController::Instance_OnApiError(const std::string& apiUrl, std::int64_t statusCode, const std::string& error) {
  SampleConsole::LogError("apiUrl: " + apiUrl + " - " + std::to_string(statusCode));
  SampleConsole::LogError("error: " + error);
  // Until a login succeeds, the status says why there is none yet.
  const qev::QEVClient* client = qev::QEVClient::GetInstance();
  if (client && client->IsLoggedIn()) return;
  // Status 401 with error "denied" shows "Login failed: 401 denied"; an empty error leaves just
  // "Login failed: 401". Other requests' failures yield no value here and stay on the console. The
  // same holds when there is no client, because LoginFailure checks for it again.
  if (const auto failure = LoginFailure(apiUrl, statusCode, error); failure && UI()) Show(UI()->txtLoginStatus, *failure);
}

// Both notification events write to this one label, so a new message takes the place of the last.
void MainSampleController::ShowLog(const std::string& text) {
  if (MainGameUI* ui = UI()) Show(ui->txtLog, text);
}

void MainSampleController::VisitFields(engine::FieldVisitor& v) { v("gameUI", gameUI); }

ENGINE_COMPONENT(MainGameUI);
ENGINE_COMPONENT(MainSampleController);

}  // namespace samples
