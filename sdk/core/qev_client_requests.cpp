#include <cctype>
#include <chrono>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/net/http_client.h"
#include "sdk/core/qev_client.h"
#include "sdk/models/error_message.h"

namespace qev {
namespace {

bool IsSecretName(std::string name) {
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* word : {"token", "key", "secret", "password", "email"}) {
    if (name.find(word) != std::string::npos) return true;
  }
  return false;
}

void Redact(nlohmann::ordered_json& node) {
  if (node.is_object()) {
    for (auto& [name, value] : node.items()) {
      if (IsSecretName(name) && (value.is_string() || value.is_number())) {
        const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
        value = "<" + std::to_string(text.size()) + " chars>";
      } else {
        Redact(value);
      }
    }
  } else if (node.is_array()) {
    for (auto& item : node) Redact(item);
  }
}

// The JSON body with secret members replaced by their length; bodies that are not JSON give their size.
std::string LoggableBody(const std::string& text) {
  if (text.empty()) return text;
  auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
  if (parsed.is_discarded()) return "<" + std::to_string(text.size()) + " bytes>";
  Redact(parsed);
  return parsed.dump();
}

std::string Format(const std::string& url, long code, std::size_t bytes, const std::string& data) {
  return url + ": " + std::to_string(code) + " send " + std::to_string(bytes) + " bytes \n" + data;
}

std::int64_t SteadyNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void QEVClient::LogRequestInfo(const RequestInfo& requestInfo, long responseCode) const {
  if (!logRuntime) return;
  Log(Format(requestInfo.GetApiUrl(), responseCode, requestInfo.bodyRaw.size(), LoggableBody(requestInfo.GetDataString())));
}

QEVClient::ErrorCallback QEVClient::OnceReporter(const RequestInfo& requestInfo, const ErrorCallback& onError,
                                                 std::shared_ptr<bool> reported) {
  return [this, url = requestInfo.GetApiUrl(), onError, reported](std::int64_t code, const std::string& text) {
    if (*reported) return;
    *reported = true;
    InvokeErrorCallback(RequestInfo(url, ""), code, text, onError);
  };
}

void QEVClient::InvokeErrorCallback(const RequestInfo& requestInfo, std::int64_t statusCode, const std::string& error,
                                    const ErrorCallback& errorCallback) {
  try {
    if (!OnApiError.empty()) OnApiError.Invoke(requestInfo.GetApiUrl(), statusCode, error);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("[QEV] OnApiError handler failed: ") + e.what());
  } catch (...) {
    engine::Debug::LogError("[QEV] OnApiError handler failed");
  }
  if (!errorCallback) return;
  try {
    errorCallback(statusCode, error);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("[QEV] error callback failed: ") + e.what());
  } catch (...) {
    engine::Debug::LogError("[QEV] error callback failed");
  }
}

bool QEVClient::FinishMainThreadRequest(const RequestInfo& requestInfo, engine::WebRequest& request, const ErrorCallback& report) {
  LogRequestInfo(requestInfo, request.responseCode());
  switch (request.result()) {
    case engine::WebRequestResult::Success:
      return true;
    case engine::WebRequestResult::ConnectionError:
      report(status::ConnectionError, "Connection Error");
      return false;
    default:
      break;
  }
  const long code = request.responseCode();
  const std::optional<ErrorMessage> error = QEVSerializer::Deserialize<ErrorMessage>(request.downloadHandler()->data(), *responseResolver_);
  const std::optional<std::string> message = error ? error->Message : std::nullopt;
  if (code == status::Unauthorized) {
    report(status::Unauthorized, "Unauthorized");
    qevToken = "";
    if (loginsInFlight_ == 0) Login();
  } else if (code == status::Maintenance) {
    qevToken = "";
    shouldRelogin_ = false;
    loginHalted_ = true;
    try {
      OnMaintain.Invoke(message.value_or(std::string()));
    } catch (...) {
      engine::Debug::LogError("[QEV] OnMaintain handler failed");
    }
    report(status::Maintenance, message.value_or(std::string()));
  } else if (message) {
    report(code, *message);
    LogError(*message);
  } else {
    report(code, request.error());
    LogError(request.error());
  }
  return false;
}

void QEVClient::FinishMultipartRequest(const RequestInfo&, engine::WebRequest& request, const ErrorCallback& report) {
  const long code = request.responseCode();
  if (code == status::Unauthorized) {
    // The caller hears of it too, not only the login that follows.
    report(status::Unauthorized, "Unauthorized");
    qevToken = "";
    if (loginsInFlight_ == 0) Login();
    return;
  }
  const std::optional<ErrorMessage> error = QEVSerializer::Deserialize<ErrorMessage>(request.downloadHandler()->data(), *responseResolver_);
  if (error && error->Message) {
    report(code, *error->Message);
    LogError(*error->Message);
  } else {
    report(code, request.error());
    LogError(request.error());
  }
}

void QEVClient::InvokeErrorCallbackFromAnyThread(const RequestInfo& requestInfo, std::int64_t statusCode, const std::string& error,
                                                 const std::function<void()>& errorCallback) {
  if (engine::MainThread::IsMainThread()) {
    InvokeErrorCallback(requestInfo, statusCode, error, nullptr);
  } else {
    engine::MainThread::Post([url = requestInfo.GetApiUrl(), statusCode, error] {
      try {
        if (!OnApiError.empty()) OnApiError.Invoke(url, statusCode, error);
      } catch (...) {
        engine::Debug::LogError("[QEV] OnApiError handler failed");
      }
    });
  }
  if (errorCallback) errorCallback();
}

void QEVClient::SendRequestAsync(RequestInfo requestInfo, std::function<void()> errorCallback) {
  std::vector<RequestInfo> one;
  one.push_back(std::move(requestInfo));
  SendRequestsAsync(std::move(one), [&errorCallback](std::size_t) {
    if (errorCallback) errorCallback();
  });
}

std::vector<QEVClient::SendOutcome> QEVClient::SendRequestsAsync(std::vector<RequestInfo> requests,
                                                                 const std::function<void(std::size_t)>& errorCallback) {
  std::vector<SendOutcome> outcomes(requests.size(), SendOutcome::Failed);
  const bool log = senderLogRuntime_.load();
  auto fail = [&errorCallback](std::size_t index) {
    if (errorCallback) errorCallback(index);
  };
  const std::string token = qevToken.Get();
  if (token.empty()) {
    for (std::size_t i = 0; i < requests.size(); ++i) {
      InvokeErrorCallbackFromAnyThread(requests[i], status::Unauthorized, "Not Logged", [&fail, i] { fail(i); });
    }
    return outcomes;
  }
  const std::int32_t timeout = senderTimeOut_.load();
  std::vector<engine::HttpRequestMessage> messages;
  messages.reserve(requests.size());
  for (RequestInfo& requestInfo : requests) {
    requestInfo.timeout = timeout > 0 ? timeout : EffectiveTimeOut();
    messages.push_back(ToHttpRequestMessage(requestInfo, token));
  }
  std::vector<engine::HttpResponse> responses;
  try {
    // Each exchange has its own transfer, all driven from this thread. The thread keeps its
    // connections open for the next batches (closed when the thread ends).
    thread_local engine::HttpConnections connections;
    const engine::HttpClient client(std::chrono::seconds(timeout > 0 ? timeout : EffectiveTimeOut()));
    responses = client.SendAll(messages, &cancel_, &connections);
  } catch (const std::exception& e) {
    for (std::size_t i = 0; i < requests.size(); ++i) fail(i);
    if (log) engine::Debug::LogError(std::string("Exception: ") + e.what());
    return outcomes;
  }
  for (std::size_t i = 0; i < requests.size(); ++i) {
    const RequestInfo& requestInfo = requests[i];
    const engine::HttpResponse& response = responses[i];
    try {
      if (!response.answered()) {
        fail(i);
        if (response.failure == engine::HttpResponse::Failure::Cancelled) {
          outcomes[i] = SendOutcome::Cancelled;
        } else if (log) {
          engine::Debug::LogError("Exception: " + response.error);
        }
        continue;
      }
      if (log) {
        engine::Debug::Log(Format(requestInfo.GetApiUrl(), response.status, requestInfo.bodyRaw.size(),
                                  LoggableBody(requestInfo.GetDataString())));
      }
      if (response.isSuccessStatus()) {
        outcomes[i] = SendOutcome::Delivered;
        if (requestInfo.callback) requestInfo.callback(response.text());
        continue;
      }
      if (response.status == status::Unauthorized) {
        const std::int64_t now = SteadyNanos();
        std::int64_t last = loginTimestamp_.load();
        constexpr std::int64_t kFiveSeconds = 5'000'000'000;
        if (now - last > kFiveSeconds && loginTimestamp_.compare_exchange_strong(last, now)) shouldRelogin_ = true;
        // Kept, not dropped: it leaves again once the re-login succeeded; until then senders hold.
        fail(i);
        outcomes[i] = shouldRelogin_.load() ? SendOutcome::Held : SendOutcome::Failed;
        continue;
      }
      // Redirects included: a 3xx answer delivers nothing.
      if (log) engine::Debug::LogError(response.reasonPhrase);
      fail(i);
    } catch (const std::exception& e) {
      // A text callback that threw: the request counts as failed.
      if (outcomes[i] == SendOutcome::Delivered) outcomes[i] = SendOutcome::Failed;
      fail(i);
      if (log) engine::Debug::LogError(std::string("Exception: ") + e.what());
    }
  }
  return outcomes;
}

}  // namespace qev
