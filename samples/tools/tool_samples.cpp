#include "samples/tools/tool_samples.h"

#include "engine/core/application.h"
#include "engine/core/fields.h"
#include "engine/core/prefs.h"
#include "engine/core/registry.h"
#include "engine/input/input.h"
#include "samples/console/sample_console.h"
#include "samples/main/bind_click.h"
#include "sdk/analytics/qev_analytics.h"
#include "sdk/analytics/qev_duration.h"
#include "sdk/core/qev_core.h"
#include "sdk/models/login_info.h"

namespace samples {

using qev::analytics::TaskQuestStatus;

void QEVDurationSample::Awake() { SampleConsole::Log(engine::Application::persistentDataPath().string()); }

void QEVDurationSample::Start() { StartCoroutine(WaitForLogin()); }

engine::Routine QEVDurationSample::WaitForLogin() {
  co_await engine::WaitUntil([] { return qev::QEVCore::Instance()->IsLoggedIn(); });
}

void QEVDurationSample::Update() {
  if (taskNames.empty()) return;
  const std::string& task = taskNames.front();
  if (engine::Input::GetKeyDown(engine::KeyCode::S)) {
    qev::QEVAnalytics::TaskQuestLog(currentLevel, task, 1, TaskQuestStatus::start, "", "", "");
    SampleConsole::Log("Start Quest: " + task);
  } else if (engine::Input::GetKeyDown(engine::KeyCode::C)) {
    qev::QEVAnalytics::TaskQuestLog(currentLevel, task, 1, TaskQuestStatus::candone, "", "", "");
    LogDuration(task);
  } else if (engine::Input::GetKeyDown(engine::KeyCode::E)) {
    qev::QEVAnalytics::TaskQuestLog(currentLevel, task, 1, TaskQuestStatus::done, "", "", "");
    LogDuration(task);
  }
}

void QEVDurationSample::LogDuration(const std::string& task) {
  const int seconds = qev::QEVTaskQuestDuration::GetTaskDuration(task);
  SampleConsole::Log("Done Quest: " + task + " - " + std::to_string(seconds) + "s");
}

void QEVDurationSample::OnApplicationPause(bool pauseStatus) { SampleConsole::Log(std::string("Pause: ") + (pauseStatus ? "True" : "False")); }

void QEVDurationSample::VisitFields(engine::FieldVisitor& v) {
  v("currentLevel", currentLevel);
  v("taskNames", taskNames);
}

void Test::Start() {
  using engine::SystemInfo;
  SampleConsole::Log("deviceName: " + SystemInfo::deviceName());
  SampleConsole::Log("deviceModel: " + SystemInfo::deviceModel());
  SampleConsole::Log("deviceType: " + qev::LoginInfo::GetDeviceType());
  SampleConsole::Log("deviceUniqueIdentifier: " + SystemInfo::deviceUniqueIdentifier());
  SampleConsole::Log("operatingSystem: " + SystemInfo::operatingSystem());
  SampleConsole::Log("operatingSystemFamily: " + qev::LoginInfo::GetOperatingSystemFamily());
  SampleConsole::Log("processorType: " + SystemInfo::processorType());
  SampleConsole::Log("processorCount: " + std::to_string(SystemInfo::processorCount()));
  SampleConsole::Log("systemMemorySize: " + std::to_string(SystemInfo::systemMemorySize()));
}

void TestEventBatch::Start() {
  // Every preference of the app goes, the SDK's included: the next login is a first one.
  engine::Prefs::DeleteAll();
  BindClick(btnLogin, this, &TestEventBatch::Login);
  BindClick(btnSendEvent, this, &TestEventBatch::SendEvent);
}

void TestEventBatch::Login() {
  qev::QEVCore::Instance()->GetConfig([](const qev::ConfigResponse& response) {
    qev::QEVCore* client = qev::QEVCore::Instance();
    client->SetEnvironment(response.environment);
    client->Init();
  });
}

void TestEventBatch::SendEvent() {
  using qev::analytics::LevelTrackingStatus;
  qev::QEVAnalytics::LevelLog("1_1_1", LevelTrackingStatus::start, "A", "2", "");
  qev::QEVAnalytics::LevelLog("1_1_1", LevelTrackingStatus::win, "A", "2", "");
}

void TestEventBatch::VisitFields(engine::FieldVisitor& v) {
  v("btnLogin", btnLogin);
  v("btnSendEvent", btnSendEvent);
}

ENGINE_COMPONENT(QEVDurationSample);
ENGINE_COMPONENT(Test);
ENGINE_COMPONENT(TestEventBatch);

}  // namespace samples
