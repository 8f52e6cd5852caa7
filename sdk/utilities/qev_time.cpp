/*
 * Requests the backend's time as text, reads it as a tick count and hands the caller a DateTime;
 * without a client instance neither callback runs.
 */
#include "sdk/utilities/qev_time.h"

#include <exception>
#include <utility>

#include "sdk/core/qev_client.h"
#include "sdk/utilities/domain_helper.h"
#include "sdk/utilities/safe_call.h"
#include "sdk/utilities/text.h"

namespace qev {

std::string QEVTime::TimeUrl() { return DomainHelper::FormatUrl(DomainHelper::domainQEV.Get(), "/api/time/utctime"); }

void QEVTime::GetUTCTime(std::function<void(DateTime)> onSuccess, std::function<void(const std::string&)> onFail) {
  QEVClient* client = QEVClient::GetInstance();
  if (!client) return;
  client->StartCoroutine(client->SendRequest<std::string>(
      RequestInfo(TimeUrl(), "GET"),
      [onSuccess, onFail](const std::string& text) {
        const std::optional<std::int64_t> ticks = TryParseInt64(text);
        if (!ticks || !onSuccess) return;
        try {
          // The conversion and the callback share one try block, so an exception from either
          // reaches onFail. SafeCall in turn keeps a throwing onFail from leaving the handler.
          onSuccess(DateTimeFromTicks(*ticks));
        } catch (const std::exception& e) {
          SafeCall(onFail, std::string(e.what()));
        } catch (...) {
          SafeCall(onFail, std::string("unknown error"));
        }
      },
      [onFail](std::int64_t, const std::string& error) { SafeCall(onFail, error); }, true));
}

}  // namespace qev
