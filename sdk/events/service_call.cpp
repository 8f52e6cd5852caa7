#include "sdk/events/service_call.h"

#include <charconv>
#include <stdexcept>

#include "sdk/utilities/text.h"
#include "sdk/utilities/url_escape.h"

namespace qev::detail {

std::string FillUrl(std::string url, std::initializer_list<std::string_view> values) {
  // Escaped values hold no braces, so a value never fills a later mark.
  std::size_t index = 0;
  for (const std::string_view value : values) {
    const std::string mark = "{" + std::to_string(index++) + "}";
    const auto at = url.find(mark);
    if (at != std::string::npos) url.replace(at, mark.size(), EscapeUrlComponent(value));
  }
  return url;
}

RequestInfo JsonPost(std::string url, const std::string& json) {
  RequestInfo requestInfo(std::move(url), "POST");
  requestInfo.SetBodyRaw(std::vector<std::uint8_t>(json.begin(), json.end()));
  requestInfo.SetContentType("application/json");
  return requestInfo;
}

namespace {

void Refuse(const QEVClient::ErrorCallback& errorCallback) {
  if (errorCallback) errorCallback(200, std::string());
}

}  // namespace

void AcknowledgeNumber(const std::string& body, const std::function<void()>& onSuccess,
                       const QEVClient::ErrorCallback& errorCallback) {
  const std::optional<std::int32_t> value = TryParseInt32(body);
  if (value && *value == 1) {
    if (onSuccess) onSuccess();
    return;
  }
  Refuse(errorCallback);
}

void AcknowledgeExact(const std::string& body, const std::function<void()>& onSuccess,
                      const QEVClient::ErrorCallback& errorCallback) {
  if (body == "1") {
    if (onSuccess) onSuccess();
    return;
  }
  Refuse(errorCallback);
}

std::vector<std::string_view> SplitBars(std::string_view text) {
  std::vector<std::string_view> parts;
  for (;;) {
    const auto bar = text.find('|');
    parts.push_back(text.substr(0, bar));
    if (bar == std::string_view::npos) break;
    text.remove_prefix(bar + 1);
  }
  return parts;
}

std::pair<std::int32_t, std::int32_t> ParseTopRange(std::string_view topRange) {
  const std::vector<std::string_view> parts = SplitBars(topRange);
  if (parts.size() < 2) throw std::invalid_argument("reward band '" + std::string(topRange) + "' has no last rank");
  return {TryParseInt32(parts[0]).value_or(0), TryParseInt32(parts[1]).value_or(0)};
}

PlayerRow ParsePlayerRow(std::string_view row) {
  const std::vector<std::string_view> parts = SplitBars(row);
  if (parts.size() < 4) throw std::invalid_argument("player row has fewer than four fields");
  PlayerRow parsed;
  parsed.userId = parts[0];
  parsed.userName = parts[1];
  parsed.avatar = parts[2];
  parsed.score = TryParseInt32(parts[3]).value_or(0);
  parsed.isSelf = parts.size() > 4;
  return parsed;
}

std::string DoubleText(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace qev::detail
