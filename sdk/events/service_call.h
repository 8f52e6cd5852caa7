#pragma once
// What the game-services APIs (mail box, ranking events, leaderboards) share: the host, one token-bound
// request run on the client, acknowledged calls, and the answers read alike by several of them.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/base/request_info.h"
#include "sdk/core/qev_client.h"
#include "sdk/events/ranking_records.h"
#include "sdk/extension/json_helper.h"
#include "sdk/models/leaderboard.h"

namespace qev::detail {

// The active game-services host followed by the path.
std::string GameUrl(std::string_view path);

// Starts `requestInfo` on the client with the token required. The routine belongs to the client: an
// answer that arrives after the client is gone is dropped with it.
template <class T>
void SendGameRequest(QEVClient& client, RequestInfo requestInfo, QEVClient::SuccessCallback<T> onAnswer,
                     QEVClient::ErrorCallback errorCallback) {
  client.StartCoroutine(client.SendRequest<T>(std::move(requestInfo), std::move(onAnswer), std::move(errorCallback), true));
}

// The URL with "{0}", "{1}", ... replaced, in order, by the values, each percent-encoded as one path
// segment or query value.
std::string FillUrl(std::string url, std::initializer_list<std::string_view> values);

// A POST whose body is the UTF-8 JSON text given.
RequestInfo JsonPost(std::string url, const std::string& json);

// How an acknowledged call's answer says yes: a decimal number equal to 1 (blanks and a sign
// allowed), or exactly the text "1".
enum class Acknowledgement { Number, Exact };
bool Acknowledges(Acknowledgement kind, const std::string& body);

// The calls below run on the current client and do nothing at all while there is none.

// A call acknowledged by its answer. A refusal goes straight to the caller as (200, ""), without the
// client's API-error event.
void SendAcknowledged(RequestInfo requestInfo, Acknowledgement kind, std::function<void()> onSuccess,
                      QEVClient::ErrorCallback errorCallback);
// A GET of one leaderboard (global, country or season alike).
void GetLeaderboardAt(std::string url, std::function<void(const LeaderboardInfo&)> onComplete,
                      QEVClient::ErrorCallback errorCallback);
// A GET of the finished ranking events of one kind.
void GetFinishedEventsAt(std::string url,
                         std::function<void(const std::vector<ranking::EventFinishedData>&)> onComplete,
                         QEVClient::ErrorCallback errorCallback);

// A JSON array of Raw records (or texts), each made into its Parsed record, in order. Throws for a
// body that is no such array, or a record that cannot be parsed.
template <class Raw, class Parsed>
std::vector<Parsed> ParseArray(const std::string& body) {
  const std::vector<Raw> raws = JsonHelper::ArrayFromJson<Raw>(body);
  std::vector<Parsed> parsed;
  parsed.reserve(raws.size());
  for (const Raw& raw : raws) parsed.emplace_back(raw);
  return parsed;
}

// The double's shortest round-trip text with a full stop ("1.5", "100").
std::string DoubleText(double value);

}  // namespace qev::detail
