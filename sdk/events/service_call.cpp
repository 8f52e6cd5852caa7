/*
 * Builds the requests of the game-services calls and turns their answers into callbacks. A URL
 * starts as host plus path template, has its marks filled, and travels in a RequestInfo to
 * SendGameRequest on the current client. The calls fetch the answer as plain text and interpret it
 * inside the success callback, so a parse error is thrown there, while the client is handling the
 * answer.
 */
#include "sdk/events/service_call.h"

#include <charconv>

#include "sdk/events/qev_leaderboard.h"
#include "sdk/utilities/domain_helper.h"
#include "sdk/utilities/text.h"
#include "sdk/utilities/url_escape.h"

namespace qev::detail {

std::string GameUrl(std::string_view path) { return DomainHelper::FormatUrl(DomainHelper::domainGame.Get(), path); }

std::string FillUrl(std::string url, std::initializer_list<std::string_view> values) {
  // Escaped values hold no braces, so a value never fills a later mark.
  std::size_t index = 0;
  for (const std::string_view value : values) {
    // The index advances even when a mark is missing, so values keep their positions. Only the
    // first occurrence of a mark is replaced: "/read/{0}" with "a/b" gives "/read/a%2Fb".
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

bool Acknowledges(Acknowledgement kind, const std::string& body) {
  if (kind == Acknowledgement::Exact) return body == "1";
  const std::optional<std::int32_t> value = TryParseInt32(body);
  return value && *value == 1;
}

void SendAcknowledged(RequestInfo requestInfo, Acknowledgement kind, std::function<void()> onSuccess,
                      QEVClient::ErrorCallback errorCallback) {
  QEVClient* client = QEVClient::GetInstance();
  if (!client) return;
  // The error callback is copied, not moved, into the success callback because it is needed twice:
  // there for a refused answer, and as the last argument for a failed request.
  SendGameRequest<std::string>(
      *client, std::move(requestInfo),
      [kind, onSuccess = std::move(onSuccess), errorCallback](const std::string& body) {
        if (Acknowledges(kind, body)) {
          if (onSuccess) onSuccess();
        } else if (errorCallback) {
          errorCallback(200, std::string());
        }
      },
      errorCallback);
}

void GetLeaderboardAt(std::string url, std::function<void(const LeaderboardInfo&)> onComplete,
                      QEVClient::ErrorCallback errorCallback) {
  QEVClient* client = QEVClient::GetInstance();
  if (!client) return;
  SendGameRequest<std::string>(
      *client, RequestInfo(std::move(url), "GET"),
      [onComplete = std::move(onComplete)](const std::string& body) {
        // Parsed before onComplete is tested, so a malformed body still throws, and is reported as
        // an error, when the caller passed no onComplete.
        const LeaderboardInfo info = QEVLeaderboard::ParseLeaderboard(body);
        if (onComplete) onComplete(info);
      },
      std::move(errorCallback));
}

void GetFinishedEventsAt(std::string url,
                         std::function<void(const std::vector<ranking::EventFinishedData>&)> onComplete,
                         QEVClient::ErrorCallback errorCallback) {
  QEVClient* client = QEVClient::GetInstance();
  if (!client) return;
  SendGameRequest<std::string>(
      *client, RequestInfo(std::move(url), "GET"),
      [onComplete = std::move(onComplete)](const std::string& body) {
        const auto events = ParseArray<ranking::EventFinishedRawData, ranking::EventFinishedData>(body);
        if (onComplete) onComplete(events);
      },
      std::move(errorCallback));
}

std::string DoubleText(double value) {
  char buffer[64];
  // The result code needs no check, as the longest shortest-form double takes 24 characters. The
  // shorter notation wins, so 100000 becomes "1e+05".
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace qev::detail
