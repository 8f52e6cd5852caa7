/*
 * The components here report to the sample console. QEVDurationSample polls the keyboard each
 * frame, logs quest states for its first task and reads the task's duration back from the SDK.
 * TestEventBatch keeps the last known number of queued events in waiting_: Update compares it with
 * the live count, and SendEvent raises it in advance, so both rely on WaitingEvents counting the
 * same queues. Its client handlers live from Start to OnDestroy.
 */
#include "samples/tools/tool_samples.h"

#include "engine/core/application.h"
#include "engine/core/fields.h"
#include "engine/core/prefs.h"
#include "engine/core/registry.h"
#include "engine/input/input.h"
#include "samples/console/sample_console.h"
#include "samples/main/bind_click.h"
#include "samples/main/login_status.h"
#include "sdk/analytics/qev_analytics.h"
#include "sdk/analytics/qev_duration.h"
#include "sdk/core/qev_core.h"
#include "sdk/models/login_info.h"
#include "sdk/utilities/constants.h"

namespace samples {

using qev::analytics::TaskQuestStatus;

void QEVDurationSample::Awake() { SampleConsole::Log(engine::Application::persistentDataPath().string()); }

void QEVDurationSample::Start() { StartCoroutine(WaitForLogin()); }

engine::Routine QEVDurationSample::WaitForLogin() {
  co_await engine::WaitUntil([] { return qev::QEVCore::Instance()->IsLoggedIn(); });
}

void QEVDurationSample::Update() {
  // The list can be changed through its field, and front() on an empty vector is undefined, so
  // this check must come first.
  if (taskNames.empty()) return;
  const std::string& task = taskNames.front();
  // The chain handles one key per frame: with S and C pressed together, S wins and C is dropped.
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

// Serves both the C and the E key. A task measured at 12 seconds prints "Done Quest: quest_1 -
// 12s".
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
  const engine::Handle<TestEventBatch> self(this);
  loginToken_ = qev::QEVClient::OnLoginSuccess.Add([self] {
    if (self.get()) SampleConsole::Log("Logged in: events leave in batches of " + std::to_string(qev::Constants::LogBatchSize()));
  });
  apiErrorToken_ = qev::QEVClient::OnApiError.Add([self](const std::string& url, std::int64_t code, const std::string& error) {
    // The handle serves purely as a sign of life here; no member is read through it.
    if (!self.get()) return;
    const auto login = LoginFailure(url, code, error);
    // A failed login gets its own wording; another request prints its address, status and error,
    // as in "Request failed: <url> - 500 timeout".
    SampleConsole::LogError(login ? *login : "Request failed: " + url + " - " + std::to_string(code) + " " + error);
  });
  subscribed_ = true;
  // Starting from the live count lets the first Update notice events that were queued earlier and
  // have left by then.
  waiting_ = WaitingEvents();
}

// The client's events are process-wide: the handlers go with the scene.
void TestEventBatch::OnDestroy() {
  // A component destroyed before its Start has not subscribed; the flag keeps its zero tokens away
  // from Remove.
  if (!subscribed_) return;
  qev::QEVClient::OnLoginSuccess.Remove(loginToken_);
  qev::QEVClient::OnApiError.Remove(apiErrorToken_);
  subscribed_ = false;
}

// Adds up four queues, so an event counts the same whichever of them holds it. Without a client
// the count is 0.
std::size_t TestEventBatch::WaitingEvents() {
  qev::QEVClient* client = qev::QEVClient::GetInstance();
  if (!client) return 0;
  return client->requestQueue.Count() + client->requestQueueMainThread.Count() + client->requestQueueSendNowBackgroundThread.Count() +
         client->requestQueueSendNowMainThread.Count();
}

// Reports only a net drop: from 7 to 5 prints "2 events sent, 5 waiting". A rise is stored
// silently as the new baseline.
void TestEventBatch::Update() {
  const std::size_t waiting = WaitingEvents();
  if (waiting < waiting_) {
    SampleConsole::Log(std::to_string(waiting_ - waiting) + " events sent, " + std::to_string(waiting) + " waiting");
  }
  waiting_ = waiting;
}

// The login needs the config first: its answer sets the environment, and Init follows. The
// callback captures nothing, so it also runs if the component is gone.
void TestEventBatch::Login() {
  SampleConsole::Log("Logging in...");
  qev::QEVCore::Instance()->GetConfig([](const qev::ConfigResponse& response) {
    qev::QEVCore* client = qev::QEVCore::Instance();
    client->SetEnvironment(response.environment);
    client->Init();
  });
}

void TestEventBatch::SendEvent() {
  using qev::analytics::LevelTrackingStatus;
  const qev::QEVClient* client = qev::QEVClient::GetInstance();
  if (!client) {
    SampleConsole::LogWarning("No SDK client: nothing queued");
    return;
  }
  // Counted before a full batch can leave, so that its leaving is seen.
  waiting_ = WaitingEvents() + 2;
  // The 2 added above stands for these two calls and must change with them. With 8 events waiting,
  // waiting_ becomes 10; if all 10 leave during the calls, the next Update still reports "10
  // events sent, 0 waiting".
  qev::QEVAnalytics::LevelLog("1_1_1", LevelTrackingStatus::start, "A", "2", "");
  qev::QEVAnalytics::LevelLog("1_1_1", LevelTrackingStatus::win, "A", "2", "");
  const std::string when = client->IsLoggedIn() ? "a full batch of " + std::to_string(qev::Constants::LogBatchSize()) +
                                                      " leaves at once, the rest at a pause (minimise the window)"
                                                : "they wait for the login";
  SampleConsole::Log("2 events queued, " + std::to_string(waiting_) + " waiting: " + when);
}

void TestEventBatch::VisitFields(engine::FieldVisitor& v) {
  v("btnLogin", btnLogin);
  v("btnSendEvent", btnSendEvent);
}

ENGINE_COMPONENT(QEVDurationSample);
ENGINE_COMPONENT(Test);
ENGINE_COMPONENT(TestEventBatch);

}  // namespace samples
