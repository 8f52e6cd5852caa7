#pragma once
// The main-thread request routines of QEVClient (templates over the decoded answer type).

#include <memory>
#include <string>
#include <utility>

#include "engine/core/routine.h"
#include "sdk/core/qev_client.h"

namespace qev {

namespace detail {

// Counts a login as in flight for as long as its routine lives.
class LoginInFlight {
 public:
  LoginInFlight(int* counter, bool active) : counter_(active ? counter : nullptr) {
    if (counter_) ++*counter_;
  }
  ~LoginInFlight() { End(); }
  LoginInFlight(const LoginInFlight&) = delete;
  LoginInFlight& operator=(const LoginInFlight&) = delete;
  void End() {
    if (counter_) --*counter_;
    counter_ = nullptr;
  }

 private:
  int* counter_;
};

}  // namespace detail

template <class T>
void QEVClient::DeliverAnswer(engine::WebRequest& request, const SuccessCallback<T>& onSuccess) {
  if (!onSuccess) return;
  const Nullable<T> value = QEVSerializer::Deserialize<T>(request.downloadHandler()->data(), *responseResolver_);
  onSuccess(value);
}

template <class Handling>
void QEVClient::HandleAnswer(const ErrorCallback& report, Handling&& handling) {
  try {
    handling();
  } catch (const std::exception& e) {
    report(status::Exception, e.what());
    LogException(e);
  } catch (...) {
    report(status::Exception, "unknown error");
  }
}

template <class T>
engine::Routine QEVClient::SendRequest(RequestInfo requestInfo, SuccessCallback<T> onSuccess, ErrorCallback onError,
                                       bool forceAuthen) {
  return SendRequestCore<T>(std::move(requestInfo), std::move(onSuccess), std::move(onError), forceAuthen, false);
}

template <class T>
engine::Routine QEVClient::SendRequestCore(RequestInfo requestInfo, SuccessCallback<T> onSuccess, ErrorCallback onError,
                                           bool forceAuthen, bool isLogin) {
  detail::LoginInFlight inFlight(&loginsInFlight_, isLogin);
  const ErrorCallback report = OnceReporter(requestInfo, onError, std::make_shared<bool>(false));
  if (!IsNetworkReachable()) {
    inFlight.End();
    report(status::NetworkNotAvailable, "Network is not available");
    co_return;
  }
  if (forceAuthen && qevToken.Get().empty()) {
    inFlight.End();
    report(status::NotInit, "QEV is not Init");
    co_return;
  }
  requestInfo.timeout = EffectiveTimeOut();
  std::unique_ptr<engine::WebRequest> request = ToWebRequest(requestInfo, qevToken.Get());
  request->Send();
  engine::WebRequest* pending = request.get();
  co_await engine::WaitUntil{[pending] { return pending->isDone(); }};
  inFlight.End();
  HandleAnswer(report, [&] {
    if (FinishMainThreadRequest(requestInfo, *request, report)) DeliverAnswer<T>(*request, onSuccess);
  });
  request->Dispose();
}

template <class T>
engine::Routine QEVClient::SendMultiPartFormData(MultipartForm form, RequestInfo requestInfo, bool forceAuthen,
                                                 SuccessCallback<T> onSuccess, ErrorCallback onError) {
  const ErrorCallback report = OnceReporter(requestInfo, onError, std::make_shared<bool>(false));
  if (!IsNetworkReachable()) {
    report(status::NetworkNotAvailable, "Network is not available");
    co_return;
  }
  if (forceAuthen && qevToken.Get().empty()) {
    report(status::NotInit, "Not Logged");
    co_return;
  }
  requestInfo.timeout = EffectiveTimeOut();
  std::unique_ptr<engine::WebRequest> request = ToMultiPartRequest(requestInfo, form, qevToken.Get());
  request->Send();
  engine::WebRequest* pending = request.get();
  co_await engine::WaitUntil{[pending] { return pending->isDone(); }};
  HandleAnswer(report, [&] {
    LogRequestInfo(requestInfo, request->responseCode());
    if (request->result() == engine::WebRequestResult::Success) {
      DeliverAnswer<T>(*request, onSuccess);
    } else {
      FinishMultipartRequest(requestInfo, *request, report);
    }
  });
  request->Dispose();
}

}  // namespace qev
