#pragma once
// The SDK client: the one scene component through which the backend SDK works. It holds the editor
// settings, the login state, the server-clock offset and the one-second counter, runs every request
// (main-loop routines, and background sends for event batches), and keeps the four event queues.
// QEVCore is its concrete form.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/net/http_client.h"
#include "engine/net/web_request.h"
#include "sdk/analytics/event_type.h"
#include "sdk/base/nullable.h"
#include "sdk/base/request_content_type.h"
#include "sdk/base/request_info.h"
#include "sdk/base/static_event.h"
#include "sdk/core/background_senders.h"
#include "sdk/core/event_queue.h"
#include "sdk/core/multipart_form.h"
#include "sdk/core/request_messages.h"
#include "sdk/decoding/qev_serializer.h"
#include "sdk/decoding/response_resolver.h"
#include "sdk/core/send_back_off.h"
#include "sdk/models/app_info.h"
#include "sdk/models/config_response.h"
#include "sdk/models/environment.h"
#include "sdk/models/event_item.h"
#include "sdk/models/login_info.h"
#include "sdk/models/login_response.h"
#include "sdk/resolvers/qev_request_resolver.h"
#include "sdk/resolvers/qev_response_resolver.h"
#include "sdk/utilities/atomic_text.h"
#include "sdk/utilities/ticks.h"

namespace qev {

// Status codes of the pipeline beside the server's own.
namespace status {
inline constexpr std::int64_t NetworkNotAvailable = 504;
inline constexpr std::int64_t NotInit = 403;
inline constexpr std::int64_t ConnectionError = 502;
inline constexpr std::int64_t Unauthorized = 401;
inline constexpr std::int64_t Exception = 500;
inline constexpr std::int64_t Maintenance = 600;
}  // namespace status

class QEVClient : public engine::Component {
 public:
  using ErrorCallback = std::function<void(std::int64_t statusCode, const std::string& error)>;
  template <class T>
  using SuccessCallback = std::function<void(const Nullable<T>&)>;

  QEVClient();
  ~QEVClient() override;

  // Editor settings.
  std::string appId;
  std::int32_t loginRetry = 20;
  bool logRuntime = false;
  std::int32_t requestTimeOut = 10;

  Environment environment = Environment::Production;
  std::int32_t retryCount = 0;
  double DiffSecondWithServer = 0;
  float timeSendScore = 0;
  float timePlay = 0;
  bool isTest = false;
  bool enableLogError = false;
  std::function<std::string()> GetAdjustIdFunc;
  std::int32_t retryAdjustNum = 5;
  std::int32_t retryAdjustCount = 0;
  std::int32_t adjustInvokeTime = 30;
  AppInfo appInfo;

  static StaticEvent<> OnLoginSuccess;
  static StaticEvent<const std::string&> OnMaintain;
  static StaticEvent<const std::string&, std::int64_t, const std::string&> OnApiError;

  static QEVClient* GetInstance() { return instance.get(); }

  bool IsLoggedIn() const { return !qevToken.empty(); }
  const std::optional<std::string>& UserId() const { return userId_; }
  bool IsAllowTracking() const { return isAllowTracking_; }
  bool IsNewUser() const { return isNewUser_; }
  std::int32_t TimeCount() const { return timeCount_; }
  std::map<std::string, analytics::EventType>& EventTypes() { return eventTypes_; }
  bool shouldRelogin() const { return shouldRelogin_.load(); }

  // The held login request, made and held on first use.
  LoginInfo& GetLoginInfo();
  const std::string& GetAppId() const { return appId; }
  void SetRequestContentType(RequestContentType type) { requestContentType_.store(type); }
  RequestContentType GetRequestContentType() const { return requestContentType_.load(); }
  const ResponseResolver& GetResolver() const { return *responseResolver_; }
  static std::string GetSDKVersion();
  int GetTotalTimePlay() const;
  bool IsAllowSendScore() const;
  void ResetTimeSendScore() { timeSendScore = 0; }
  // Device UTC now plus the server offset.
  DateTime GetServerUtcTime() const;

  void SetFunctionGetAdjustId(std::function<std::string()> getAdjustId);
  std::string GetAdjustId() const;
  void SetAdjustInfo(AdjustInfo info) { appInfo.SetAdjustInfo(std::move(info)); }
  void SetIronSourceInfo(IronSourceInfo info) { appInfo.SetIronSourceInfo(std::move(info)); }
  void SetMAXInfo(MAXInfo info) { appInfo.SetMAXInfo(std::move(info)); }
  void SetAdmobInfo(AdmobInfo info) { appInfo.SetAdmobInfo(std::move(info)); }
  void SetFacebookInfo(FacebookInfo info) { appInfo.SetFacebookInfo(std::move(info)); }
  void BeginAdPause();
  void EndAdPause();

  // Login and remote config.
  virtual LoginInfo GetLoginInfo(const std::string& forAppId) = 0;
  virtual void GetConfig(std::function<void(const ConfigResponse&)> onSuccess, const std::string& deviceId = "");
  void SetEnvironment(Environment value);
  virtual void Init();
  virtual void Init(const std::string& deviceId);

  // Requests. SendRequest and SendMultiPartFormData return routines the caller starts on the client.
  template <class T>
  engine::Routine SendRequest(RequestInfo requestInfo, SuccessCallback<T> onSuccess, ErrorCallback onError, bool forceAuthen);
  template <class T>
  engine::Routine SendMultiPartFormData(MultipartForm form, RequestInfo requestInfo, bool forceAuthen,
                                        SuccessCallback<T> onSuccess, ErrorCallback onError);
  // Blocks the calling thread (any thread) for one background exchange; ended early at shutdown.
  void SendRequestAsync(RequestInfo requestInfo, std::function<void()> errorCallback);
  // requestTimeOut, or the default of 10 s when it is 0 or less.
  std::int32_t EffectiveTimeOut() const;
  void InvokeErrorCallback(const RequestInfo& requestInfo, std::int64_t statusCode, const std::string& error,
                           const ErrorCallback& errorCallback);

  // Event queues.
  void AddLogRequestToQueue(EventItem eventItem);
  void AddLogRequestNowToQueue(EventItem eventItem);
  // The same for an event already in its wire form (EventWriter).
  void AddPackedLogRequestToQueue(std::string_view packed);
  void AddPackedLogRequestNowToQueue(std::string_view packed);
  void SendEventQueue();
  void SendEventQueueNow();
  void SendAllEventQueueNow();
  void SendAllEventQueue();
  EventQueue requestQueueMainThread;
  EventQueue requestQueue;
  EventQueue requestQueueSendNowMainThread;
  EventQueue requestQueueSendNowBackgroundThread;
  // Waits until every background send has ended (tests, shutdown).
  void WaitForBackgroundSends() { senders_->WaitIdle(); }
  // How long a quit waits for the session report and the queued events to leave.
  static constexpr std::chrono::milliseconds kQuitSendWait{2000};
  const BackgroundSenders& backgroundSenders() const { return *senders_; }
  // The wait of a queue after failed sends.
  const SendBackOff& sendBackOff(const EventQueue& queue) const;

  // Console lines, written only when logRuntime is set.
  virtual void Log(const std::string& message) const;
  virtual void LogError(const std::string& errorMessage) const;
  virtual void LogWarning(const std::string& errorMessage) const;
  virtual void LogException(const std::exception& exception) const;
  virtual void LogRequestInfo(const RequestInfo& requestInfo, long responseCode) const;

  virtual std::shared_ptr<const IQEVRequestResolver> GetRequestResolver() const = 0;
  virtual std::shared_ptr<const IQEVResponseResolver> GetResponseResolver() const = 0;

  // The token of the last login ("" when logged out); never logged.
  AtomicText qevToken;

  void Awake() override { OnComponentCreate(); }
  void Start() override { OnComponentStart(); }
  void FixedUpdate() override { OnPhysicsStep(); }
  void OnApplicationPause(bool pauseStatus) override { OnAppPause(pauseStatus); }
  void OnApplicationQuit() override { OnAppQuit(); }
  void OnDestroy() override;

 protected:
  static engine::Handle<QEVClient> instance;

  virtual void OnComponentCreate();
  virtual void OnComponentStart();
  virtual void OnPhysicsStep();
  virtual void OnAppQuit();
  void OnAppPause(bool pauseStatus);
  void OnSceneLoaded(engine::Scene* scene, engine::LoadSceneMode mode);
  void ActiveSceneChanged(engine::Scene* current, engine::Scene* next);

  std::optional<LoginInfo> loginInfo;

 private:
  template <class T>
  engine::Routine SendRequestCore(RequestInfo requestInfo, SuccessCallback<T> onSuccess, ErrorCallback onError,
                                  bool forceAuthen, bool isLogin);
  // Everything after the transport finished that does not depend on T; true when T is to be decoded.
  bool FinishMainThreadRequest(const RequestInfo& requestInfo, engine::WebRequest& request, const ErrorCallback& report);
  void FinishMultipartRequest(const RequestInfo& requestInfo, engine::WebRequest& request, const ErrorCallback& report);
  // Decodes a successful answer for the success callback.
  template <class T>
  void DeliverAnswer(engine::WebRequest& request, const SuccessCallback<T>& onSuccess);
  // Runs the handling of an answer; a failure inside it reaches the caller once, as a 500.
  template <class Handling>
  void HandleAnswer(const ErrorCallback& report, Handling&& handling);
  // Reports one error through InvokeErrorCallback and no more.
  ErrorCallback OnceReporter(const RequestInfo& requestInfo, const ErrorCallback& onError, std::shared_ptr<bool> reported);
  void InvokeErrorCallbackFromAnyThread(const RequestInfo& requestInfo, std::int64_t statusCode, const std::string& error,
                                        const std::function<void()>& errorCallback);

  void InitWith(LoginInfo info);
  void Login();
  RequestInfo MakeLoginRequest();
  // The login request's routine: the answer to ProcessLoginInfo, a failure to onError.
  engine::Routine SendLogin(ErrorCallback onError);
  void StartLogin(bool useBudget);
  void OnLoginFailed(std::int64_t code, const std::string& text);
  void ProcessLoginInfo(const std::optional<LoginResponse>& loginResponse);
  engine::Routine IETryRelogin();
  engine::Routine IERetryGetConfig(RequestInfo requestInfo, std::function<void(const ConfigResponse&)> onSuccess);
  void ApplyConfigText(const std::string& text, const std::function<void(const ConfigResponse&)>& onSuccess);
  engine::Routine CountSeconds();
  void InvokeGetAdjustId();
  void SendActiveScene();
  void SendOffScene();
  void SetSceneProperty(const std::string& name);

  static bool IsWebBuild();
  static bool IsNetworkReachable();
  void SendEventBatchMainThread(std::vector<EventItem> batch);
  void SendEventBatchNowMainThread(std::vector<EventItem> batch);
  // One batch from the calling thread; failures back to their queue.
  void SendEventBatchBackgroundThread(std::vector<EventItem> batch);
  void SendEventNowBackgroundThread(std::vector<EventItem> batch);

  enum class SendOutcome { Delivered, Failed, Held, Cancelled };
  // Several exchanges at once from the calling thread; the error callback gets the request's index.
  std::vector<SendOutcome> SendRequestsAsync(std::vector<RequestInfo> requests, const std::function<void(std::size_t)>& errorCallback);
  // Batches sent at once on the calling thread; each failed one goes back to the tail of `home`.
  std::vector<SendOutcome> SendPackedBatches(std::vector<PackedEvents> batches, EventQueue& home);
  // What one sender thread does for a queue when woken: one batch, or why none.
  BackgroundSenders::Step SendNextBackground(EventQueue& queue, bool whole);
  // The pause drain of one queue: all of it as one batch.
  void DrainBackground(EventQueue& queue);
  // One sender job: the report when given, then (with drain) the pause drain of both queues.
  bool PostDrain(std::optional<RequestInfo> report, bool drain);
  void SendAtQuit(std::optional<RequestInfo> report);
  SendBackOff& BackOffOf(EventQueue& queue);
  void NoteOutcome(EventQueue& queue, SendOutcome outcome);
  // The gates every trigger shares: alive, online, tracking allowed, no re-login pending.
  bool MaySend() const;
  bool QueueWaits(EventQueue& queue);
  void TriggerBatches(std::size_t queued);
  void PublishSenderSettings();
  engine::Routine LoginWhenReachable();
  // After the budget is spent: a login now and then, outside the budget, until one succeeds.
  engine::Routine LoginSlowly();

  std::shared_ptr<const ResponseResolver> responseResolver_;
  std::atomic<RequestContentType> requestContentType_{RequestContentType::Json};
  std::atomic<bool> shouldRelogin_{false};
  std::atomic<std::int64_t> loginTimestamp_;  // steady-clock nanoseconds of the last raise
  std::atomic<std::int32_t> senderTimeOut_{10};
  std::atomic<bool> senderLogRuntime_{false};
  std::atomic<std::int32_t> senderBatchSize_{10};
  SendBackOff batchBackOff_;
  SendBackOff nowBackOff_;
  SendBackOff webBatchBackOff_;
  SendBackOff webNowBackOff_;
  engine::Handle<QEVClient> self_;
  bool destroyed_ = false;
  bool waitingForNetwork_ = false;
  std::optional<std::string> userId_;
  bool isAllowTracking_ = false;
  bool isNewUser_ = false;
  std::int32_t timeCount_ = 0;
  std::map<std::string, analytics::EventType> eventTypes_;
  int loginsInFlight_ = 0;
  bool slowLoginRunning_ = false;
  // Maintenance: no login until the next Init.
  bool loginHalted_ = false;
  bool watcherRunning_ = false;
  bool created_ = false;
  engine::Event<engine::Scene*, engine::LoadSceneMode>::Token sceneToken_ = 0;
  bool sceneSubscribed_ = false;
  // Ends the background exchanges in flight at shutdown.
  engine::HttpCancel cancel_;
  // Declared last: its threads are joined before the queues they fill go away.
  std::unique_ptr<BackgroundSenders> senders_;
  BackgroundSenders::Lane batchLane_ = 0;
  BackgroundSenders::Lane nowLane_ = 0;
};

}  // namespace qev

#include "sdk/core/qev_client_pipeline.h"
