/*
 * Builds the requests to the ads host and turns their answers into callbacks. Each call takes the
 * SDK client, wraps the caller's callback so that an empty one is allowed, and starts the request
 * as a coroutine on the client. GetConfig and GetAdSource replace failures with a default answer,
 * while LoadAds and ActionAds pass them to the caller's error callback.
 */
#include "sdk/ads/qev_ads.h"

#include <cctype>
#include <charconv>
#include <stdexcept>

#include "engine/core/log.h"
#include "sdk/core/qev_client.h"
#include "sdk/utilities/domain_helper.h"

namespace qev {

std::string QEVAds::GetConfigUrl() { return DomainHelper::FormatUrl(DomainHelper::domainAds.Get(), "/api/ads/config"); }
std::string QEVAds::LoadAdsUrl() { return DomainHelper::FormatUrl(DomainHelper::domainAds.Get(), "/api/ads/load?type={0}"); }
std::string QEVAds::ActionAdUrl() { return DomainHelper::FormatUrl(DomainHelper::domainAds.Get(), "/api/ads/interact"); }
std::string QEVAds::GetAdSourceUrl() { return DomainHelper::FormatUrl(DomainHelper::domainAds.Get(), "/api/ads/getAdSource"); }

namespace {
// Fills the placeholder of the load address: type 3 turns "type={0}" into "type=3". An address
// without the marker is returned unchanged.
std::string WithType(std::string url, std::int32_t type) {
  const std::string marker = "{0}";
  if (const size_t at = url.find(marker); at != std::string::npos) url.replace(at, marker.size(), std::to_string(type));
  return url;
}
}  // namespace

void QEVAds::GetConfig(std::function<void(const AdsConfig&)> callBack) {
  QEVClient* client = QEVClient::GetInstance();
  // With no client callBack is not called at all, so a caller must not depend on an answer. The
  // other requests behave the same way.
  if (!client) return;
  auto onSuccess = [callBack](const std::optional<AdsConfig>& config) {
    // An answer without a record fails here and is handled again, with the defaults, as an error.
    if (!config) throw std::runtime_error("the ads configuration answer holds no configuration");
    if (callBack) callBack(*config);
  };
  auto onError = [callBack](std::int64_t, const std::string&) {
    // A default-constructed record means a limit of 60 files and first requests enabled.
    if (callBack) callBack(AdsConfig{});
  };
  client->StartCoroutine(client->SendRequest<AdsConfig>(RequestInfo(GetConfigUrl(), "GET"), onSuccess, onError, true));
}

void QEVAds::LoadAds(std::int32_t type, std::function<void(const std::optional<Campaign>&)> onComplete,
                     ErrorCallback errorCallback) {
  QEVClient* client = QEVClient::GetInstance();
  if (!client) return;
  auto onSuccess = [onComplete](const std::optional<Campaign>& campaign) {
    // An absent campaign is passed on as it is; the caller has to test for it.
    if (onComplete) onComplete(campaign);
  };
  client->StartCoroutine(client->SendRequest<Campaign>(RequestInfo(WithType(LoadAdsUrl(), type), "GET"), onSuccess,
                                                       std::move(errorCallback), true));
}

void QEVAds::ActionAds(ActionAdsData::AdsActionType act, std::int32_t type, const std::string& campId,
                       std::function<void()> onComplete, ErrorCallback errorCallback) {
  QEVClient* client = QEVClient::GetInstance();
  if (!client) return;
  RequestInfo request(ActionAdUrl(), "POST");
  // Resolve works on the request in place, so it must come before the request is moved into
  // SendRequest. A click is sent as act 2, a show as act 1.
  client->GetRequestResolver()->Resolve(request, ActionAdsData(campId, act, type));
  auto onSuccess = [onComplete](const std::string&) {
    if (onComplete) onComplete();
  };
  client->StartCoroutine(client->SendRequest<std::string>(std::move(request), onSuccess, std::move(errorCallback), true));
}

void QEVAds::GetAdSource(std::int32_t type, std::function<void(AdSourceType)> onComplete) {
  QEVClient* client = QEVClient::GetInstance();
  if (!client) return;
  auto onSuccess = [onComplete](const std::string& text) {
    const std::optional<std::int32_t> value = ParseAdSource(text);
    // The number is cast without a range check, so the receiver must cope with values that have no
    // enumerator.
    if (onComplete) onComplete(value ? static_cast<AdSourceType>(*value) : AdSourceType::OutHouse);
  };
  auto onError = [onComplete](std::int64_t, const std::string&) {
    if (onComplete) onComplete(AdSourceType::OutHouse);
  };
  client->StartCoroutine(client->SendRequest<std::string>(RequestInfo(GetAdSourceUrl() + "?type=" + std::to_string(type), "GET"),
                                                          onSuccess, onError, true));
}

// Narrows the text to a half-open range and parses it without copying: " +12 " gives 12.
std::optional<std::int32_t> QEVAds::ParseAdSource(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  // from_chars accepts a minus but no plus, so the plus is skipped by hand. A second sign is
  // refused, or "+-5" would read as -5.
  if (begin < end && text[begin] == '+') {
    ++begin;
    if (begin < end && (text[begin] == '-' || text[begin] == '+')) return std::nullopt;
  }
  // Reached by an empty or blank text and by a lone "+".
  if (begin == end) return std::nullopt;
  std::int32_t value = 0;
  const char* first = text.data() + begin;
  const char* last = text.data() + end;
  const auto [ptr, ec] = std::from_chars(first, last, value);
  // The error code catches overflow, such as 2147483648; the pointer test catches trailing
  // characters, as in "12a".
  if (ec != std::errc() || ptr != last) return std::nullopt;
  return value;
}

}  // namespace qev
