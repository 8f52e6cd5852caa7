/*
 * Names a failed request as the login when its address equals the client's login address for its
 * current content type; without a client it reports nothing.
 */
#include "samples/main/login_status.h"

#include "sdk/core/qev_client.h"
#include "sdk/utilities/domain_helper.h"

namespace samples {

std::optional<std::string> LoginFailure(const std::string& apiUrl, std::int64_t statusCode, const std::string& error) {
  const qev::QEVClient* client = qev::QEVClient::GetInstance();
  if (!client || apiUrl != qev::DomainHelper::GetLoginUrl(client->GetRequestContentType())) return std::nullopt;
  return "Login failed: " + std::to_string(statusCode) + (error.empty() ? "" : " " + error);
}

}  // namespace samples
