/*
 * Checks a gift code, puts it into the check URL and sends a GET through the client's coroutine.
 * The answer arrives later in one of two lambdas, which hold their own copies of the callbacks
 * because the caller's arguments may be gone by then.
 */
#include "sdk/validator/validator_gift_code.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/core/log.h"
#include "sdk/core/qev_client.h"
#include "sdk/utilities/domain_helper.h"
#include "sdk/utilities/safe_call.h"
#include "sdk/utilities/text.h"
#include "sdk/utilities/url_escape.h"

namespace qev {

std::string ValidatorGiftCode::GiftCodeUrl() {
  return DomainHelper::FormatUrl(DomainHelper::domainQEV.Get(), "/api/giftcode/sdk/check/{0}");
}

void ValidatorGiftCode::RedeemGiftCode(const std::string& giftCode, std::function<void(const std::string&)> successCallback,
                                       std::function<void(const std::string&)> errorCallback) {
  QEVClient* client = QEVClient::GetInstance();
  // Without a client neither callback runs.
  if (!client) return;
  if (Trim(giftCode).empty()) {
    engine::Debug::LogError("giftCode is null or empty!!");
    SafeCall(errorCallback, std::string("giftCode is blank!!"));
    return;
  }
  std::string url = GiftCodeUrl();
  // The URL must still contain {0} here: replace throws std::out_of_range when find returns npos.
  // Escaping keeps a "/" or "?" in the code from changing the path.
  url.replace(url.find("{0}"), 3, EscapeUrlComponent(giftCode));
  client->StartCoroutine(client->SendRequest<GiftCodeResult>(
      RequestInfo(std::move(url), "GET"),
      [successCallback, errorCallback](const std::optional<GiftCodeResult>& answer) {
        try {
          // Both throws end in the catch below, so a missing answer and a missing result report
          // the same "Server error!".
          if (!answer) throw std::runtime_error("no gift-code answer");
          if (!answer->result) throw std::runtime_error("no gift-code result");
          if (answer->code == 1) {
            if (errorCallback) errorCallback(answer->result->message);
          } else if (successCallback) {
            successCallback(answer->result->gift);
          }
        } catch (...) {
          SafeCall(errorCallback, std::string("Server error!"));
        }
      },
      [errorCallback](std::int64_t, const std::string& error) { SafeCall(errorCallback, error); }, true));
}

}  // namespace qev
