/*
 * Posts the app's identity and language to the update address and sorts the answer into three
 * outcomes: no update, a parsed UpdateInfo, or an error. The request runs as a coroutine on the
 * client, so the callbacks come after GetUpdate has returned. Without a client nothing is sent and
 * no callback runs.
 */
#include "sdk/apps/qev_app.h"

#include <exception>
#include <utility>

#include "sdk/apps/get_update_app_request.h"
#include "sdk/utilities/domain_helper.h"
#include "sdk/utilities/safe_call.h"

namespace qev {

std::string QEVApp::GetUpdateUrl() { return DomainHelper::FormatUrl(DomainHelper::domainQEV.Get(), "/api/app/getUpdate"); }

void QEVApp::GetUpdate(const std::string& lang, std::function<void(const UpdateInfo&)> onSuccess,
                       std::function<void()> nothingUpdateCallBack, QEVClient::ErrorCallback errorCallback) {
  QEVClient* client = QEVClient::GetInstance();
  if (!client) return;
  const LoginInfo& info = client->GetLoginInfo();
  const std::string body =
      engine::json::ToJson(GetUpdateAppRequest(info.appId, info.os, info.version, lang, QEVClient::GetSDKVersion()));
  if (body.empty()) return;
  RequestInfo requestInfo(GetUpdateUrl(), "POST");
  requestInfo.SetBodyRaw(std::vector<std::uint8_t>(body.begin(), body.end()));
  requestInfo.SetContentType("application/json");
  // The answer can arrive after the client is gone; the handle lets the callback check for it
  // before logging.
  engine::Handle<QEVClient> handle(client);
  client->StartCoroutine(client->SendRequest<std::string>(
      std::move(requestInfo),
      [handle, onSuccess, nothingUpdateCallBack, errorCallback](const std::string& text) {
        if (text.empty()) {
          SafeCall(nothingUpdateCallBack);
          return;
        }
        try {
          UpdateInfo update;
          std::string error;
          if (!engine::json::FromJson(text, update, &error)) throw engine::json::Error(error);
          // Inside the try on purpose, so an exception from the caller's handler is reported like
          // an unreadable answer.
          if (onSuccess) onSuccess(update);
        } catch (const std::exception& e) {
          if (QEVClient* owner = handle.get()) owner->LogException(e);
          SafeCall(errorCallback, 200, std::string(e.what()));
        } catch (...) {
          SafeCall(errorCallback, 200, std::string("unknown error"));
        }
      },
      errorCallback, false));
}

}  // namespace qev
