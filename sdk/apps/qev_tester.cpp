/*
 * Completes the caller's AppInfo with the package name and certificate hash and posts it as JSON
 * through the client, ignoring the answer's text. Without a client the record stays untouched.
 */
#include "sdk/apps/qev_tester.h"

#include "sdk/core/qev_client.h"
#include "sdk/utilities/domain_helper.h"
#include "sdk/utilities/utils.h"

namespace qev {

std::string QEVTester::CheckAppInfoUrl() {
  return DomainHelper::FormatUrl(DomainHelper::domainQEV.Get(), "/api/tester/check/appinfo");
}

void QEVTester::SendAppInfo(AppInfo& appInfo) {
  QEVClient* client = QEVClient::GetInstance();
  if (!client) return;
  appInfo.packageName = client->GetLoginInfo().pkName;
  appInfo.keyhash = Utilities::Utils::GetKeyhash();
  const std::string body = engine::json::SerializeObject(appInfo);
  if (body.empty()) return;
  RequestInfo requestInfo(CheckAppInfoUrl(), "POST");
  // The request holds its own copy of the bytes, so the caller's record need not outlive this
  // call.
  requestInfo.SetBodyRaw(std::vector<std::uint8_t>(body.begin(), body.end()));
  requestInfo.SetContentType("application/json");
  client->StartCoroutine(
      client->SendRequest<std::string>(std::move(requestInfo), [](const std::string&) {}, nullptr, true));
}

}  // namespace qev
