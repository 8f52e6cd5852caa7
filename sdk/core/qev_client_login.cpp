#include <algorithm>
#include <chrono>
#include <climits>
#include <random>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/json/json.h"
#include "sdk/apps/qev_tester.h"
#include "sdk/core/qev_client.h"
#include "sdk/utilities/constants.h"
#include "sdk/utilities/domain_helper.h"
#include "sdk/utilities/text.h"
#include "sdk/utilities/url_escape.h"

namespace qev {
namespace {

constexpr float kLoginRetryDelay = 10.0f;
constexpr float kReloginPoll = 0.1f;
constexpr float kReloginBackoffMax = 30.0f;
constexpr float kConfigOfflinePoll = 2.0f;
constexpr float kLoginOfflinePoll = 1.0f;
// Once the budget is spent, a login every minute, spread by up to a fifth either way.
constexpr float kSlowLoginSeconds = 60.0f;
constexpr float kSlowLoginJitter = 0.2f;

float SlowLoginDelay() {
  static std::minstd_rand random{std::random_device{}()};
  std::uniform_real_distribution<float> spread(1 - kSlowLoginJitter, 1 + kSlowLoginJitter);
  return kSlowLoginSeconds * spread(random);
}

bool HasControlCharacter(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
  });
}

ConfigResponse DefaultConfig() {
  ConfigResponse config;
  config.environment = Environment::Production;
  config.data = std::string();
  return config;
}

}  // namespace

void QEVClient::SetEnvironment(Environment value) {
  environment = value;
  DomainHelper::SetDomain(environment);
}

void QEVClient::GetConfig(std::function<void(const ConfigResponse&)> onSuccess, const std::string& deviceId) {
  loginInfo = GetLoginInfo(appId);
  if (!deviceId.empty()) loginInfo->deviceId = deviceId;
  RequestInfo requestInfo(DomainHelper::GetConfigUrl() + "?appId=" + EscapeUrlComponent(loginInfo->appId) +
                              "&deviceId=" + EscapeUrlComponent(loginInfo->deviceId) + "&platform=" + std::to_string(loginInfo->os),
                          "GET");
  requestInfo.SetTimeout(5);
  if (!IsNetworkReachable()) {
    StartCoroutine(IERetryGetConfig(std::move(requestInfo), std::move(onSuccess)));
    return;
  }
  StartCoroutine(SendRequest<std::string>(
      std::move(requestInfo), [this, onSuccess](const std::string& text) { ApplyConfigText(text, onSuccess); },
      [onSuccess](std::int64_t, const std::string&) {
        if (onSuccess) onSuccess(DefaultConfig());
      },
      false));
}

void QEVClient::ApplyConfigText(const std::string& text, const std::function<void(const ConfigResponse&)>& onSuccess) {
  ConfigResponse response;
  try {
    std::string error;
    if (!engine::json::DeserializeObject(text, response, &error)) throw std::runtime_error("config answer: " + error);
    enableLogError = response.enableLogError;
    if (!response.eventTypes.empty()) eventTypes_ = response.eventTypes;
    if (!response.domains.empty()) DomainHelper::SetDomain(response.domains);
  } catch (const std::exception& e) {
    LogException(e);
    if (onSuccess) onSuccess(DefaultConfig());
    return;
  }
  if (onSuccess) onSuccess(response);
}

engine::Routine QEVClient::IERetryGetConfig(RequestInfo requestInfo, std::function<void(const ConfigResponse&)> onSuccess) {
  while (!IsNetworkReachable()) co_await engine::WaitForSecondsRealtime{kConfigOfflinePoll};
  co_await SendRequest<ConfigResponse>(
      std::move(requestInfo),
      [this, onSuccess](const std::optional<ConfigResponse>& response) {
        if (!response) {
          if (onSuccess) onSuccess(DefaultConfig());
          return;
        }
        enableLogError = response->enableLogError;
        if (onSuccess) onSuccess(*response);
      },
      [onSuccess](std::int64_t, const std::string&) {
        if (onSuccess) onSuccess(DefaultConfig());
      },
      false);
}

void QEVClient::Init() { InitWith(GetLoginInfo()); }

void QEVClient::Init(const std::string& deviceId) {
  loginInfo = GetLoginInfo(appId);
  loginInfo->deviceId = deviceId;
  Init();
}

void QEVClient::InitWith(LoginInfo info) {
  engine::Debug::Log(std::string("QEV Environment: ") + (environment == Environment::Development ? "Development" : "Production"));
  loginInfo = std::move(info);
  DomainHelper::SetDomain(environment);
  retryCount = loginRetry <= 0 ? INT_MAX : loginRetry;
  loginHalted_ = false;
  qevToken = "";
  Login();
  // One watcher per client, however often Init runs.
  if (!watcherRunning_) {
    watcherRunning_ = true;
    StartCoroutine(IETryRelogin());
  }
}

RequestInfo QEVClient::MakeLoginRequest() {
  RequestInfo requestInfo(DomainHelper::GetLoginUrl(GetRequestContentType()), "POST");
  GetRequestResolver()->Resolve(requestInfo, *loginInfo);
  return requestInfo;
}

void QEVClient::Login() {
  if (!loginInfo) return;
  loginInfo->appId = Trim(loginInfo->appId);
  if (!loginInfo->IsValid()) return;
  if (retryCount <= 0) {
    // A retry is due but the budget is spent: a session that outlives a long outage still logs in.
    if (!slowLoginRunning_) {
      slowLoginRunning_ = true;
      StartCoroutine(LoginSlowly());
    }
    return;
  }
  // Offline, an attempt could only fail: it waits for the network instead of spending the budget.
  if (!IsNetworkReachable()) {
    if (!waitingForNetwork_) {
      waitingForNetwork_ = true;
      StartCoroutine(LoginWhenReachable());
    }
    return;
  }
  --retryCount;
  StartCoroutine(SendLogin([this](std::int64_t code, const std::string& text) { OnLoginFailed(code, text); }));
}

engine::Routine QEVClient::SendLogin(ErrorCallback onError) {
  return SendRequestCore<LoginResponse>(
      MakeLoginRequest(), [this](const std::optional<LoginResponse>& response) { ProcessLoginInfo(response); }, std::move(onError),
      false, true);
}

engine::Routine QEVClient::LoginWhenReachable() {
  while (!IsNetworkReachable()) co_await engine::WaitForSecondsRealtime{kLoginOfflinePoll};
  waitingForNetwork_ = false;
  Login();
}

engine::Routine QEVClient::LoginSlowly() {
  for (;;) {
    co_await engine::WaitForSecondsRealtime{SlowLoginDelay()};
    while (!IsNetworkReachable()) co_await engine::WaitForSecondsRealtime{kLoginOfflinePoll};
    if (!loginInfo || !loginInfo->IsValid() || retryCount > 0 || IsLoggedIn() || loginHalted_) break;
    if (loginsInFlight_ > 0) continue;
    co_await SendLogin([this](std::int64_t code, const std::string& text) { OnLoginFailed(code, text); });
  }
  slowLoginRunning_ = false;
}

void QEVClient::OnLoginFailed(std::int64_t code, const std::string& text) {
  LogError("Fail to login: " + std::to_string(code) + " " + text);
  if (code == status::NetworkNotAvailable || code == status::ConnectionError) {
    Invoke("Login", kLoginRetryDelay, [this] { Login(); });
  }
}

void QEVClient::ProcessLoginInfo(const std::optional<LoginResponse>& loginResponse) {
  try {
    if (!loginResponse || loginResponse->accessToken.empty()) {
      Invoke("Login", kLoginRetryDelay, [this] { Login(); });
      return;
    }
    // Everything is checked and computed before the first field changes.
    std::string token = loginResponse->accessToken;
    std::erase(token, ' ');
    if (HasControlCharacter(token)) {
      engine::Debug::LogError("[QEV] login answer refused: its token holds control characters");
      Invoke("Login", kLoginRetryDelay, [this] { Login(); });
      return;
    }
    const DateTime serverTime = DateTimeFromTicks(loginResponse->utcTime);
    const double diff = std::chrono::duration<double>(serverTime - UtcNow()).count();

    qevToken = token;
    DiffSecondWithServer = diff;
    shouldRelogin_ = false;
    isTest = loginResponse->isTest;
    isAllowTracking_ = loginResponse->allowTracking;
    userId_ = loginResponse->userId;
    isNewUser_ = loginResponse->isNew;
    if (loginResponse->logBatchSize > 0) Constants::SetLogBatchSize(loginResponse->logBatchSize);
    if (loginResponse->delayTimeSendScore > 0) Constants::SetDelayTimeSendScore(loginResponse->delayTimeSendScore);
    if (loginResponse->delaySendTimePlay > 0) Constants::SetDelaySendTimePlay(loginResponse->delaySendTimePlay);

    try {
      OnLoginSuccess.Invoke();
    } catch (...) {
    }
    if (isTest) QEVTester::SendAppInfo(appInfo);
    SendEventQueueNow();
    SendEventQueue();
    Log("Login success, token of " + std::to_string(token.size()) + " characters");
  } catch (const std::exception& e) {
    Invoke("Login", kLoginRetryDelay, [this] { Login(); });
    LogException(e);
  }
}

engine::Routine QEVClient::IETryRelogin() {
  float backoff = kReloginPoll;
  for (;;) {
    if (!loginInfo || !loginInfo->IsValid()) break;
    if (!shouldRelogin_ || loginsInFlight_ > 0) {
      co_await engine::WaitForSecondsRealtime{kReloginPoll};
      continue;
    }
    co_await SendLogin([](std::int64_t, const std::string&) {});
    if (shouldRelogin_) {
      // A failed attempt: wait longer before the next one.
      co_await engine::WaitForSecondsRealtime{backoff};
      backoff = std::min(backoff * 2, kReloginBackoffMax);
    } else {
      backoff = kReloginPoll;
      co_await engine::WaitForSecondsRealtime{kReloginPoll};
    }
  }
  watcherRunning_ = false;
}

}  // namespace qev
