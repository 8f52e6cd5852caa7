/*
 * Ties the client to the engine's life cycle and to the background senders. OnComponentCreate sets
 * created_ and subscribes to scene loads; the start, physics, pause and quit callbacks do nothing
 * before that. Pause and quit tell the duration trackers first and then post a job that empties
 * both event queues from a sender thread. OnDestroy closes logging, stops the senders and gives up
 * the shared instance.
 */
#include "sdk/core/qev_client.h"

#include <chrono>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "sdk/analytics/qev_analytics.h"
#include "sdk/analytics/qev_duration.h"
#include "sdk/base/sdk_version.h"
#include "sdk/users/qev_user.h"
#include "sdk/utilities/constants.h"
#include "sdk/utilities/domain_helper.h"

namespace qev {

engine::Handle<QEVClient> QEVClient::instance;
StaticEvent<> QEVClient::OnLoginSuccess;
StaticEvent<const std::string&> QEVClient::OnMaintain;
StaticEvent<const std::string&, std::int64_t, const std::string&> QEVClient::OnApiError;

namespace {

// The steady clock only moves forward, so spans measured with it are not upset when the device's
// time is changed.
std::int64_t SteadyNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// The login time starts 24 hours back, so a check for any shorter span since the last login passes
// at once.
QEVClient::QEVClient()
    : loginTimestamp_(SteadyNanos() - std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::hours(24)).count()),
      self_(this),
      senders_(std::make_unique<BackgroundSenders>()) {
  // The lanes and the abort hook capture this, so the sender threads must be joined before the
  // client's members go.
  batchLane_ = senders_->AddLane([this] { return SendNextBackground(requestQueue, false); });
  nowLane_ = senders_->AddLane([this] { return SendNextBackground(requestQueueSendNowBackgroundThread, true); });
  senders_->SetAbort([this] { cancel_.Cancel(); });
}

// Joins the threads while the members they use still exist, also when OnDestroy has not run.
QEVClient::~QEVClient() { senders_->Shutdown(); }

// Zero and negative settings fall back to 10.
std::int32_t QEVClient::EffectiveTimeOut() const {
  constexpr std::int32_t kDefaultTimeOut = 10;
  return requestTimeOut > 0 ? requestTimeOut : kDefaultTimeOut;
}

// Looked up by appId when loginInfo is unset, then kept, so later calls return the same object
// while it stays set.
LoginInfo& QEVClient::GetLoginInfo() {
  if (!loginInfo) loginInfo = GetLoginInfo(appId);
  return *loginInfo;
}

std::string QEVClient::GetSDKVersion() { return std::string(SdkVersionText()); }

int QEVClient::GetTotalTimePlay() const { return QEVTotalTimePlay::GetTotalTimePlay(); }

bool QEVClient::IsAllowSendScore() const { return timeSendScore >= static_cast<float>(Constants::DelayTimeSendScore()); }

// Shifts the device's clock by the known difference, fractions included: with 2.5 the result is
// two and a half seconds ahead of it.
DateTime QEVClient::GetServerUtcTime() const {
  return UtcNow() + std::chrono::duration_cast<Ticks>(std::chrono::duration<double>(DiffSecondWithServer));
}

void QEVClient::BeginAdPause() {
  QEVTotalTimePlay::BeginAdPause();
  QEVSessionTime::BeginAdPause();
}

void QEVClient::EndAdPause() {
  QEVTotalTimePlay::EndAdPause();
  QEVSessionTime::EndAdPause();
}

void QEVClient::OnComponentCreate() {
  created_ = true;
  StartCoroutine(CountSeconds());
  eventTypes_ = QEVAnalytics::InitEventType();
  sceneToken_ = engine::SceneManager::sceneLoaded.Add(
      [handle = engine::Handle<QEVClient>(this)](engine::Scene* scene, engine::LoadSceneMode mode) {
        if (QEVClient* client = handle.get()) client->OnSceneLoaded(scene, mode);
      });
  sceneSubscribed_ = true;
  // The client created last becomes the shared instance.
  instance = engine::Handle<QEVClient>(this);
  responseResolver_ = std::make_shared<const ResponseResolver>(GetResponseResolver());
  DomainHelper::SetDomain(environment);
}

void QEVClient::OnComponentStart() {
  if (!created_) return;
  QEVTotalTimePlay::GetInstance().OnLoadGame();
  QEVTaskQuestDuration::GetInstance().OnLoadGame();
  QEVLevelDuration::GetInstance().OnLoadGame();
  QEVLevelMiniGameDuration::GetInstance().OnLoadGame();
  QEVSessionTime::GetInstance().OnLoadGame();
  DurationWatcher::GetInstance().OnLoadGame();
  SingleDurationWatcher::GetInstance().OnLoadGame();
}

void QEVClient::OnPhysicsStep() {
  if (!created_) return;
  timeSendScore += engine::Time::fixedDeltaTime();
  // A delay of zero or less turns play-time reports off; timeSendScore above keeps growing either
  // way.
  if (Constants::DelaySendTimePlay() <= 0) return;
  timePlay += engine::Time::fixedDeltaTime();
  if (timePlay >= static_cast<float>(Constants::DelaySendTimePlay())) {
    // Reports the time actually gathered, overshoot included, before starting again at 0: with a
    // delay of 60 and a sum of 60.02, the report says 60.02 and nothing is lost.
    QEVAnalytics::TimePlayRealTimeLog(timePlay);
    timePlay = 0;
  }
}

// An exception from a tracker or a send ends the handling here and does not reach the engine, but
// it also skips the steps after it.
void QEVClient::OnAppPause(bool pauseStatus) {
  if (!created_) return;
  try {
    QEVLevelDuration::GetInstance().OnAppPause(pauseStatus);
    QEVLevelMiniGameDuration::GetInstance().OnAppPause(pauseStatus);
    QEVTaskQuestDuration::GetInstance().OnAppPause(pauseStatus);
    QEVSessionTime::GetInstance().OnAppPause(pauseStatus);
    DurationWatcher::GetInstance().OnAppPause(pauseStatus);
    SingleDurationWatcher::GetInstance().OnAppPause(pauseStatus);
    QEVTotalTimePlay::GetInstance().OnAppPause(pauseStatus);
    // The trackers above hear of the pause even when nobody is logged in; the reports and the
    // drain need a login.
    if (!IsLoggedIn()) return;
    if (pauseStatus) {
      QEVAnalytics::SessionTimeLog(isNewUser_);
      SendOffScene();
    } else {
      QEVSessionTime::Restart();
      SendActiveScene();
    }
    // Comes last, so that events queued by the lines above leave with this drain.
    if (pauseStatus && IsNetworkReachable() && !IsWebBuild() && isAllowTracking_ && !destroyed_) PostDrain(std::nullopt, true);
  } catch (...) {
  }
}

void QEVClient::OnAppQuit() {
  if (!created_) return;
  QEVLevelDuration::GetInstance().OnAppQuit();
  QEVLevelMiniGameDuration::GetInstance().OnAppQuit();
  QEVTaskQuestDuration::GetInstance().OnAppQuit();
  QEVSessionTime::GetInstance().OnAppQuit();
  DurationWatcher::GetInstance().OnAppQuit();
  QEVTotalTimePlay::GetInstance().OnAppQuit();
  SingleDurationWatcher::GetInstance().OnAppQuit();
  // A web build reports through the ordinary log call; the others build the request themselves and
  // hand it to SendAtQuit, which may hold up the quit.
  if (IsWebBuild()) {
    QEVAnalytics::SessionTimeLog(isNewUser_);
  } else {
    SendAtQuit(QEVAnalytics::SessionTimeRequest(isNewUser_));
  }
  SetSceneProperty("");
}

// No frame follows a quit, so a main-loop request would never leave: online, the report goes from
// a sender, then (when logged in and tracking is allowed) the queues as the pause drain sends them,
// and the quit waits for them a bounded time. What is still out then is cut short by the destroy.
void QEVClient::SendAtQuit(std::optional<RequestInfo> report) {
  if (destroyed_ || !IsNetworkReachable()) return;
  const bool drain = IsLoggedIn() && isAllowTracking_;
  if (!report && !drain) return;
  // PostDrain returns false once the senders are shut down, and then there is nothing to wait for.
  // Otherwise the main thread blocks here for at most kQuitSendWait.
  if (PostDrain(std::move(report), drain) && !senders_->WaitIdleFor(kQuitSendWait)) {
    LogWarning("[QEV] quit: the sends still out are cut short");
  }
}

bool QEVClient::PostDrain(std::optional<RequestInfo> report, bool drain) {
  // Comes before Post, because the job may start on another thread as soon as it is posted.
  PublishSenderSettings();
  if (drain) {
    // Asked here, on the main thread's clock: a queue whose back-off is over is free again.
    QueueWaits(requestQueueSendNowBackgroundThread);
    QueueWaits(requestQueue);
  }
  // One job: the report, then the send-now events, then the batch events once they are through.
  // Each queue is taken whole when the job runs, so batches not yet sent go with it.
  auto held = std::make_shared<std::optional<RequestInfo>>(std::move(report));
  // std::function needs a copyable callable, and a lambda's captures are const; the shared pointer
  // meets the first and still lets the job move the report out.
  return senders_->Post([this, held, drain] {
    if (*held) SendRequestAsync(std::move(**held), nullptr);
    if (!drain) return;
    DrainBackground(requestQueueSendNowBackgroundThread);
    DrainBackground(requestQueue);
  });
}

// The order matters: destroyed_ is set first, then no scene event can arrive, then Shutdown joins
// the threads, so no sender is still using the client when this returns.
void QEVClient::OnDestroy() {
  // From here on logging does nothing, and the sends in flight are cut short.
  destroyed_ = true;
  if (sceneSubscribed_) {
    engine::SceneManager::sceneLoaded.Remove(sceneToken_);
    sceneSubscribed_ = false;
  }
  senders_->Shutdown();
  // A newer client may have taken the instance over; only its current holder clears it.
  if (instance.get() == this) instance = engine::Handle<QEVClient>();
}

void QEVClient::OnSceneLoaded(engine::Scene* scene, engine::LoadSceneMode) {
  if (!scene) return;
  // Two separate try blocks: if setting the property fails, the scene is still logged and counted.
  try {
    SetSceneProperty(scene->name());
  } catch (...) {
  }
  try {
    Log("scene loaded " + scene->name());
    QEVAnalytics::CounterLog({CounterItem(scene->name(), 1)}, "scene_active", "", "", "", "");
  } catch (...) {
  }
}

void QEVClient::ActiveSceneChanged(engine::Scene*, engine::Scene* next) {
  if (!next) return;
  try {
    SetSceneProperty(next->name());
  } catch (...) {
  }
  try {
    QEVAnalytics::CounterLog({CounterItem(next->name(), 1)}, "scene_active", "", "", "", "");
  } catch (...) {
  }
}

void QEVClient::SetSceneProperty(const std::string& name) {
  QEVUser::SetUserProperties({Property(PropertyPreset::scene, name)});
}

void QEVClient::SendActiveScene() {
  try {
    if (engine::Scene* scene = engine::SceneManager::GetActiveScene()) SetSceneProperty(scene->name());
  } catch (...) {
  }
}

// An empty name stands for no active scene; quitting sets the same value.
void QEVClient::SendOffScene() { SetSceneProperty(""); }

// Runs without end. Each wait starts after the previous one has finished, so timeCount_ counts
// completed waits and is not read from a clock.
engine::Routine QEVClient::CountSeconds() {
  for (;;) {
    co_await engine::WaitForSecondsRealtime{1.0f};
    ++timeCount_;
  }
}

// Stores the function but does not call it yet; the first attempt comes after adjustInvokeTime.
void QEVClient::SetFunctionGetAdjustId(std::function<std::string()> getAdjustId) {
  GetAdjustIdFunc = std::move(getAdjustId);
  Invoke("InvokeGetAdjustId", static_cast<float>(adjustInvokeTime), [this] { InvokeGetAdjustId(); });
}

// An unset function and one that throws both give an empty string, which InvokeGetAdjustId treats
// as not ready.
std::string QEVClient::GetAdjustId() const {
  if (!GetAdjustIdFunc) return std::string();
  try {
    return GetAdjustIdFunc();
  } catch (...) {
    return std::string();
  }
}

void QEVClient::InvokeGetAdjustId() {
  try {
    if (!GetAdjustIdFunc) return;
    const std::string id = GetAdjustId();
    if (!id.empty() && IsLoggedIn()) {
      QEVUser::SetUserProperties({Property(PropertyPreset::qevid, id)});
      return;
    }
    // Reached when the id is empty or nobody is logged in. Counting from 0 with retryAdjustNum at
    // 3, the first attempt is followed by three more; the fourth failure makes the count 4 and
    // ends the series.
    ++retryAdjustCount;
    if (retryAdjustCount <= retryAdjustNum) {
      Invoke("InvokeGetAdjustId", static_cast<float>(adjustInvokeTime), [this] { InvokeGetAdjustId(); });
    }
  } catch (...) {
  }
}

bool QEVClient::IsWebBuild() { return engine::Application::platform() == engine::RuntimePlatform::WebGLPlayer; }

bool QEVClient::IsNetworkReachable() {
  return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

// logRuntime silences this and the three methods below, but callers build their message text
// regardless.
void QEVClient::Log(const std::string& message) const {
  if (logRuntime) engine::Debug::Log(message);
}

void QEVClient::LogError(const std::string& errorMessage) const {
  if (logRuntime) engine::Debug::LogError(errorMessage);
}

void QEVClient::LogWarning(const std::string& errorMessage) const {
  if (logRuntime) engine::Debug::LogWarning(errorMessage);
}

void QEVClient::LogException(const std::exception& exception) const {
  if (logRuntime) engine::Debug::LogError(std::string("Exception: ") + exception.what());
}

}  // namespace qev
